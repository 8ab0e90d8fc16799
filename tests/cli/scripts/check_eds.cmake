# gatesmith-cli eds on a CANopen project: the file is written to exactly FILE in Windows-1252 with
# CR LF after every line, dated with the local time of the TZ variable, replacing an older file;
# an object read and written is one "rw" sub-entry; other products, bad arguments, tables the
# editors' checks refuse, an object read and written with two sizes and an output that cannot be
# written are refused with nothing written.
# Arguments: CLI, FIXTURES (tests/fixtures/descfiles), WORK (a scratch folder).
cmake_minimum_required(VERSION 3.22)

include(${CMAKE_CURRENT_LIST_DIR}/cli_helpers.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/check_descfiles.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/out)
set(P ${WORK}/project)
file(COPY ${FIXTURES}/canopen/ DESTINATION ${P})
folder_state(${P} project_before)

# Five hours east of UTC, whatever the machine's zone: the file must carry that zone's time.
set(ENV{TZ} "GSX-5")
file(WRITE ${WORK}/out/gateway "an older, longer file that must be replaced whole ......................")
# The local time as the EDS writes it: "hh:mmAM" / "hh:mmPM" on the 12-hour clock, "MM-DD-YYYY".
function(eds_now time_var date_var)
  string(TIMESTAMP hour "%H")
  string(TIMESTAMP minute "%M")
  string(TIMESTAMP date "%m-%d-%Y")
  math(EXPR h12 "${hour} % 12")
  if(h12 EQUAL 0)
    set(h12 12)
  endif()
  set(half AM)
  if(hour GREATER_EQUAL 12)
    set(half PM)
  endif()
  if(h12 LESS 10)
    set(h12 "0${h12}")
  endif()
  set(${time_var} "${h12}:${minute}${half}" PARENT_SCOPE)
  set(${date_var} "${date}" PARENT_SCOPE)
endfunction()
eds_now(before_time before_date)
run_cli(out rc err eds ${P} -o ${WORK}/out/gateway --device-type 33)
eds_now(after_time after_date)
if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
  fail("eds must succeed (${rc}): ${err}")
endif()
expect_only_entries(${WORK}/out gateway)
folder_state(${P} project_after)
if(NOT project_before STREQUAL project_after)
  fail("the project folder changed")
endif()
# Byte for byte the golden file, once the date lines carry its fixed moment (CR LF after every
# line, the last too, are part of it).
read_hex(${WORK}/out/gateway written)
read_hex(${FIXTURES}/canopen-33.eds golden)
string(HEX "Time=03:07PM\r\n" golden_time)
string(HEX "Date=03-04-2026\r\n" golden_date)
set(matched FALSE)
foreach(moment "${before_time};${before_date}" "${after_time};${after_date}")
  list(GET moment 0 time)
  list(GET moment 1 date)
  string(HEX "Time=${time}\r\n" time_hex)
  string(HEX "Date=${date}\r\n" date_hex)
  string(REPLACE "${time_hex}" "${golden_time}" fixed "${written}")
  string(REPLACE "${date_hex}" "${golden_date}" fixed "${fixed}")
  if(fixed STREQUAL golden)
    set(matched TRUE)
  endif()
endforeach()
if(NOT matched)
  fail("the EDS differs from tests/fixtures/descfiles/canopen-33.eds, or is not dated ${before_date} "
       "${before_time} (TZ=$ENV{TZ})")
endif()

# Products 8 and 24 have the step too.
foreach(dt 8 24)
  run_cli(out rc err eds ${P} -o ${WORK}/out/p${dt}.eds --device-type ${dt})
  if(NOT rc EQUAL 0)
    fail("product ${dt}: ${rc} ${err}")
  endif()
endforeach()
file(REMOVE ${WORK}/out/p8.eds ${WORK}/out/p24.eds)

# Other products and bad arguments: exit 2, nothing written.
foreach(dt 34 3 23 0)
  expect_refused(2 "has no EDS step" ${WORK}/out ${P} eds ${P} -o ${WORK}/out/x.eds --device-type ${dt})
endforeach()
expect_refused(2 "needs -o FILE" ${WORK}/out ${P} eds ${P} --device-type 33)
expect_refused(2 "is not a project folder" ${WORK}/out ${P} eds ${P}/PDO_CANopen.xml -o ${WORK}/out/x.eds
               --device-type 33)
expect_refused(2 "" ${WORK}/out ${P} eds ${P} -o ${WORK}/out/x.eds --device-type 33 --bogus)

# One object read and written (SDO_Read and SDO_Write) with one size is one "rw" sub-entry.
replace_in(${P}/SDO_Server_CANopen.xml "Index=\"0x2A0F\" SubIndex=\"18\"" "Index=\"0x2000\" SubIndex=\"1\"")
run_cli(out rc err eds ${P} -o ${WORK}/out/rw.eds --device-type 33)
if(NOT rc EQUAL 0)
  fail("an object read and written must be described: ${rc} ${err}")
endif()
# (file(READ) drops the carriage returns.)
file(READ ${WORK}/out/rw.eds rw)
string(CONCAT rw_section "[2000sub1]\nParameterName=Application Variable\nObjectType=0x7\nDataType=0x0006\n"
       "LowLimit=0x0000\nHighLimit=0xFFFF\nDefaultValue=0x0000\nAccessType=rw\n")
string(FIND "${rw}" "${rw_section}" at)
string(REGEX MATCHALL "\\[2000sub1\\]" sections "${rw}")
list(LENGTH sections count)
if(at EQUAL -1 OR NOT count EQUAL 1)
  fail("[2000sub1] must be written once, rw:\n${rw}")
endif()
file(REMOVE ${WORK}/out/rw.eds)
# With two sizes it cannot be one sub-entry: the message names both rows, the old file stays.
file(COPY ${FIXTURES}/canopen/SDO_Server_CANopen.xml DESTINATION ${P})
replace_in(${P}/SDO_Server_CANopen.xml "Index=\"0x2A0F\" SubIndex=\"18\" NByte=\"2\""
           "Index=\"0x2000\" SubIndex=\"1\" NByte=\"1\"")
expect_refused(1 "The object 0x2000 has the SubIndex 1 with NByte 2 on SDO_Read row 1 and NByte 1 on SDO_Write row 2"
               ${WORK}/out ${P} eds ${P} -o ${WORK}/out/gateway --device-type 33)
# What the editor's check refuses is refused with its message: an index beyond 16 bits.
file(COPY ${FIXTURES}/canopen/SDO_Server_CANopen.xml DESTINATION ${P})
replace_in(${P}/SDO_Server_CANopen.xml "Index=\"0x2A0F\"" "Index=\"0x12345\"")
expect_refused(1 "SDO_Server_CANopen.xml does not pass its check: Error row 2!! [SDO in Write] Index must be between"
               ${WORK}/out ${P} eds ${P} -o ${WORK}/out/gateway --device-type 33)

# An output that cannot be written: exit 1.
file(COPY ${FIXTURES}/canopen/SDO_Server_CANopen.xml DESTINATION ${P})
expect_refused(1 "cannot write" ${WORK}/out ${P} eds ${P} -o ${WORK}/out/missing/gateway.eds --device-type 33)
expect_refused(1 "cannot write" ${WORK}/out ${P} eds ${P} -o ${WORK}/out --device-type 33)
