# Run by the build (cmake -P) before a floor's library compiles: refuses every quoted include
# that climbs by "../" (or starts at "./"). Such an include is found beside the including
# file, whatever the include path says, and so would reach a folder above the floor; the
# project names every include from the top of the tree instead.
#   LIST   a file naming the files to read, one a line
#   STAMP  the file touched when none climbs
file(STRINGS "${LIST}" _files)
set(_found "")
foreach(_file IN LISTS _files)
  if(NOT EXISTS "${_file}")
    continue()
  endif()
  file(STRINGS "${_file}" _lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(_line IN LISTS _lines)
    if(_line MATCHES "#[ \t]*include[ \t]*\"([^\"]*)\"")
      if(CMAKE_MATCH_1 MATCHES "(^|/)\\.\\.?/")
        string(APPEND _found "\n  ${_file}: #include \"${CMAKE_MATCH_1}\"")
      endif()
    endif()
  endforeach()
endforeach()
if(_found)
  message(FATAL_ERROR "Includes that climb by \"../\" (name the folder from the top of the "
                      "tree, and only folders below this one):${_found}")
endif()
file(TOUCH "${STAMP}")
