# gatesmith-cli over hand-edited and hostile files: what precedes a root element, outputs that are
# links, FIFOs, devices or inputs, inputs that are no regular file or never end, and a standard
# output that cannot be written.
foreach(case root_prefix output_targets odd_inputs unwritable_output language_names)
  add_test(NAME cli.files.${case}
    COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:gatesmith-cli> -DEXAMPLE=${PROJECT_SOURCE_DIR}/examples/can-snmp-34
            -DAPP_EXE=${CMAKE_CURRENT_SOURCE_DIR}/fixtures/app/exe -DWORK=${CMAKE_CURRENT_BINARY_DIR}/cli-files/${case}
            -DCASE=${case} -P ${CMAKE_CURRENT_SOURCE_DIR}/cli/scripts/check_files.cmake)
  # A reader that waits on a FIFO or reads a device to its end would otherwise hang the suite.
  set_tests_properties(cli.files.${case} PROPERTIES TIMEOUT 120)
endforeach()
