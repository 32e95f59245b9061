# Runs `pvgame cipher` as a shell does: text on standard input, the pass phrase from the environment
# or from a pass file. Checks the round trip, and that a wrong pass phrase or no pass phrase exits
# non-zero with one line on standard error and nothing on standard output.
#   cmake -DPVGAME=... -DWORK=... -P CipherCommandRun.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(plain "<Root>\n  <IDs DN=\"Example Games\"/>\n</Root>\n")
file(WRITE "${WORK}/plain.xml" "${plain}")
file(WRITE "${WORK}/pass.txt" "pass phrase from a file\n")

# cipher(NAME DIRECTION INPUT PASS_ENV [ARGS...]): runs one command; PASS_ENV "-" leaves the variable unset.
function(cipher name direction input pass)
  if(pass STREQUAL "-")
    set(env --unset=PVGAME_CIPHER_PASS)
  else()
    set(env "PVGAME_CIPHER_PASS=${pass}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env} "${PVGAME}" cipher ${direction} ${ARGN}
                  INPUT_FILE "${input}" OUTPUT_FILE "${WORK}/${name}.out" ERROR_VARIABLE err RESULT_VARIABLE status)
  file(READ "${WORK}/${name}.out" out)
  set(${name}_status "${status}" PARENT_SCOPE)
  set(${name}_out "${out}" PARENT_SCOPE)
  set(${name}_err "${err}" PARENT_SCOPE)
endfunction()

function(expect_success name)
  if(NOT ${name}_status EQUAL 0 OR NOT "${${name}_err}" STREQUAL "")
    message(FATAL_ERROR "${name}: exit status ${${name}_status}, error output: ${${name}_err}")
  endif()
endfunction()

function(expect_failure name status)
  string(REGEX MATCHALL "\n" lines "${${name}_err}")
  list(LENGTH lines count)
  if(NOT ${name}_status EQUAL ${status} OR NOT "${${name}_out}" STREQUAL "" OR NOT count EQUAL 1)
    message(FATAL_ERROR "${name}: exit status ${${name}_status} (expected ${status}), output '${${name}_out}', "
                        "error output '${${name}_err}' (expected one line)")
  endif()
endfunction()

cipher(sealed encrypt "${WORK}/plain.xml" "pass phrase from the variable")
expect_success(sealed)
cipher(opened decrypt "${WORK}/sealed.out" "pass phrase from the variable")
expect_success(opened)
if(NOT opened_out STREQUAL plain)
  message(FATAL_ERROR "deciphered to '${opened_out}', expected '${plain}'")
endif()

cipher(sealedByFile encrypt "${WORK}/plain.xml" - --pass-file "${WORK}/pass.txt")
expect_success(sealedByFile)
cipher(openedByFile decrypt "${WORK}/sealedByFile.out" "pass phrase from a file")
expect_success(openedByFile)
if(NOT openedByFile_out STREQUAL plain)
  message(FATAL_ERROR "deciphered to '${openedByFile_out}', expected '${plain}'")
endif()

cipher(wrongPass decrypt "${WORK}/sealed.out" "another pass phrase")
expect_failure(wrongPass 1)
if(wrongPass_err MATCHES "pass phrase from the variable|another pass phrase")
  message(FATAL_ERROR "the error line shows a pass phrase: ${wrongPass_err}")
endif()
cipher(damaged decrypt "${WORK}/plain.xml" "pass phrase from the variable")
expect_failure(damaged 1)
cipher(noPass encrypt "${WORK}/plain.xml" -)
expect_failure(noPass 2)
