# Runs one case of tests/cli/files.cmake. Arguments: CLI, EXAMPLE (the product-34 example project),
# APP_EXE (a program folder with Gatesmith.xml and LANGUAGE), WORK (a scratch folder), CASE.
cmake_minimum_required(VERSION 3.22)

include(${CMAKE_CURRENT_LIST_DIR}/cli_helpers.cmake)

function(expect_rc rc expected what err)
  if(NOT "${rc}" STREQUAL "${expected}")
    fail("${what}: exit ${rc}, expected ${expected}\nstderr: ${err}")
  endif()
endfunction()

function(sh command)
  execute_process(COMMAND sh -c "${command}" RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 20)
  if(NOT rc EQUAL 0)
    fail("sh -c \"${command}\": ${rc} ${err}")
  endif()
endfunction()

# A fresh copy of the example project in WORK/<name>.
function(copy_example name)
  file(REMOVE_RECURSE ${WORK}/${name})
  file(COPY ${EXAMPLE}/ DESTINATION ${WORK}/${name})
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

if(CASE STREQUAL "root_prefix")
  # Whatever precedes the root element (a declaration, comments, processing instructions, blank
  # lines) is skipped by every reader: the banks, the check and the MIB module are those of the
  # plain project, and the settings' language is still read.
  copy_example(plain)
  run_cli(out rc err build ${WORK}/plain)
  expect_rc("${rc}" 0 "build of the plain example" "${err}")
  run_cli(out rc err mib ${WORK}/plain -o ${WORK}/plain.mib)
  expect_rc("${rc}" 0 "mib of the plain example" "${err}")
  file(SHA256 ${WORK}/plain/bin/bank1.bin bank1)
  file(SHA256 ${WORK}/plain/bin/bank2.bin bank2)
  file(SHA256 ${WORK}/plain.mib mib)

  string(ASCII 239 187 191 bom)
  set(prefixes
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!-- exported by another tool -->"
    "<?editor version=\"2\"?>\n"
    "${bom}<?xml version=\"1.0\"?>\r\n<!-- a -->\n\n  <?b?>\n")
  set(i 0)
  foreach(prefix IN LISTS prefixes)
    math(EXPR i "${i} + 1")
    copy_example(p${i})
    foreach(f ParGen.xml SNMP_Trap.xml CAN_Rec_Frames.xml CAN_Send_Frames.xml CAN_Rec_Info.xml CAN_Send_Info.xml)
      file(READ ${WORK}/p${i}/${f} text)
      file(WRITE ${WORK}/p${i}/${f} "${prefix}${text}")
    endforeach()
    run_cli(out rc err check ${WORK}/p${i} --device-type 34)
    expect_rc("${rc}" 0 "check with prefix ${i}" "${out}${err}")
    run_cli(out rc err build ${WORK}/p${i})
    expect_rc("${rc}" 0 "build with prefix ${i}" "${err}")
    file(SHA256 ${WORK}/p${i}/bin/bank1.bin b1)
    file(SHA256 ${WORK}/p${i}/bin/bank2.bin b2)
    if(NOT b1 STREQUAL bank1 OR NOT b2 STREQUAL bank2)
      fail("prefix ${i}: the banks differ from the plain project's")
    endif()
    run_cli(out rc err mib ${WORK}/p${i} -o ${WORK}/p${i}.mib)
    file(SHA256 ${WORK}/p${i}.mib m)
    if(NOT m STREQUAL mib)
      fail("prefix ${i}: the MIB module differs from the plain project's")
    endif()

    file(MAKE_DIRECTORY ${WORK}/exe${i})
    file(COPY ${APP_EXE}/LANGUAGE DESTINATION ${WORK}/exe${i})
    file(READ ${APP_EXE}/Gatesmith.xml settings)
    file(WRITE ${WORK}/exe${i}/Gatesmith.xml "${prefix}${settings}")
    run_cli(out rc err text 17 --exe-dir ${WORK}/exe${i})
    if(NOT out STREQUAL "Nuova Configurazione\n")
      fail("prefix ${i}: the settings' language was not read: ${out}${err}")
    endif()
  endforeach()

