# Builds a product-6 project from the J1939 tables in the written form, then breaks one strict
# attribute of a send row at a time: each build must stop with exit 1, name the row and the
# attribute, report nothing written and leave the bin folder byte for byte as it was.
# Arguments: CLI, TABLES (the written-form table files), WORK (a scratch folder).
cmake_minimum_required(VERSION 3.22)

include(${CMAKE_CURRENT_LIST_DIR}/cli_helpers.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/project)
set(P ${WORK}/project)
file(COPY ${TABLES}/J1939_Rec_Frames.xml ${TABLES}/J1939_Send_Frames.xml DESTINATION ${P})
file(WRITE ${P}/ParGen.xml "<Par_Gen><PROFINET_IP1>10</PROFINET_IP1></Par_Gen>")

run_cli(out rc err build ${P} --device-type 6)
if(NOT rc EQUAL 0)
  fail("the written tables must build (${rc}): ${err}")
endif()
if(NOT out STREQUAL "bank1.bin 2048 bytes\nbank2.bin 32768 bytes\nbank3.bin 2048 bytes\n")
  fail("unexpected files:\n${out}")
endif()
file(READ ${P}/J1939_Send_Frames.xml original)

foreach(case "Priority=\"3\";Priority=\"\";Priority: \"\" is not a valid integer value"
             "DP=\"0\" PGN=\"0\";DP=\"O\" PGN=\"0\";DP: \"O\" is not a valid integer value"
             "PGN=\"0\" SA;PGN=\"0x\" SA;PGN: \"0x\" is not a valid integer value"
             "SA=\"128\" TP_NByte=\"8\";TP_NByte=\"8\";SA: the value is missing")
  list(GET case 0 from)
  list(GET case 1 to)
  list(GET case 2 expected)
  string(FIND "${original}" "${from}" at)
  if(at EQUAL -1)
    fail("\"${from}\" is not in J1939_Send_Frames.xml")
  endif()
  string(REPLACE "${from}" "${to}" broken "${original}")
  file(WRITE ${P}/J1939_Send_Frames.xml "${broken}")
  expect_build_stopped(err 1 ${P} --device-type 6)
  expect_in("${err}" "J1939_Send_Frames.xml, row 2, attribute ${expected}")
endforeach()
