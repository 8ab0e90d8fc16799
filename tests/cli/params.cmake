# gatesmith-cli check over the ParGen.xml fixture projects (tests/fixtures/params).
set(GS_PARAMS_FIXTURES ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/params)
set(GS_PARAMS_CHECK ${CMAKE_CURRENT_SOURCE_DIR}/cli/scripts/params_check.cmake)

function(gs_params_check name)
  cmake_parse_arguments(T "" "ARGS;RC;EXPECT;EXPECT_REGEX;FORBID" "" ${ARGN})
  set(defs -DCLI=$<TARGET_FILE:gatesmith-cli> "-DARGS=${T_ARGS}" -DEXPECT_RC=${T_RC})
  if(DEFINED T_EXPECT OR "EXPECT" IN_LIST T_KEYWORDS_MISSING_VALUES)
    list(APPEND defs "-DEXPECT=${T_EXPECT}")
  endif()
  if(DEFINED T_EXPECT_REGEX)
    list(APPEND defs "-DEXPECT_REGEX=${T_EXPECT_REGEX}")
  endif()
  if(DEFINED T_FORBID)
    list(APPEND defs "-DFORBID=${T_FORBID}")
  endif()
  add_test(NAME cli.check.${name} COMMAND ${CMAKE_COMMAND} ${defs} -P ${GS_PARAMS_CHECK})
endfunction()

gs_params_check(pargen_passes ARGS "${GS_PARAMS_FIXTURES}/p34_good|--device-type|34" RC 0 EXPECT ""
  FORBID "tr0ub4dor")
gs_params_check(empty_project ARGS "${GS_PARAMS_FIXTURES}/exe|--device-type|10" RC 0 EXPECT "")
gs_params_check(address_octet ARGS "${GS_PARAMS_FIXTURES}/p34_ip|--device-type|34" RC 1
  EXPECT "ParGen.xml: Error SNMP!! IP Address 3 must be between 0 and 255")
gs_params_check(address_octet_profinet ARGS "${GS_PARAMS_FIXTURES}/p34_ip|--device-type|0" RC 1
  EXPECT "ParGen.xml: Error PROFINET!! IP Address 3 must be between 0 and 255")
gs_params_check(translated ARGS "${GS_PARAMS_FIXTURES}/p34_ip|--device-type|34|--language|Prova|--exe-dir|${GS_PARAMS_FIXTURES}/exe"
  RC 1 EXPECT "ParGen.xml: Errore SNMP!! Indirizzo IP 3 deve essere tra 0 e 255")
gs_params_check(pass_phrase_not_shown ARGS "${GS_PARAMS_FIXTURES}/p34_authority|--device-type|34" RC 1
  EXPECT "ParGen.xml: Authority must have at least 8 characters" FORBID "hunter2")
gs_params_check(not_well_formed ARGS "${GS_PARAMS_FIXTURES}/broken|--device-type|34" RC 1
  EXPECT_REGEX "^ParGen.xml: not well-formed XML \\(line [0-9]+: [^\n]+\\)\n$")
gs_params_check(computed_limit ARGS "${GS_PARAMS_FIXTURES}/p8_diag|--device-type|8" RC 1
  EXPECT "ParGen.xml: Error PROFINET!! Diagnosis Address must be between 0 and 92")
# A name of station PROFINET refuses (only letters, digits, "-" and "." pass).
gs_params_check(station_name ARGS "${GS_PARAMS_FIXTURES}/p8_station|--device-type|8" RC 1
  EXPECT_REGEX "^ParGen.xml: Error PROFINET!! Name of Station must hold only letters, digits, .-. and .\\..\n$")
# The same count, over the automatic limit, fails the network editor's OK as well.
gs_params_check(mbus_byte_count ARGS "${GS_PARAMS_FIXTURES}/p10_mbus|--device-type|10" RC 1
  EXPECT_REGEX "^ParGen.xml: Error PROFINET!! Number Bytes OUT must be between 1 and 1439\nM_Bus.xml: Error!! Bytes Used for the configuration are more of 1440\n$")
gs_params_check(dmx_channels ARGS "${GS_PARAMS_FIXTURES}/p22_dmx|--device-type|22" RC 1
  EXPECT "ParGen.xml: Error DMX!! Number Channel must be between 1 and 512")
gs_params_check(modbus_polls ARGS "${GS_PARAMS_FIXTURES}/p4_polls|--device-type|4" RC 1
  EXPECT_REGEX "(^|\n)ParGen.xml: Error PROFINET!! Modbus Polls Address must be between 0 and 14\n")
gs_params_check(not_a_folder ARGS "${GS_PARAMS_FIXTURES}/p34_good/ParGen.xml" RC 2 EXPECT "")
gs_params_check(unknown_product ARGS "${GS_PARAMS_FIXTURES}/p34_good|--device-type|99" RC 2 EXPECT "")
gs_params_check(two_projects ARGS "${GS_PARAMS_FIXTURES}/p34_good|${GS_PARAMS_FIXTURES}/p34_ip" RC 2 EXPECT "")
