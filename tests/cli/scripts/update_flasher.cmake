# gatesmith-cli flasher: --print for both hand-off styles, then real runs with the stand-in updater
# installed under the updaters' names.
# Arguments: CLI, STANDIN (the stand-in updater), WORK (a scratch folder).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/PROJECTS/Plant/bin)

function(expect_run expected_rc)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL expected_rc)
    message(FATAL_ERROR "${ARGN}\nexit ${rc}, expected ${expected_rc}\nstdout: ${out}\nstderr: ${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect_match text regex what)
  if(NOT text MATCHES "${regex}")
    message(FATAL_ERROR "${what}: \"${regex}\" not found in:\n${text}")
  endif()
endfunction()

# Product 34, firmware and project: F1, C1, C4; nothing is written with --print.
expect_run(0 ${CLI} flasher Plant --ip 192.168.2.205 --firmware --project --exe-dir ${WORK} --print --device-type 34)
expect_match("${out}" "^<Net_Flasher><Version>1000</Version><Title>Norvia - CFG-QBI Net Flasher</Title><IP_Address_Dev>192.168.2.205</IP_Address_Dev><Application_Port>10000</Application_Port>" "34 head")
string(REGEX MATCHALL "<Operation>" ops "${out}")
list(LENGTH ops n)
if(NOT n EQUAL 3)
  message(FATAL_ERROR "34: ${n} jobs instead of 3:\n${out}")
endif()
expect_match("${out}" "<Ope_FileName>${WORK}/MASTER/SimQBI.sim</Ope_FileName>" "34 firmware")
expect_match("${out}" "<Ope_FileName>${WORK}/PROJECTS/Plant/bin/bank2.bin</Ope_FileName><Ope_Start_Address>0x50000</Ope_Start_Address>" "34 bank2")
expect_match("${out}" "<Ope_Read_Back>0</Ope_Read_Back>" "34 read-back off")
if(EXISTS ${WORK}/Net_Flasher.xml)
  message(FATAL_ERROR "--print wrote Net_Flasher.xml")
endif()

# Product 1: the arguments one per line, the address exactly as given.
expect_run(0 ${CLI} flasher ${WORK}/PROJECTS/Plant --ip "192.168.002 .05" --firmware --read-project --exe-dir ${WORK} --print --device-type 1)
set(expected "192.168.002 .05\n2007\nFW\nNO\nNO\nPR\n${WORK}/MASTER/simQAB.sim\n${WORK}/PROJECTS/Plant/bin/bank.bin\n")
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "product 1 arguments:\n${out}\nexpected:\n${expected}")
endif()

# Real runs: the stand-in as Net_Flasher and as TCP_QAB_Update.
file(COPY_FILE ${STANDIN} ${WORK}/Net_Flasher)
file(COPY_FILE ${STANDIN} ${WORK}/TCP_QAB_Update)

# Images that are not there: nothing is written and the updater is not started.
expect_run(1 ${CLI} flasher Plant --ip 10.0.0.7 --firmware --exe-dir ${WORK} --device-type 34)
expect_match("${err}" "The firmware file ${WORK}/MASTER/SimQBI.sim does not exist; the updater was not started" "missing firmware")
file(WRITE ${WORK}/MASTER/SimQBI.sim "")
expect_run(1 ${CLI} flasher Plant --ip 10.0.0.7 --firmware --project --exe-dir ${WORK} --device-type 34)
expect_match("${err}" "The configuration bank ${WORK}/PROJECTS/Plant/bin/bank1.bin does not exist; the updater was not started" "missing bank")
expect_run(1 ${CLI} flasher Plant --ip 10.0.0.7 --project --exe-dir ${WORK} --device-type 1)
expect_match("${err}" "bin/bank.bin does not exist" "missing bank of a command-line product")
if(EXISTS ${WORK}/Net_Flasher.xml OR EXISTS ${WORK}/standin-updater.log)
  message(FATAL_ERROR "the updater was started, or its file written, for images that are not there")
endif()

expect_run(0 ${CLI} flasher Plant --ip 10.0.0.7 --firmware --exe-dir ${WORK} --device-type 34)
expect_match("${out}" "exited with status 0" "34 run")
file(READ ${WORK}/Net_Flasher.xml written)
file(READ ${WORK}/standin-updater.log log)
expect_match("${log}" "program: ${WORK}/Net_Flasher\ncwd: ${WORK}\nargc: 0\n" "34 log")
string(FIND "${log}" "${written}" at)
if(at LESS 0)
  message(FATAL_ERROR "the updater did not see the written Net_Flasher.xml:\n${log}")
endif()
expect_match("${written}" "<IP_Address_Dev>10.0.0.7</IP_Address_Dev>" "34 file")

expect_run(1 ${CMAKE_COMMAND} -E env GATESMITH_STANDIN_EXIT=4 ${CLI} flasher Plant --ip "10.0.0.8 $(touch ${WORK}/injected) `touch ${WORK}/injected`" --exe-dir ${WORK} --device-type 1)
expect_match("${err}" "TCP_QAB_Update exited with status 4" "product 1 exit status")
file(READ ${WORK}/standin-updater.log log)
expect_match("${log}" "arg 1: 10\\.0\\.0\\.8 \\$\\(touch ${WORK}/injected\\) `touch ${WORK}/injected`\narg 2: 2007\narg 3: NO\n" "product 1 log")
if(EXISTS ${WORK}/injected)
  message(FATAL_ERROR "an argument reached a shell")
endif()

# A missing updater is reported with its name and the reason.
expect_run(1 ${CLI} flasher Plant --ip 10.0.0.9 --exe-dir ${WORK} --device-type 2004)
expect_match("${err}" "Net_Flasher_Pellam could not be started: No such file or directory" "missing updater")

# Bad usage.
expect_run(2 ${CLI} flasher Plant --exe-dir ${WORK})
expect_run(2 ${CLI} flasher NoSuchProject --ip 1.2.3.4 --exe-dir ${WORK})
# A folder made by hand under a name New Configuration refuses is no configuration name.
file(MAKE_DIRECTORY "${WORK}/PROJECTS/ Plant")
expect_run(2 ${CLI} flasher " Plant" --ip 1.2.3.4 --exe-dir ${WORK} --device-type 34 --print)
