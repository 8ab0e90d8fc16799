# gatesmith-cli check over the table fixture projects (tests/fixtures/tables): every table file of
# the project is loaded as its editor loads it and put through the editor's check on OK.
set(GS_TABLES_FIXTURES ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/tables)

function(gs_tables_check name project device_type rc expect_file)
  add_test(NAME cli.check.tables.${name}
    COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:gatesmith-cli>
            "-DARGS=${GS_TABLES_FIXTURES}/${project} --device-type ${device_type}"
            -DEXPECT_RC=${rc} -DEXPECT_FILE=${GS_TABLES_FIXTURES}/expected/${expect_file}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/cli/scripts/tables_check.cmake)
endfunction()

gs_tables_check(written_passes written 34 0 nothing.txt)
gs_tables_check(written_passes_on_product_0 written 0 0 nothing.txt)
gs_tables_check(every_file_reported bad 34 1 bad_34.txt)
gs_tables_check(snmp_only_product bad 16 1 bad_16.txt)
gs_tables_check(files_the_editors_cannot_show broken 34 1 broken_34.txt)
gs_tables_check(j1939_written_passes written 6 0 nothing.txt)
gs_tables_check(nmea_written_passes written 28 0 nothing.txt)
gs_tables_check(j1939_every_file_reported bad 32 1 bad_32.txt)
gs_tables_check(nmea_every_file_reported bad 7 1 bad_7.txt)
gs_tables_check(written_passes_on_product_4 written 4 0 nothing.txt)
gs_tables_check(modbus_master_bad bad 25 1 bad_25.txt)
gs_tables_check(modbus_master_checked_on_2004 bad 2004 1 bad_2004.txt)
gs_tables_check(devicenet_written_passes written 1 0 nothing.txt)
gs_tables_check(devicenet_bad bad 1 1 bad_1.txt)
gs_tables_check(dmx_written_passes written 22 0 nothing.txt)
gs_tables_check(dmx_bad bad 29 1 bad_29.txt)
