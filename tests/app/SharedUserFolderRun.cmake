# Two game processes on one user folder at the same time: both write prefs every frame and send
# analytics events, so each commit meets the other's lock now and then. Afterwards every value each
# of them wrote is in the store (a third run expects them), both runs' events are in the events
# file with no damaged line, and neither logged an error but the one of a commit that met the
# other's lock (logged and tried again at the next frame).
#   cmake -DPVGAME=... -DDATA=... -DWORK=... -P SharedUserFolderRun.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/user")
set(frames 1500)

# A script per process: a value of its own and a pause and resume (two events) in every frame, and
# a key both write, so that both have something to commit in every frame.
set(checks "")
foreach(run a b)
  set(script "load CombatGamePlay\nwait 0.5\nclick Play\n")
  foreach(i RANGE 1 ${frames})
    string(APPEND script "pref-set ${run}.${i} int ${i}\npref-set both string ${run}${i}\n"
                         "call %GameManager_KX7 GameManager_KX7.OnTapPause\nframes 1\n"
                         "call %GameManager_KX7 GameManager_KX7.OnTapResume\n")
    string(APPEND checks "expect pref ${run}.${i} ${i}\n")
  endforeach()
  string(APPEND script "quit\n")
  file(WRITE "${WORK}/${run}.scn" "${script}")
endforeach()
file(WRITE "${WORK}/check.scn" "${checks}quit\n")

# Commands of one execute_process run at the same time (as a pipeline; neither reads its input).
execute_process(
  COMMAND "${PVGAME}" --headless --script "${WORK}/a.scn" --data "${DATA}" --user-dir "${WORK}/user"
          --log-out "${WORK}/a.log"
  COMMAND "${PVGAME}" --headless --script "${WORK}/b.scn" --data "${DATA}" --user-dir "${WORK}/user"
          --log-out "${WORK}/b.log"
  RESULTS_VARIABLE statuses OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT statuses STREQUAL "0;0" OR err)
  message(FATAL_ERROR "exit statuses ${statuses}\n${out}${err}")
endif()
foreach(run a b)
  file(STRINGS "${WORK}/${run}.log" errors REGEX "^\\[error\\]")
  list(FILTER errors EXCLUDE REGEX "^\\[error\\] Prefs: could not (write|open) the store file '[^']*' \\(database is locked\\)")
  if(errors)
    message(FATAL_ERROR "run ${run}: ${errors}")
  endif()
endforeach()

execute_process(
  COMMAND "${PVGAME}" --headless --script "${WORK}/check.scn" --data "${DATA}" --user-dir "${WORK}/user"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "a value written by one of the two runs is missing: ${err}")
endif()

execute_process(COMMAND "${PVGAME}" events --user-dir "${WORK}/user"
                RESULT_VARIABLE status OUTPUT_VARIABLE table ERROR_VARIABLE err)
string(REGEX MATCHALL "GamePlay_Pause" pauses "${table}")
string(REGEX MATCHALL "GamePlay_Resume" resumes "${table}")
list(LENGTH pauses pauseCount)
list(LENGTH resumes resumeCount)
math(EXPR expected "2 * ${frames}")
if(NOT status EQUAL 0 OR err OR NOT pauseCount EQUAL expected OR NOT resumeCount EQUAL expected)
  message(FATAL_ERROR "events: ${pauseCount} pauses and ${resumeCount} resumes, expected ${expected} of each; ${err}")
endif()
file(STRINGS "${WORK}/a.log" metA REGEX "database is locked")
file(STRINGS "${WORK}/b.log" metB REGEX "database is locked")
list(LENGTH metA countA)
list(LENGTH metB countB)
message(STATUS "commits that met the other run's lock and were written a frame later: ${countA} and ${countB}")