elseif(CASE STREQUAL "output_targets")
  copy_example(P)
  run_cli(out rc err mib ${WORK}/P -o ${WORK}/expected.mib)
  expect_rc("${rc}" 0 "mib" "${err}")
  file(READ ${WORK}/expected.mib expected)

  # A regular file is replaced; no temporary file is left beside it.
  file(WRITE ${WORK}/regular.mib "old")
  run_cli(out rc err mib ${WORK}/P -o ${WORK}/regular.mib)
  file(READ ${WORK}/regular.mib got)
  if(NOT rc EQUAL 0 OR NOT got STREQUAL expected)
    fail("regular file: exit ${rc}, not replaced by the module: ${err}")
  endif()
  file(GLOB left ${WORK}/.regular.mib.tmp*)
  if(left)
    fail("temporary files left: ${left}")
  endif()

  # A link: the file it points to is replaced and the link stays a link.
  file(MAKE_DIRECTORY ${WORK}/elsewhere)
  file(WRITE ${WORK}/elsewhere/pointed.mib "old")
  file(CREATE_LINK ${WORK}/elsewhere/pointed.mib ${WORK}/link.mib SYMBOLIC)
  run_cli(out rc err mib ${WORK}/P -o ${WORK}/link.mib)
  expect_rc("${rc}" 0 "mib through a link" "${err}")
  file(READ ${WORK}/elsewhere/pointed.mib got)
  if(NOT IS_SYMLINK ${WORK}/link.mib OR NOT got STREQUAL expected)
    fail("through a link: the link was replaced or its file not written")
  endif()
  file(GLOB left ${WORK}/elsewhere/.* ${WORK}/.link.mib*)
  if(left)
    fail("temporary files left: ${left}")
  endif()

  # A device stays a device; a FIFO is written in place to the reader waiting on it.
  run_cli(out rc err mib ${WORK}/P -o /dev/null)
  expect_rc("${rc}" 0 "mib -o /dev/null" "${err}")
  sh("test -c /dev/null")
  sh("mkfifo '${WORK}/fifo' && (cat '${WORK}/fifo' > '${WORK}/from_fifo' &) && '${CLI}' mib '${WORK}/P' -o '${WORK}/fifo'")
  sh("test -p '${WORK}/fifo'")
  foreach(wait RANGE 50)
    file(READ ${WORK}/from_fifo got)
    if(got STREQUAL expected)
      break()
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 0.1)
  endforeach()
  if(NOT got STREQUAL expected)
    fail("the reader of the FIFO did not get the module")
  endif()
  # Standard output by its /proc name: the module arrives on the pipe.
  execute_process(COMMAND ${CLI} mib ${WORK}/P -o /proc/self/fd/1 OUTPUT_VARIABLE got RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 20)
  if(NOT rc EQUAL 0 OR NOT got STREQUAL expected)
    fail("-o /proc/self/fd/1: exit ${rc}, output not the module: ${err}")
  endif()

  # The input, by its own name or through a link, is never overwritten.
  file(SHA256 ${WORK}/P/SNMP_Trap.xml before)
  file(CREATE_LINK ${WORK}/P/SNMP_Trap.xml ${WORK}/trap_link.xml SYMBOLIC)
  foreach(target ${WORK}/P/SNMP_Trap.xml ${WORK}/P/../P/SNMP_Trap.xml ${WORK}/trap_link.xml)
    run_cli(out rc err mib ${WORK}/P -o ${target})
    expect_rc("${rc}" 1 "mib -o its own input ${target}" "${err}")
    expect_in("${err}" "SNMP_Trap.xml" "the refusal names the input")
  endforeach()
  file(SHA256 ${WORK}/P/SNMP_Trap.xml after)
  if(NOT before STREQUAL after)
    fail("mib overwrote its own input")
  endif()

