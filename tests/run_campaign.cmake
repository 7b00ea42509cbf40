# The whole story campaign, played by the autopilot through the menu from a
# fresh data folder. Every level must complete, the progress must reach 30
# and the coins must match the rewards and fines met; the game's exit status
# says so, and its summary line is checked as well.
file(REMOVE_RECURSE ${DATA})
execute_process(
  COMMAND ${EXE} --headless --campaign --data-dir ${DATA}
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out)
message("${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the campaign exited with ${rc}")
endif()
if(NOT out MATCHES "campaign: 30 of 30 levels complete, levels 30, [0-9]+ s simulated, coins [0-9]+ \\(as met\\)")
  message(FATAL_ERROR "the campaign's summary is not a finished campaign")
endif()
string(REGEX MATCHALL "level +[0-9]+ [^\n]* complete" done "${out}")
list(LENGTH done completed)
if(NOT completed EQUAL 30)
  message(FATAL_ERROR "${completed} level lines say complete, not 30")
endif()
