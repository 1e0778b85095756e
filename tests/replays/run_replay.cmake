# Plays one key script headless and checks its outcome (see CMakeLists.txt).
get_filename_component(dir ${SCRIPT} DIRECTORY)
get_filename_component(name ${SCRIPT} NAME_WE)
set(expected_state ${dir}/${name}.state.json)
set(expected_shots ${dir}/${name}.shots)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/game ${WORK}/shots)
if(EXISTS ${GAME_DIR})
  file(COPY ${GAME_DIR}/ DESTINATION ${WORK}/game)
endif()

set(extra --tick-limit 500000)
if(EXISTS ${dir}/${name}.args)
  file(READ ${dir}/${name}.args args_text)
  string(STRIP "${args_text}" args_text)
  separate_arguments(extra UNIX_COMMAND "${args_text}")
endif()

execute_process(
  COMMAND ${GAME} --headless --keys ${SCRIPT} --dir ${WORK}/game --shots ${WORK}/shots
          --state ${WORK}/state.json ${extra}
  RESULT_VARIABLE status
  OUTPUT_FILE ${WORK}/stdout
  ERROR_FILE ${WORK}/stderr)
if(NOT status MATCHES "^[034]$")
  file(READ ${WORK}/stderr err)
  message(FATAL_ERROR "replay ${name}: the game exited with '${status}'\n${err}")
endif()
file(READ ${WORK}/state.json state)

# Digests of every picture the run wrote, in name order.
file(GLOB shots RELATIVE ${WORK}/shots ${WORK}/shots/*.png)
list(SORT shots)
set(digests "")
foreach(shot IN LISTS shots)
  file(SHA256 ${WORK}/shots/${shot} sum)
  string(APPEND digests "${sum}  ${shot}\n")
endforeach()

if("$ENV{GOLV_UPDATE_REPLAYS}" STREQUAL "1")
  file(WRITE ${expected_state} "${state}")
  file(WRITE ${expected_shots} "${digests}")
  message(STATUS "replay ${name}: expected outcome rewritten (exit status ${status})")
  return()
endif()

if(NOT EXISTS ${expected_state})
  message(FATAL_ERROR "replay ${name}: no ${name}.state.json; run with GOLV_UPDATE_REPLAYS=1 to write it")
endif()
file(READ ${expected_state} want_state)
if(NOT state STREQUAL want_state)
  message(FATAL_ERROR "replay ${name}: the state differs\n  expected: ${want_state}  got:      ${state}"
                      "  (pictures and state of this run are in ${WORK})")
endif()
if(EXISTS ${expected_shots})
  file(STRINGS ${expected_shots} wanted)
  foreach(line IN LISTS wanted)
    if(line MATCHES "^([0-9a-f]+)  (.+)$")
      set(want_sum ${CMAKE_MATCH_1})
      set(shot ${CMAKE_MATCH_2})
      if(NOT EXISTS ${WORK}/shots/${shot})
        message(FATAL_ERROR "replay ${name}: the run wrote no ${shot}")
      endif()
      file(SHA256 ${WORK}/shots/${shot} sum)
      if(NOT sum STREQUAL want_sum)
        message(FATAL_ERROR "replay ${name}: ${shot} differs from the expected picture (see ${WORK}/shots)")
      endif()
    endif()
  endforeach()
endif()
