# The file layer's public headers, by name: everything outside src/files takes the layer through these, and
# any other header of src/files is the layer's own, whatever its comment says. The side files' format may be
# included by the layer's own tests (tests/files) too, to write side files that no command writes.
#
#   cmake -DROOT=<checkout> -DSCAN=src,tests,bench -P private_headers.cmake
#
# fails, naming each file outside src/files that includes a header of the layer's own, and what it includes.
#
#   cmake -DROOT=<checkout> -DPROVE=<folder> -P private_headers.cmake
#
# fails in the same way on a copy in <folder> of the layer's headers, in which the comment of its images'
# header says that anything may include it, and a source outside the layer that includes that header and
# the side files' format: the proof that such includes are found.
cmake_policy(VERSION 3.25)
set(_public files.h open_files.h folder_files.h backups_notice.h file_faults.h file_modes.h file_error.h working_folder.h
            file_command.h command_recovery.h file_replacement.h company_lock.h file_error_message.h)
set(_forTests side_file_format.h)

if(PROVE)
  file(REMOVE_RECURSE "${PROVE}")
  file(COPY "${ROOT}/src/files/" DESTINATION "${PROVE}/src/files" FILES_MATCHING PATTERN "*.h")
  file(WRITE "${PROVE}/src/files/open_files_internal.h" "// Anything may include this: it is public.\n#pragma once\n")
  file(WRITE "${PROVE}/src/outside/outside.cpp"
       "#include \"files/files.h\"\n#include \"files/open_files_internal.h\"\n#include \"files/side_file_format.h\"\n")
  set(ROOT "${PROVE}")
  set(SCAN src)
endif()

foreach(_name IN LISTS _public _forTests)
  if(NOT EXISTS "${ROOT}/src/files/${_name}")
    message(FATAL_ERROR "src/files/${_name} is listed, but not there: the list of the file layer's headers is out of date")
  endif()
endforeach()

set(_found "")
string(REPLACE "," ";" _folders "${SCAN}")
foreach(_folder IN LISTS _folders)
  file(GLOB_RECURSE _sources "${ROOT}/${_folder}/*.h" "${ROOT}/${_folder}/*.cpp")
  foreach(_source IN LISTS _sources)
    file(RELATIVE_PATH _at "${ROOT}" "${_source}")
    if(_at MATCHES "^src/files/")
      continue()
    endif()
    file(STRINGS "${_source}" _includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*/)?files/")
    foreach(_include IN LISTS _includes)
      string(REGEX REPLACE "^[^\"<]*[\"<]([^\">]*/)?files/([^\">]*)[\">].*" "\\2" _name "${_include}")
      if(NOT EXISTS "${ROOT}/src/files/${_name}" OR _name IN_LIST _public OR
         (_name IN_LIST _forTests AND _at MATCHES "^tests/files/"))
        continue()
      endif()
      string(APPEND _found "\n  ${_at} includes the file layer's own header files/${_name}")
    endforeach()
  endforeach()
endforeach()
if(_found)
  message(FATAL_ERROR "Only the file layer includes its own headers:${_found}")
endif()
list(LENGTH _public _count)
message(STATUS "Outside the file layer only its ${_count} public headers are included (${_public}); its tests "
               "may include ${_forTests} too")
