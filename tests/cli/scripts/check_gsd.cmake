# gatesmith-cli gsd on PROFIBUS projects: the name rule, the file replaced whole, the end of the
# file; no ParGen.xml (message 336), a ParGen.xml that is not well-formed, other products, bad
# arguments and an output that cannot be written are refused with nothing written.
# Arguments: CLI, FIXTURES (tests/fixtures/descfiles), WORK (a scratch folder).
cmake_minimum_required(VERSION 3.22)

include(${CMAKE_CURRENT_LIST_DIR}/cli_helpers.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/check_descfiles.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/out)
set(P ${WORK}/project)
file(COPY ${FIXTURES}/profibus/ DESTINATION ${P})
folder_state(${P} project_before)

file(WRITE ${WORK}/out/Plant.GSD "an older file")
foreach(case "plant;plant.gsd" "Plant.GSD;Plant.GSD" "a.gsd.x;a.gsd.x.gsd")
  list(GET case 0 name)
  list(GET case 1 file)
  run_cli(out rc err gsd ${P} -o ${WORK}/out/${name} --device-type 23)
  if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
    fail("gsd -o ${name} must succeed (${rc}): ${err}")
  endif()
  read_hex(${WORK}/out/${file} text)
  read_hex(${FIXTURES}/profibus-23.gsd golden)
  if(NOT text STREQUAL golden)
    fail("${file} differs from tests/fixtures/descfiles/profibus-23.gsd")
  endif()
endforeach()
expect_only_entries(${WORK}/out plant.gsd Plant.GSD a.gsd.x.gsd)
folder_state(${P} project_after)
if(NOT project_before STREQUAL project_after)
  fail("the project folder changed")
endif()

# Product 3 reads the lengths the other way round.
run_cli(out rc err gsd ${P} -o ${WORK}/out/p3 --device-type 3)
read_hex(${WORK}/out/p3.gsd text)
expect_bytes_in("${text}" "\r\nMax_Input_Len=244\r\nMax_Output_Len=100\r\n" "product 3")
string(HEX "\r\nEndSlotDefinition\r\n\r\n\r\n\r\n\r\n" end_hex)
string(LENGTH "${text}" size)
string(LENGTH "${end_hex}" end_size)
math(EXPR at "${size} - ${end_size}")
string(SUBSTRING "${text}" ${at} -1 tail)
if(NOT tail STREQUAL end_hex)
  fail("the file must end with EndSlotDefinition and five CR LF")
endif()
file(REMOVE ${WORK}/out/p3.gsd)

# Other products and bad arguments: exit 2, nothing written.
foreach(dt 34 8 33 0)
  expect_refused(2 "has no GSD step" ${WORK}/out ${P} gsd ${P} -o ${WORK}/out/x --device-type ${dt})
endforeach()
expect_refused(2 "needs -o NAME" ${WORK}/out ${P} gsd ${P} --device-type 23)
expect_refused(2 "" ${WORK}/out ${P} gsd ${P} ${P} -o ${WORK}/out/x --device-type 23)

# An output that cannot be written: exit 1.
expect_refused(1 "cannot write" ${WORK}/out ${P} gsd ${P} -o ${WORK}/out/missing/x --device-type 23)

# ParGen.xml not well-formed: the parser's error, exit 1, nothing written.
file(WRITE ${P}/ParGen.xml "<ParGen><PROFIBUS_SLAVE_NB_IN>10</ParGen>")
expect_refused(1 "ParGen.xml (line 1): " ${WORK}/out ${P} gsd ${P} -o ${WORK}/out/x --device-type 23)

# No ParGen.xml: message 336, exit 1, nothing written.
file(REMOVE ${P}/ParGen.xml)
expect_refused(1 "Error! Please set the Set Communication Parameter before to create the GSD file" ${WORK}/out ${P}
               gsd ${P} -o ${WORK}/out/x --device-type 3)
