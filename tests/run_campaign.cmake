# A stretch of the story campaign, FIRST to LAST, played by the autopilot
# through the menu from a fresh data folder (the levels before it counted as
# completed), in bus BUS when it is given. Every level must complete, the
# progress must reach LAST and the coins must match the rewards and fines
# met; the game's exit status says so, and its lines are checked as well.
# Side by side, the stretches cover all 30.
file(REMOVE_RECURSE ${DATA})
set(bus "")
if(DEFINED BUS)
  set(bus --campaign-bus ${BUS})
endif()
execute_process(
  COMMAND ${EXE} --headless --campaign-levels ${FIRST}-${LAST} ${bus} --data-dir ${DATA}
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out)
message("${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the campaign exited with ${rc}")
endif()
math(EXPR count "${LAST} - ${FIRST} + 1")
if(NOT out MATCHES "campaign: ${count} of ${count} levels complete, levels ${LAST}, [0-9]+ s simulated, coins [0-9]+ \\(as met\\)")
  message(FATAL_ERROR "the campaign's summary is not a finished stretch")
endif()
string(REGEX MATCHALL "level +[0-9]+ [^\n]* complete" done "${out}")
list(LENGTH done completed)
if(NOT completed EQUAL count)
  message(FATAL_ERROR "${completed} level lines say complete, not ${count}")
endif()
if(out MATCHES "out of fuel|failed|timeout|DO NOT ADD UP")
  message(FATAL_ERROR "a level ran out of fuel or time, or its coins do not add up")
endif()
