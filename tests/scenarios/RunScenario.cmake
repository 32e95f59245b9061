# Runs one scenario script through pvgame with a fresh user folder (so no prefs or analytics of
# an earlier run leak in) and checks the exit status, 0 unless the script's header says
# "# exit: N", and the error line when the header gives one ("# stderr: {script}:6: expected ...");
# "# platform: desktop" runs it as the desktop build.
#   cmake -DPVGAME=... -DSCRIPT=... -DDATA=... -DUSER_DIR=... -P RunScenario.cmake
file(REMOVE_RECURSE "${USER_DIR}")
file(MAKE_DIRECTORY "${USER_DIR}")

set(expected_exit 0)
set(expected_err "")
set(platform_args "")
file(STRINGS "${SCRIPT}" header REGEX "^# (exit|stderr|platform): ")
foreach(line IN LISTS header)
  if(line MATCHES "^# exit: ([0-9]+)$")
    set(expected_exit ${CMAKE_MATCH_1})
  elseif(line MATCHES "^# stderr: (.*)$")
    string(REPLACE "{script}" "${SCRIPT}" expected_err "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^# platform: ([a-z]+)$")
    set(platform_args --platform ${CMAKE_MATCH_1})
  endif()
endforeach()

execute_process(
  COMMAND "${PVGAME}" --headless --script "${SCRIPT}" --data "${DATA}" --user-dir "${USER_DIR}" ${platform_args}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(STRIP "${err}" err)

if(NOT status STREQUAL expected_exit)
  message(FATAL_ERROR "exit status ${status}, expected ${expected_exit}\n${out}${err}")
endif()
if(expected_err AND NOT err STREQUAL expected_err)
  message(FATAL_ERROR "error output\n  ${err}\nexpected\n  ${expected_err}")
endif()
if(expected_exit EQUAL 0 AND err)
  message(FATAL_ERROR "a passing run printed errors:\n${err}")
endif()
