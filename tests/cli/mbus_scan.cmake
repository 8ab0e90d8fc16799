# gatesmith-cli scan against the simulated gateway (tools/mbus-gateway-sim) on loopback.
if(TARGET mbus-gateway-sim)
  add_test(NAME cli.mbus.scan
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/cli/scripts/mbus_scan.sh $<TARGET_FILE:gatesmith-cli>
            $<TARGET_FILE:mbus-gateway-sim> ${GS_FIXTURES_DIR}/mbus/meters ${CMAKE_CURRENT_BINARY_DIR}/cli-mbus-scan)
  set_tests_properties(cli.mbus.scan PROPERTIES LABELS cli TIMEOUT 300)
endif()

# gatesmith-cli scan under a datagram flood and against gateways that never entered analyzer mode.
if(TARGET mbus-gateway-sim)
  add_test(NAME cli.mbus.scan_flood
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/cli/scripts/mbus_scan_flood.sh $<TARGET_FILE:gatesmith-cli>
            $<TARGET_FILE:mbus-gateway-sim> ${GS_FIXTURES_DIR}/mbus/meters ${CMAKE_CURRENT_BINARY_DIR}/cli-mbus-scan-flood)
  set_tests_properties(cli.mbus.scan_flood PROPERTIES LABELS cli TIMEOUT 300)
endif()

# gatesmith-cli scan --export: the exported M_Bus.xml is XML 1.0 and an added scan skips known meters.
if(TARGET mbus-gateway-sim)
  add_test(NAME cli.mbus.scan_export
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/cli/scripts/mbus_scan_export.sh $<TARGET_FILE:gatesmith-cli>
            $<TARGET_FILE:mbus-gateway-sim> ${GS_FIXTURES_DIR}/mbus/meters ${CMAKE_CURRENT_BINARY_DIR}/cli-mbus-scan-export)
  set_tests_properties(cli.mbus.scan_export PROPERTIES LABELS cli TIMEOUT 300)
endif()
