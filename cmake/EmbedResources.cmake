# ordinex_embed_resources(TARGET <library> DIR <folder> [GLOBS <pattern>...])
#
# Builds the static library <library> holding, byte for byte, every file below
# <folder> that matches one of the patterns (relative to <folder>; default: all
# files, subfolders included). Each is named by its path relative to <folder>
# and found with FindResource() / ResourceNames() (platform/rtl/resources.h),
# which the generated source defines. Adding a file reconfigures; editing one
# regenerates the source.
include_guard(GLOBAL)

function(ordinex_embed_resources)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "TARGET;DIR" "GLOBS")
  if(NOT arg_TARGET OR NOT arg_DIR)
    message(FATAL_ERROR "ordinex_embed_resources needs TARGET and DIR")
  endif()
  if(NOT arg_GLOBS)
    set(arg_GLOBS "*")
  endif()
  get_filename_component(dir ${arg_DIR} ABSOLUTE)
  set(generator ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/EmbedResourcesGenerate.cmake)
  get_filename_component(root ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/.. ABSOLUTE)

  set(patterns)
  foreach(glob IN LISTS arg_GLOBS)
    list(APPEND patterns ${dir}/${glob})
  endforeach()
  file(GLOB_RECURSE names RELATIVE ${dir} CONFIGURE_DEPENDS ${patterns})
  list(SORT names)

  # The names go to the generator through a file, rewritten only when the set
  # of files changes, so that a new or removed file regenerates the source.
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${arg_TARGET}.files)
  list(JOIN names "\n" content)
  set(old_content "<none>")
  if(EXISTS ${list_file})
    file(READ ${list_file} old_content)
  endif()
  if(NOT old_content STREQUAL content)
    file(WRITE ${list_file} "${content}")
  endif()

  set(files)
  foreach(name IN LISTS names)
    list(APPEND files ${dir}/${name})
  endforeach()

  set(source ${CMAKE_CURRENT_BINARY_DIR}/${arg_TARGET}.cpp)
  add_custom_command(
    OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} -DDIR=${dir} -DLIST=${list_file} -DOUTPUT=${source}
            -P ${generator}
    DEPENDS ${generator} ${list_file} ${files}
    COMMENT "Embedding resources into ${arg_TARGET}"
    VERBATIM)
  add_library(${arg_TARGET} STATIC ${source})
  target_include_directories(${arg_TARGET} PUBLIC ${root})
endfunction()
