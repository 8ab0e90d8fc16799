# gatesmith-cli build and dump-bank on the example product-34 project, each in its own copy.
set(GS_IMAGE_EXAMPLE ${PROJECT_SOURCE_DIR}/examples/can-snmp-34)
set(GS_IMAGE_WORK ${CMAKE_CURRENT_BINARY_DIR}/cli-image)

foreach(case example strict slaves bad_bin read_only_bin warnings strict_warnings no_pargen check_folder
             dump_secrets dump_oversized full_disk modbus_master modbus_strict modbus_tcp
             modbus_tcp_strict rows_the_editor_cannot_hold)
  add_test(NAME cli.image.${case}
    COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:gatesmith-cli> -DEXAMPLE=${GS_IMAGE_EXAMPLE}
            -DWORK=${GS_IMAGE_WORK}/${case} -DCASE=${case}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/cli/scripts/check_image.cmake)
endforeach()
# Skipped (exit 77) only where no user without write permission can be had.
set_tests_properties(cli.image.read_only_bin cli.image.dump_oversized PROPERTIES SKIP_RETURN_CODE 77)
