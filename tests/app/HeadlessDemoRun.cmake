# Runs the headless demo on the game's own data, from a fresh user folder and from one that has
# already confirmed the consent screen, and checks that each run names the scenes in order: the
# first scene, the main menu and the gameplay scene, with the player's presses between them.
#   cmake -DPVGAME=... -DDATA=... -DWORK=... -P HeadlessDemoRun.cmake
file(REMOVE_RECURSE "${WORK}")

function(demo name)
  execute_process(COMMAND "${PVGAME}" --headless --data "${DATA}" --user-dir "${WORK}"
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  file(WRITE "${WORK}-${name}.out" "${out}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: exit status ${status}\n${err}\n${out}")
  endif()
  # The lines that must come, in this order (anything may stand between them).
  set(from 0)
  foreach(wanted ${ARGN})
    string(SUBSTRING "${out}" ${from} -1 rest)
    string(FIND "${rest}" "${wanted}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${name}: no '${wanted}' after the earlier lines; the output is in ${WORK}-${name}.out")
    endif()
    string(LENGTH "${wanted}" length)
    math(EXPR from "${from} + ${at} + ${length}")
  endforeach()
  set(${name}_out "${out}" PARENT_SCOPE)
endfunction()

demo(first_run
     "scene: PV_Splash (build index 0)"
     "demo: the player confirms the consent screen"
     "scene: PV_MainMenu (build index 1)"
     "demo: the player presses play in the main menu"
     "demo: the player chooses stage 1"
     "scene: PV_GamePlay (build index 2)"
     "demo: the player presses play: the level starts"
     "pvgame: scenes in order: PV_Splash -> PV_MainMenu -> PV_GamePlay"
     "pvgame: the level started and played on")

# The consent is stored now: the splash goes on to the menu by itself.
demo(later_run
     "scene: PV_Splash (build index 0)"
     "scene: PV_MainMenu (build index 1)"
     "demo: the player presses play in the main menu"
     "scene: PV_GamePlay (build index 2)"
     "demo: the player presses play: the level starts"
     "pvgame: the level started and played on")
string(FIND "${later_run_out}" "confirms the consent screen" confirmed)
if(NOT confirmed EQUAL -1)
  message(FATAL_ERROR "later_run: the consent screen came back after it was confirmed")
endif()
