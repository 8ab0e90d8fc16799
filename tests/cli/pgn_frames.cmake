# gatesmith-cli build of a J1939 project: a send row whose strict attribute is not an integer
# stops the build with its message, exit 1, and leaves the bin folder as it was.
add_test(NAME cli.image.j1939_strict_send_row
  COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:gatesmith-cli> -DTABLES=${GS_FIXTURES_DIR}/tables/written
          -DWORK=${CMAKE_CURRENT_BINARY_DIR}/cli-image/j1939_strict
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cli/scripts/check_pgn_build.cmake)
