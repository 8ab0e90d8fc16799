# Helpers of the eds and gsd cases. Include after cli_helpers.cmake.

# expect_refused(EXPECTED_RC ERR_PATTERN OUT_DIR PROJECT ARGS...): the command exits with
# EXPECTED_RC, prints ERR_PATTERN on stderr, and leaves OUT_DIR and PROJECT as they were.
function(expect_refused expected_rc pattern out_dir project)
  folder_state(${out_dir} out_before)
  folder_state(${project} project_before)
  run_cli(out rc err ${ARGN})
  if(NOT rc EQUAL expected_rc)
    fail("${ARGN}: exit ${rc}, not ${expected_rc}: ${err}")
  endif()
  expect_in("${err}" "${pattern}" "${ARGN}")
  folder_state(${out_dir} out_after)
  folder_state(${project} project_after)
  if(NOT out_before STREQUAL out_after OR NOT project_before STREQUAL project_after)
    fail("${ARGN}: something was written:\n${out_before}->\n${out_after}\n${project_before}->\n${project_after}")
  endif()
endfunction()

# expect_only_entries(DIR NAMES...): DIR holds exactly these entries (no temporary file stays).
function(expect_only_entries dir)
  file(GLOB entries RELATIVE ${dir} ${dir}/* ${dir}/.*)
  list(SORT entries)
  set(expected ${ARGN})
  list(SORT expected)
  if(NOT entries STREQUAL expected)
    fail("${dir} holds \"${entries}\", expected \"${expected}\"")
  endif()
endfunction()

# file(READ) drops carriage returns, so the files are compared as hexadecimal text.
function(read_hex file out_var)
  file(READ ${file} hex HEX)
  set(${out_var} "${hex}" PARENT_SCOPE)
endfunction()

# expect_bytes_in(HEX TEXT WHAT): the bytes of TEXT ("\r\n" for CR LF) are in the file read as HEX.
function(expect_bytes_in hex text what)
  string(HEX "${text}" wanted)
  string(FIND "${hex}" "${wanted}" at)
  if(at EQUAL -1)
    fail("${what}: the file does not hold \"${text}\"")
  endif()
endfunction()
