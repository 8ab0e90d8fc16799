# Builds a product-8 project from the CANopen tables in the written form, then breaks one strict
# attribute of an object row at a time: each build must stop with exit 1, name the file, row and
# attribute, and leave the bin folder byte for byte as it was.
# Arguments: CLI, TABLES (the written-form table files), WORK (a scratch folder).
cmake_minimum_required(VERSION 3.22)

include(${CMAKE_CURRENT_LIST_DIR}/cli_helpers.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/project)
set(P ${WORK}/project)
file(COPY ${TABLES}/SDO_Server_CANopen.xml ${TABLES}/SDO_Client_CANopen.xml ${TABLES}/PDO_CANopen.xml
          ${TABLES}/NodeGuard.xml DESTINATION ${P})
file(WRITE ${P}/ParGen.xml "<Par_Gen><CANopen_Sync_Time>4000000</CANopen_Sync_Time></Par_Gen>")

run_cli(out rc err build ${P} --device-type 8)
if(NOT rc EQUAL 0)
  fail("the written tables must build (${rc}): ${err}")
endif()
if(NOT out STREQUAL "bank1.bin 2560 bytes\nbank2.bin 57344 bytes\nbank3.bin 2048 bytes\nbank4.bin 57856 bytes\n")
  fail("unexpected files:\n${out}")
endif()

foreach(case "SDO_Server_CANopen.xml;Index=\"8193\";Index=\"8l93\";SDO_Read row 2, attribute Index"
             "SDO_Client_CANopen.xml;Poll_Time=\"1000\";Poll_Time=\"\";SDO_Write row 2, attribute Poll_Time"
             "PDO_CANopen.xml;Address_B8=\"7\";Address_B8=\"end\";Transmit_PDO row 1, attribute Address_B8"
             "PDO_CANopen.xml;COB-ID=\"0x185\";COB-ID=\"0x\";Receive_PDO row 1, attribute COB-ID")
  list(GET case 0 name)
  list(GET case 1 from)
  list(GET case 2 to)
  list(GET case 3 expected)
  file(READ ${P}/${name} original)
  string(FIND "${original}" "${from}" at)
  if(at EQUAL -1)
    fail("\"${from}\" is not in ${name}")
  endif()
  string(REPLACE "${from}" "${to}" broken "${original}")
  file(WRITE ${P}/${name} "${broken}")
  expect_build_stopped(err 1 ${P} --device-type 8)
  expect_in("${err}" "${name}, ${expected}")
  file(WRITE ${P}/${name} "${original}")
endforeach()
