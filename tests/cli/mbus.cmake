# gatesmith-cli decode on recorded and hand-made M-Bus telegrams.
add_test(NAME cli.decode
  COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:gatesmith-cli> -DFRAMES=${CMAKE_CURRENT_SOURCE_DIR}/fixtures/mbus
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cli/scripts/check_decode.cmake)
add_test(NAME cli.decode.plain_text_unit_value
  COMMAND $<TARGET_FILE:gatesmith-cli> decode --json ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/mbus/meters/abb_f95.hex
          ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/mbus/meters/kamstrup_multical_601.hex
          ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/mbus/meters/ELV-Elvaco-CMa10.hex)
set_tests_properties(cli.decode.plain_text_unit_value PROPERTIES
  PASS_REGULAR_EXPRESSION "\"value\":\"54.1\",\"value_number\":54.1,")
