# Plays one key script headless twice, each time in a fresh copy of the game
# directory, checks that the two runs agree in everything they leave behind
# (state, pictures, the game directory's files), then checks the outcome
# against the expected one (see CMakeLists.txt).
get_filename_component(dir ${SCRIPT} DIRECTORY)
get_filename_component(name ${SCRIPT} NAME_WE)
set(expected_state ${dir}/${name}.state.json)
set(expected_shots ${dir}/${name}.shots)
set(expected_files ${dir}/${name}.files)

set(extra --tick-limit 500000)
if(EXISTS ${dir}/${name}.args)
  file(READ ${dir}/${name}.args args_text)
  string(STRIP "${args_text}" args_text)
  separate_arguments(extra UNIX_COMMAND "${args_text}")
endif()

# "<sha256>  <name>" for every file under a folder, in name order.
function(digest_tree root out_var)
  file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE ${root} ${root}/*)
  list(SORT found)
  set(text "")
  foreach(f IN LISTS found)
    file(SHA256 ${root}/${f} sum)
    string(APPEND text "${sum}  ${f}\n")
  endforeach()
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

# One run in ${run_dir}: game/, shots/, state.json, stdout, stderr. Sets
# <prefix>_state, <prefix>_shots (digests of the pictures) and
# <prefix>_files (digests of the game directory afterwards).
function(play run_dir prefix)
  file(REMOVE_RECURSE ${run_dir})
  file(MAKE_DIRECTORY ${run_dir}/game ${run_dir}/shots)
  if(EXISTS ${GAME_DIR})
    file(COPY ${GAME_DIR}/ DESTINATION ${run_dir}/game)
  endif()
  execute_process(
    COMMAND ${GAME} --headless --keys ${SCRIPT} --dir ${run_dir}/game --shots ${run_dir}/shots
            --state ${run_dir}/state.json ${extra}
    RESULT_VARIABLE status
    OUTPUT_FILE ${run_dir}/stdout
    ERROR_FILE ${run_dir}/stderr)
  if(NOT status MATCHES "^[034]$")
    file(READ ${run_dir}/stderr err)
    message(FATAL_ERROR "replay ${name}: the game exited with '${status}'\n${err}")
  endif()
  file(READ ${run_dir}/state.json state)
  digest_tree(${run_dir}/shots shots)
  digest_tree(${run_dir}/game files)
  set(${prefix}_status ${status} PARENT_SCOPE)
  set(${prefix}_state "${state}" PARENT_SCOPE)
  set(${prefix}_shots "${shots}" PARENT_SCOPE)
  set(${prefix}_files "${files}" PARENT_SCOPE)
endfunction()

# A replay that goes on from another one's game directory cannot start
# without it.
if(FROM AND NOT EXISTS ${GAME_DIR})
  message(FATAL_ERROR "replay ${name}: it starts from the game directory replay_${FROM} leaves, "
                      "and there is none (${GAME_DIR}); run replay_${FROM} first")
endif()

file(REMOVE_RECURSE ${WORK})
play(${WORK} first)
play(${WORK}/again second)

# The same keys must give the same game: a difference here is state that
# leaks from outside the game (uninitialised memory, the wall clock, the
# order of a directory listing).
foreach(what state shots files)
  if(NOT first_${what} STREQUAL second_${what})
    message(FATAL_ERROR "replay ${name}: two runs of the same keys differ in their ${what}\n"
                        "  first:  ${first_${what}}\n  second: ${second_${what}}"
                        "  (the runs are in ${WORK} and ${WORK}/again)")
  endif()
endforeach()

# "<sha256>  <name>" for the named files of the first run's game directory;
# an empty string when one of them is missing (its name in `missing`).
function(named_digests names out_var missing_var)
  set(text "")
  set(missing "")
  foreach(f IN LISTS names)
    if(NOT EXISTS ${WORK}/game/${f})
      set(missing ${f})
      break()
    endif()
    file(SHA256 ${WORK}/game/${f} sum)
    string(APPEND text "${sum}  ${f}\n")
  endforeach()
  set(${out_var} "${text}" PARENT_SCOPE)
  set(${missing_var} "${missing}" PARENT_SCOPE)
endfunction()

# The files a replay names in <name>.files: each line "<sha256>  <name>", or
# only "<name>" before the first update writes its digest.
set(file_names "")
set(file_sums "")
set(unchanged_names "")
if(EXISTS ${expected_files})
  file(STRINGS ${expected_files} lines)
  foreach(line IN LISTS lines)
    if(line MATCHES "^unchanged[ \t]+([^ \t]+)[ \t]*$")
      # Held to the copy the run started from, in an update too: the digest
      # it must keep is not the replay's to rewrite.
      set(f ${CMAKE_MATCH_1})
      if(NOT EXISTS ${GAME_DIR}/${f})
        message(FATAL_ERROR "replay ${name}: ${f} should stay unchanged, but the game directory "
                            "it starts from has none")
      endif()
      file(SHA256 ${GAME_DIR}/${f} before)
      foreach(run ${WORK} ${WORK}/again)
        if(NOT EXISTS ${run}/game/${f})
          message(FATAL_ERROR "replay ${name}: the run removed ${f} from the game directory")
        endif()
        file(SHA256 ${run}/game/${f} after)
        if(NOT after STREQUAL before)
          message(FATAL_ERROR "replay ${name}: the run changed ${f} (see ${run}/game)")
        endif()
      endforeach()
      list(APPEND unchanged_names ${f})
    elseif(line MATCHES "^([0-9a-f]+)  (.+)$")
      list(APPEND file_names ${CMAKE_MATCH_2})
      list(APPEND file_sums ${CMAKE_MATCH_1})
    elseif(line MATCHES "^[ \t]*([^ \t#][^ \t]*)[ \t]*$")
      list(APPEND file_names ${CMAKE_MATCH_1})
      list(APPEND file_sums none) # a list cannot hold an empty item
    endif()
  endforeach()
endif()

if("$ENV{GOLV_UPDATE_REPLAYS}" STREQUAL "1")
  file(WRITE ${expected_state} "${first_state}")
  file(WRITE ${expected_shots} "${first_shots}")
  if(file_names)
    named_digests("${file_names}" text missing)
    if(missing)
      message(FATAL_ERROR "replay ${name}: the run left no ${missing} in the game directory")
    endif()
    set(held "")
    foreach(f IN LISTS unchanged_names)
      string(APPEND held "unchanged ${f}\n")
    endforeach()
    file(WRITE ${expected_files} "${held}${text}")
  endif()
  message(STATUS "replay ${name}: expected outcome rewritten (exit status ${first_status})")
  return()
endif()

if(NOT EXISTS ${expected_state})
  message(FATAL_ERROR "replay ${name}: no ${name}.state.json; run with GOLV_UPDATE_REPLAYS=1 to write it")
endif()
file(READ ${expected_state} want_state)
if(NOT first_state STREQUAL want_state)
  message(FATAL_ERROR "replay ${name}: the state differs\n  expected: ${want_state}  got:      ${first_state}"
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
list(LENGTH file_names count)
if(count GREATER 0)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    list(GET file_names ${i} f)
    list(GET file_sums ${i} want_sum)
    if(NOT EXISTS ${WORK}/game/${f})
      message(FATAL_ERROR "replay ${name}: the run left no ${f} in the game directory")
    endif()
    file(SHA256 ${WORK}/game/${f} sum)
    if(NOT sum STREQUAL want_sum)
      message(FATAL_ERROR "replay ${name}: ${f} in the game directory differs from the expected file "
                          "(see ${WORK}/game)")
    endif()
  endforeach()
endif()
