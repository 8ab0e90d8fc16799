# gatesmith-cli products and text against the catalogue and the language fixtures.
set(GS_APP_EXE_FIXTURE ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/app/exe)

add_test(NAME cli.products
  COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:gatesmith-cli> -P ${CMAKE_CURRENT_SOURCE_DIR}/cli/scripts/check_products.cmake)
add_test(NAME cli.text.language_from_settings
  COMMAND $<TARGET_FILE:gatesmith-cli> text 17 --exe-dir ${GS_APP_EXE_FIXTURE})
set_tests_properties(cli.text.language_from_settings PROPERTIES PASS_REGULAR_EXPRESSION "^Nuova Configurazione\n$")
add_test(NAME cli.text.windows1252_file
  COMMAND $<TARGET_FILE:gatesmith-cli> text 18 --exe-dir ${GS_APP_EXE_FIXTURE})
set_tests_properties(cli.text.windows1252_file PROPERTIES PASS_REGULAR_EXPRESSION "^Apri è\n$")
add_test(NAME cli.text.pilcrow_keeps_blank
  COMMAND $<TARGET_FILE:gatesmith-cli> text 9 --exe-dir ${GS_APP_EXE_FIXTURE})
set_tests_properties(cli.text.pilcrow_keeps_blank PROPERTIES PASS_REGULAR_EXPRESSION "^Nessuna \n$")
add_test(NAME cli.text.english_override
  COMMAND $<TARGET_FILE:gatesmith-cli> text 17 --language English --exe-dir ${GS_APP_EXE_FIXTURE})
set_tests_properties(cli.text.english_override PROPERTIES PASS_REGULAR_EXPRESSION "^New Configuration\n$")
add_test(NAME cli.text.bad_index COMMAND $<TARGET_FILE:gatesmith-cli> text 2000 --exe-dir ${GS_APP_EXE_FIXTURE})
set_tests_properties(cli.text.bad_index PROPERTIES WILL_FAIL TRUE)
