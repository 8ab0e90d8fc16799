# Builds a product-1 project from the DeviceNet tables in the written form and lists its bank, then
# breaks one strict attribute of a slave row at a time: each build must stop with exit 1, name the
# file, row and attribute, and leave the bin folder byte for byte as it was.
# Arguments: CLI, TABLES (the written-form table files), WORK (a scratch folder).
cmake_minimum_required(VERSION 3.22)

include(${CMAKE_CURRENT_LIST_DIR}/cli_helpers.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/project)
set(P ${WORK}/project)
file(COPY ${TABLES}/DNETM_Net.xml ${TABLES}/DNETM_DefOff.xml DESTINATION ${P})
file(WRITE ${P}/ParGen.xml "<Par_Gen><DNETM_ID_DEV>5</DNETM_ID_DEV><DNETM_BAUDRATE>1</DNETM_BAUDRATE></Par_Gen>")

run_cli(out rc err build ${P} --device-type 1)
if(NOT rc EQUAL 0)
  fail("the written tables must build (${rc}): ${err}")
endif()
if(NOT out STREQUAL "bank.bin 16384 bytes\n")
  fail("unexpected files:\n${out}")
endif()
run_cli(out rc err dump-bank ${P}/bin/bank.bin --device-type 1)
if(NOT rc EQUAL 0)
  fail("dump-bank bank.bin failed: ${err}")
endif()
expect_in("${out}" "#2  ID 7  bytes in 1  out 0  before in 4  out 2  flags 0x02 reset on PROFINET")
expect_in("${out}" "Input offset table at 2048: 1536 entries, 3 in use")
expect_in("${out}" "#2  slave 3 byte 2  -> offset 20")
expect_in("${out}" "Output offset table at 8192: 1536 entries, 1 in use")
expect_in("${out}" "250000")

foreach(case "ID=\"7\";ID=\"seven\";row 2, attribute ID"
             "NB_IN=\"4\";NB_IN=\"\";row 1, attribute NB_IN"
             "NB_OUT=\"65535\";NB_OUT=\"1e3\";row 3, attribute NB_OUT")
  list(GET case 0 from)
  list(GET case 1 to)
  list(GET case 2 expected)
  file(READ ${P}/DNETM_Net.xml original)
  replace_in(${P}/DNETM_Net.xml "${from}" "${to}")
  expect_build_stopped(err 1 ${P} --device-type 1)
  expect_in("${err}" "DNETM_Net.xml, ${expected}")
  file(WRITE ${P}/DNETM_Net.xml "${original}")
endforeach()
