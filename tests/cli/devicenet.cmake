# gatesmith-cli build and dump-bank of a DeviceNet master project: bank.bin of 16384 bytes listed
# back; a slave row whose ID, NB_IN or NB_OUT is not an integer stops the build with its message,
# exit 1, and leaves the bin folder as it was.
add_test(NAME cli.image.devicenet_master_build
  COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:gatesmith-cli> -DTABLES=${GS_FIXTURES_DIR}/tables/written
          -DWORK=${CMAKE_CURRENT_BINARY_DIR}/cli-image/devicenet
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cli/scripts/check_devicenet_build.cmake)
