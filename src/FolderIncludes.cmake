# Refuses an include of folders from the folders below them in the build:
#   cmake -DSOURCE_DIR=src -DFOLDERS=image,host -DREFUSED=app[,view] [-DSTAMP=file] -P FolderIncludes.cmake
# Every #include "R/..." (or <R/...>) of a REFUSED folder R in the .h and
# .cpp files of FOLDERS is named with its file and line, and the step fails;
# STAMP is touched when there is none.
cmake_minimum_required(VERSION 3.25)

foreach(variable SOURCE_DIR FOLDERS REFUSED)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "FolderIncludes.cmake: ${variable} is not set")
  endif()
endforeach()
string(REPLACE "," ";" folders "${FOLDERS}")
string(REPLACE "," "|" refused "${REFUSED}")

set(include_pattern "^[ \t]*#[ \t]*include[ \t]*[\"<](${refused})/[^\">]*")
set(refusals)
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" hits REGEX "${include_pattern}")
    if(NOT hits)
      continue()
    endif()
    # file(STRINGS) gives the lines without their numbers: find each hit in
    # the text, searching on from the one before.
    file(READ "${source}" rest)
    set(line 1)
    foreach(hit IN LISTS hits)
      string(FIND "${rest}" "${hit}" at)
      string(SUBSTRING "${rest}" 0 ${at} before)
      string(REGEX MATCHALL "\n" breaks "${before}")
      list(LENGTH breaks count)
      math(EXPR line "${line} + ${count}")
      string(LENGTH "${hit}" length)
      math(EXPR after "${at} + ${length}")
      string(SUBSTRING "${rest}" ${after} -1 rest)
      file(RELATIVE_PATH name "${SOURCE_DIR}/.." "${source}")
      string(STRIP "${hit}" hit)
      list(APPEND refusals "${name}:${line}: ${hit}")
    endforeach()
  endforeach()
endforeach()

if(refusals)
  list(JOIN refusals "\n  " listed)
  string(REPLACE "," "/, src/" named "${REFUSED}")
  message(FATAL_ERROR "These files include from src/${named}/, which is above their folder in "
                      "the build:\n  ${listed}")
endif()
if(DEFINED STAMP)
  file(TOUCH "${STAMP}")
endif()
