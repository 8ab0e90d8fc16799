# gatesmith-cli check and build over the M-Bus network projects (tests/fixtures/mbus_network): the
# network editor's OK, the SNMP window's check on the M-Bus / SNMP product, and the values the
# build reads strictly.
set(GS_MBUS_NETWORK_FIXTURES ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/mbus_network)

function(gs_mbus_network_check name project device_type rc expect_file)
  add_test(NAME cli.check.mbus_network.${name}
    COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:gatesmith-cli>
            "-DARGS=${GS_MBUS_NETWORK_FIXTURES}/${project} --device-type ${device_type}"
            -DEXPECT_RC=${rc} -DEXPECT_FILE=${GS_MBUS_NETWORK_FIXTURES}/expected/${expect_file}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/cli/scripts/tables_check.cmake)
endfunction()

gs_mbus_network_check(hexadecimal_secondary_address hex_address 10 1 hex_address.txt)
gs_mbus_network_check(snmp_window_check_on_21 snmp 21 1 snmp_21.txt)
gs_mbus_network_check(no_snmp_check_on_10 snmp 10 0 nothing.txt)
gs_mbus_network_check(unreadable_network unreadable 21 1 unreadable.txt)
gs_mbus_network_check(byte_limit_of_21 over_limit 21 1 over_limit_21.txt)
gs_mbus_network_check(warning_is_no_failure warning 10 0 nothing.txt)
gs_mbus_network_check(meters_polled_twice doubled 10 1 doubled.txt)
gs_mbus_network_check(meters_polled_twice_on_21 doubled 21 1 doubled.txt)

foreach(case type_missing meter_baud hexadecimal_secondary)
  add_test(NAME cli.image.mbus_strict.${case}
    COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:gatesmith-cli> -DFIXTURES=${GS_MBUS_NETWORK_FIXTURES}
            -DWORK=${CMAKE_CURRENT_BINARY_DIR}/cli-mbus-strict/${case} -DCASE=${case}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/cli/scripts/mbus_build_strict.cmake)
endforeach()
