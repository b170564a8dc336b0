# cmake -DNEWS=NEWS.md -DOUT=debian/changelog -P debian-changelog.cmake: the
# Debian changelog of the newest release in the release notes.
include(${CMAKE_CURRENT_LIST_DIR}/ReleaseNotes.cmake)
ordinex_release_notes(${NEWS} version date items)
find_program(ORDINEX_DATE date REQUIRED)
execute_process(COMMAND ${ORDINEX_DATE} -R -u -d "${date} 12:00" OUTPUT_VARIABLE stamp
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(text "ordinex (${version}) unstable; urgency=medium\n\n")
foreach(item IN LISTS items)
  # Items wrapped at 76 columns, going on under their first word.
  string(REGEX MATCHALL "[^ ]+" words "${item}")
  set(line "  *")
  foreach(word IN LISTS words)
    string(LENGTH "${line} ${word}" length)
    if(length GREATER 78 AND NOT line STREQUAL "  *")
      string(APPEND text "${line}\n")
      set(line "   ")
    endif()
    string(APPEND line " ${word}")
  endforeach()
  string(APPEND text "${line}\n")
endforeach()
string(APPEND text "\n -- The Ordinex developers <developers@ordinex.org>  ${stamp}\n")
file(WRITE ${OUT} "${text}")
