# gatesmith-cli mib: the module written for a realistic project must load in real SNMP tools.
set(GS_MIB_PROJECT ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/descfiles/realistic)
add_test(NAME cli.mib.resolves_in_net_snmp
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/cli/scripts/check_mib.sh $<TARGET_FILE:gatesmith-cli> ${GS_MIB_PROJECT}
          ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/mibs ${CMAKE_CURRENT_BINARY_DIR}/mib-check)
add_test(NAME cli.mib.product_without_step
  COMMAND $<TARGET_FILE:gatesmith-cli> mib ${GS_MIB_PROJECT} -o ${CMAKE_CURRENT_BINARY_DIR}/none.mib --device-type 0)
set_tests_properties(cli.mib.product_without_step PROPERTIES WILL_FAIL TRUE)
add_test(NAME cli.mib.not_a_folder
  COMMAND $<TARGET_FILE:gatesmith-cli> mib ${GS_MIB_PROJECT}/SNMP_Trap.xml -o ${CMAKE_CURRENT_BINARY_DIR}/none.mib)
set_tests_properties(cli.mib.not_a_folder PROPERTIES WILL_FAIL TRUE)
add_test(NAME cli.mib.description_not_a_name
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/cli/scripts/mib_bad_description.sh $<TARGET_FILE:gatesmith-cli>
          ${PROJECT_SOURCE_DIR}/examples/can-snmp-34 ${CMAKE_CURRENT_BINARY_DIR}/mib-bad-description)
