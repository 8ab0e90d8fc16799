# gatesmith-cli scan against the simulated gateway (tools/mbus-gateway-sim) on loopback.
if(TARGET mbus-gateway-sim)
  add_test(NAME cli.mbus.scan
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/cli/scripts/mbus_scan.sh $<TARGET_FILE:gatesmith-cli>
            $<TARGET_FILE:mbus-gateway-sim> ${GS_FIXTURES_DIR}/mbus/meters ${CMAKE_CURRENT_BINARY_DIR}/cli-mbus-scan)
  set_tests_properties(cli.mbus.scan PROPERTIES LABELS cli TIMEOUT 300)
endif()
if(TARGET mbus-gateway-sim)
  add_test(NAME cli.mbus.scan_export
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/cli/scripts/mbus_scan_export.sh $<TARGET_FILE:gatesmith-cli>
            $<TARGET_FILE:mbus-gateway-sim> ${GS_FIXTURES_DIR}/mbus/meters ${CMAKE_CURRENT_BINARY_DIR}/cli-mbus-scan-export)
  set_tests_properties(cli.mbus.scan_export PROPERTIES LABELS cli TIMEOUT 300)
endif()