elseif(CASE STREQUAL "odd_inputs")
  # A project file or the settings that is a FIFO, a folder, a device or larger than 64 MiB: a
  # message naming the file, never a wait, never "missing".
  file(MAKE_DIRECTORY ${WORK}/kinds)
  sh("mkfifo '${WORK}/kinds/fifo'")
  file(MAKE_DIRECTORY ${WORK}/kinds/folder)
  sh("truncate -s 65M '${WORK}/kinds/large'")
  set(kinds fifo folder large /dev/zero)
  set(reasons "not a regular file" "not a regular file" "larger than 64 MiB" "not a regular file")
  set(i 0)
  foreach(kind IN LISTS kinds)
    list(GET reasons ${i} reason)
    math(EXPR i "${i} + 1")
    set(source ${WORK}/kinds/${kind})
    if(kind MATCHES "^/")
      set(source ${kind})
    endif()
    copy_example(k${i})
    file(REMOVE ${WORK}/k${i}/ParGen.xml)
    file(CREATE_LINK ${source} ${WORK}/k${i}/ParGen.xml SYMBOLIC)
    run_cli(out rc err check ${WORK}/k${i} --device-type 34)
    expect_rc("${rc}" 1 "check with ParGen.xml a ${kind}" "${out}${err}")
    expect_in("${out}" "ParGen.xml: cannot be read: it is ${reason}" "check, ${kind}")
    run_cli(out rc err build ${WORK}/k${i})
    expect_rc("${rc}" 1 "build with ParGen.xml a ${kind}" "${err}")
    expect_in("${err}" "ParGen.xml cannot be read: it is ${reason}" "build, ${kind}")

    file(MAKE_DIRECTORY ${WORK}/exe${i})
    file(CREATE_LINK ${source} ${WORK}/exe${i}/Gatesmith.xml SYMBOLIC)
    run_cli(out rc err text 17 --exe-dir ${WORK}/exe${i})
    expect_rc("${rc}" 0 "text with Gatesmith.xml a ${kind}" "${err}")
    expect_in("${err}" "Gatesmith.xml cannot be read (it is ${reason}" "text, ${kind}")
  endforeach()

  # decode stops at the first input that cannot be a telegram, from a file or standard input, and
  # reads no more than 64 MiB of one that could.
  run_cli(out rc err decode /dev/zero)
  expect_rc("${rc}" 2 "decode /dev/zero" "${err}")
  expect_in("${err}" "/dev/zero holds something other than hex byte pairs" "decode /dev/zero")
  execute_process(COMMAND ${CLI} decode - INPUT_FILE /dev/zero RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 20)
  expect_rc("${rc}" 2 "decode - from /dev/zero" "${err}")
  execute_process(COMMAND sh -c "yes 68 | '${CLI}' decode -" RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 60)
  expect_rc("${rc}" 2 "decode - from an endless telegram" "${err}")
  expect_in("${err}" "holds more than 64 MiB" "decode of an endless telegram")

elseif(CASE STREQUAL "unwritable_output")
  # Output that cannot be written is a failure with a message, whatever the command.
  copy_example(P)
  run_cli(out rc err build ${WORK}/P)
  expect_rc("${rc}" 0 "build" "${err}")
  file(MAKE_DIRECTORY ${WORK}/PROJECTS)
  set(commands
    "products"
    "dump-bank '${WORK}/P/bin/bank1.bin'"
    "flasher '${WORK}/P' --ip 192.168.2.205 --project --exe-dir '${WORK}' --print"
    "text 17 --exe-dir '${APP_EXE}'")
  foreach(command IN LISTS commands)
    execute_process(COMMAND sh -c "'${CLI}' ${command} > /dev/full" RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 20)
    expect_rc("${rc}" 1 "${command} > /dev/full" "${err}")
    expect_in("${err}" "cannot write the output" "${command} > /dev/full")
  endforeach()
  # For ping, status 1 is the answer "Device Not Found!": a failure of its own is status 2.
  execute_process(COMMAND sh -c "'${CLI}' ping 127.0.0.1 --language English > /dev/full" RESULT_VARIABLE rc
                  ERROR_VARIABLE err TIMEOUT 30)
  expect_rc("${rc}" 2 "ping > /dev/full" "${err}")

elseif(CASE STREQUAL "language_names")
  # A language name is a file name in LANGUAGE, never a path: --language is refused, the
  # settings' name falls back to English.
  file(MAKE_DIRECTORY ${WORK}/exe/sub)
  file(COPY ${APP_EXE}/LANGUAGE DESTINATION ${WORK}/exe)
  foreach(name "../LANGUAGE/Italiano" "${WORK}/exe/LANGUAGE/Italiano" "./Italiano")
    run_cli(out rc err text 17 --language ${name} --exe-dir ${WORK}/exe)
    expect_rc("${rc}" 2 "text --language ${name}" "${out}${err}")
    expect_in("${err}" "not a path" "text --language ${name}")
    run_cli(out rc err check ${EXAMPLE} --device-type 34 --language ${name} --exe-dir ${WORK}/exe)
    expect_rc("${rc}" 2 "check --language ${name}" "${out}${err}")
    file(WRITE ${WORK}/exe/Gatesmith.xml "<Conf_Settings><lastlang><language>${name}</language></lastlang></Conf_Settings>")
    run_cli(out rc err text 17 --exe-dir ${WORK}/exe)
    if(NOT out STREQUAL "New Configuration\n")
      fail("the settings' language ${name} was not refused: ${out}")
    endif()
  endforeach()
  run_cli(out rc err text 17 --language Italiano --exe-dir ${WORK}/exe)
  if(NOT out STREQUAL "Nuova Configurazione\n")
    fail("a plain language name was refused: ${out}${err}")
  endif()

else()
  fail("unknown case ${CASE}")
endif()
