# Compiles one translation source with lrelease and fails when a text in it
# has no finished translation, so that every shipped language stays complete.
#   cmake -DLRELEASE=<lrelease> -DTS=<source.ts> -DQM=<output.qm>
#         [-DLUPDATE=<lupdate> -DCODE=<source folder> -DWORK=<scratch folder>]
#         -P TovexLrelease.cmake
# With LUPDATE and CODE, the texts of the code are first merged into a scratch
# copy of the source (as the tovex_lupdate target does to the source itself),
# so a text added to the code and not yet translated stops the build too.
cmake_minimum_required(VERSION 3.16)

foreach(var LRELEASE TS QM)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "TovexLrelease: ${var} is not set")
  endif()
endforeach()

get_filename_component(_name "${TS}" NAME)
get_filename_component(_qm_dir "${QM}" DIRECTORY)
file(MAKE_DIRECTORY "${_qm_dir}")
set(_source "${TS}")
if(DEFINED LUPDATE AND DEFINED CODE)
  set(_source "${WORK}/${_name}")
  file(MAKE_DIRECTORY "${WORK}")
  configure_file("${TS}" "${_source}" COPYONLY)
  execute_process(
    COMMAND "${LUPDATE}" -silent -locations none "${CODE}" -ts "${_source}"
    RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "lupdate failed on ${_name}:\n${_out}")
  endif()
endif()

execute_process(
  COMMAND "${LRELEASE}" "${_source}" -qm "${QM}"
  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
message("${_out}")
if(NOT _rc EQUAL 0)
  file(REMOVE "${QM}")
  message(FATAL_ERROR "lrelease failed on ${_name}")
endif()

set(_unfinished 0)
set(_untranslated 0)
if(_out MATCHES "Generated [0-9]+ translation\\(s\\) \\([0-9]+ finished and ([0-9]+) unfinished\\)")
  set(_unfinished ${CMAKE_MATCH_1})
endif()
if(_out MATCHES "Ignored ([0-9]+) untranslated source text")
  set(_untranslated ${CMAKE_MATCH_1})
endif()

# Name the texts: each message of the source whose translation is empty or
# still marked unfinished (vanished and obsolete ones are left out). lrelease
# counts an empty translation without the mark as finished.
file(READ "${_source}" _text)
string(REPLACE ";" "<semicolon>" _text "${_text}")
string(REPLACE "</message>" "</message>;" _chunks "${_text}")
set(_context "")
set(_list "")
set(_count 0)
foreach(_chunk IN LISTS _chunks)
  if(_chunk MATCHES "<name>([^<]*)</name>")
    set(_context "${CMAKE_MATCH_1}")
  endif()
  if(_chunk MATCHES "<translation type=\"unfinished\"" OR _chunk MATCHES "<translation */>"
     OR _chunk MATCHES "<translation></translation>")
    if(_chunk MATCHES "<source>([^<]*)</source>")
      string(REPLACE "<semicolon>" ";" _src "${CMAKE_MATCH_1}")
      string(APPEND _list "\n  ${_context}: \"${_src}\"")
      math(EXPR _count "${_count} + 1")
    endif()
  endif()
endforeach()

if(_count EQUAL 0 AND _unfinished EQUAL 0 AND _untranslated EQUAL 0)
  return()
endif()
if(_count EQUAL 0)
  math(EXPR _count "${_unfinished} + ${_untranslated}")
endif()
file(REMOVE "${QM}")
message(FATAL_ERROR
  "${_name}: ${_count} text(s) without a finished translation:${_list}\n"
  "Bring the source up to date with the code (build the target tovex_lupdate), "
  "then translate these texts in ${TS}.")
