# gatesmith-cli build of a CANopen project: an object row whose strict attribute is not an
# integer stops the build with its message, exit 1, and leaves the bin folder as it was.
add_test(NAME cli.image.canopen_strict_object_row
  COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:gatesmith-cli> -DTABLES=${GS_FIXTURES_DIR}/tables/written
          -DWORK=${CMAKE_CURRENT_BINARY_DIR}/cli-image/canopen_strict
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cli/scripts/check_canopen_build.cmake)
