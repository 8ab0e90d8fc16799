# Runs `gatesmith-cli check PROJECT --device-type N` and compares the exit status and the whole
# output with the expected ones (EXPECT_FILE: the exact lines; an empty file for no output).
separate_arguments(args UNIX_COMMAND "${ARGS}")
execute_process(COMMAND ${CLI} check ${args} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
file(READ ${EXPECT_FILE} expected)
if(NOT rc EQUAL EXPECT_RC)
  message(FATAL_ERROR "exit status ${rc}, expected ${EXPECT_RC}\n${out}${err}")
endif()
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "output:\n${out}\nexpected:\n${expected}")
endif()
