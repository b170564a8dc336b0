# ordinex_embed_resources(TARGET <library> DIR <folder> FILES <name>...)
#
# Builds the static library <library> holding, byte for byte, the files named
# (paths relative to <folder>). Each is named by that path and found with
# FindResource() / ResourceNames() (platform/rtl/resources.h), which the
# generated source defines. Editing a file, or the list, regenerates the source.
include_guard(GLOBAL)

function(ordinex_embed_resources)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "TARGET;DIR" "FILES")
  if(NOT arg_TARGET OR NOT arg_DIR OR NOT arg_FILES)
    message(FATAL_ERROR "ordinex_embed_resources needs TARGET, DIR and FILES")
  endif()
  get_filename_component(dir ${arg_DIR} ABSOLUTE)
  set(generator ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/EmbedResourcesGenerate.cmake)
  get_filename_component(root ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/.. ABSOLUTE)

  set(names ${arg_FILES})
  list(SORT names)
  foreach(name IN LISTS names)
    if(NOT EXISTS ${dir}/${name})
      message(FATAL_ERROR "ordinex_embed_resources: no file ${dir}/${name}")
    endif()
  endforeach()

  # The names go to the generator through a file, rewritten only when the set
  # of files changes, so that a file added to or removed from the list
  # regenerates the source.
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
