# gatesmith-cli diag against the stand-in gateway (tools/diag-gateway) on loopback.
if(TARGET diag-gateway)
  add_test(NAME cli.diag.gateway
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/cli/scripts/diag_gateway.sh $<TARGET_FILE:gatesmith-cli>
            $<TARGET_FILE:diag-gateway> ${GS_FIXTURES_DIR}/update ${CMAKE_CURRENT_BINARY_DIR}/cli-diag)
  set_tests_properties(cli.diag.gateway PROPERTIES LABELS cli TIMEOUT 120)
endif()

# gatesmith-cli diag against raw peers on loopback: a flood instead of an answer, answers longer
# than the gateway has polls.
if(TARGET diag-gateway)
  add_test(NAME cli.diag.raw_peer
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/cli/scripts/diag_raw_peer.sh $<TARGET_FILE:gatesmith-cli>
            $<TARGET_FILE:diag-gateway> ${CMAKE_CURRENT_BINARY_DIR}/cli-diag-raw-peer)
  set_tests_properties(cli.diag.raw_peer PROPERTIES LABELS cli TIMEOUT 180)
endif()
