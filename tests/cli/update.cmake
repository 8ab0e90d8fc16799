# gatesmith-cli flasher and ping; the stand-in updater in the updaters' place.

# The core tests of Start_Program start the stand-in updater.
if(TARGET standin-updater AND TARGET gatesmith_core_tests)
  target_compile_definitions(gatesmith_core_tests PRIVATE GS_STANDIN_UPDATER="$<TARGET_FILE:standin-updater>")
  add_dependencies(gatesmith_core_tests standin-updater)
endif()

if(TARGET standin-updater)
  add_test(NAME cli.flasher
    COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:gatesmith-cli> -DSTANDIN=$<TARGET_FILE:standin-updater>
            -DWORK=${CMAKE_CURRENT_BINARY_DIR}/cli-flasher
            -P ${CMAKE_CURRENT_SOURCE_DIR}/cli/scripts/update_flasher.cmake)
endif()

add_test(NAME cli.ping.loopback COMMAND $<TARGET_FILE:gatesmith-cli> ping 127.0.0.1 --language English)
set_tests_properties(cli.ping.loopback PROPERTIES PASS_REGULAR_EXPRESSION "^Device Found!\n$")
add_test(NAME cli.ping.not_an_address
  COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:gatesmith-cli> -P ${CMAKE_CURRENT_SOURCE_DIR}/cli/scripts/update_ping_error.cmake)
