# GTest::gtest and GTest::gtest_main: Debian's package on the build machine;
# in a cross build, compiled with the cross compiler from the sources that
# Debian's googletest package installs (there is no MinGW package of it).
if(CMAKE_CROSSCOMPILING)
  set(ORDINEX_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "googletest sources for a cross build")
  if(NOT EXISTS ${ORDINEX_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "No googletest sources in ${ORDINEX_GOOGLETEST_SOURCE} (Debian package googletest)")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${ORDINEX_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
  find_package(GTest REQUIRED)
endif()
