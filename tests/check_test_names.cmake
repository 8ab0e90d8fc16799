# Fails when a test name is longer than 120 characters: a long name pads every line of CTest's
# output, and usually means a parameter's value leaked into the name.
# usage: cmake -DCTEST=<ctest> -DBUILD_DIR=<build folder> -P check_test_names.cmake
execute_process(COMMAND ${CTEST} --test-dir ${BUILD_DIR} -N OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ctest -N failed (${rc})")
endif()
string(REGEX MATCHALL "Test +#[0-9]+: [^\n]+" lines "${listing}")
set(too_long "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^Test +#[0-9]+: " "" name "${line}")
  string(LENGTH "${name}" length)
  if(length GREATER 120)
    string(APPEND too_long "\n  ${name} (${length})")
  endif()
endforeach()
if(too_long)
  message(FATAL_ERROR "test names longer than 120 characters:${too_long}")
endif()
