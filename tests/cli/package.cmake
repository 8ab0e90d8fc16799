# The Debian package: built with CPack into a folder of its own, checked by Debian's checkers, and
# its programs run from a dpkg -x copy (nothing is installed into the machine). Needs the desktop
# program; a sanitizer build is not packaged.
if(TARGET gatesmith AND TARGET standin-updater AND NOT GATESMITH_SANITIZE)
  add_test(NAME cli.package.debian_checks
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/cli/scripts/check_package.sh ${CMAKE_BINARY_DIR} ${CMAKE_CPACK_COMMAND}
            $<TARGET_FILE:gatesmith-cli> ${CMAKE_CURRENT_BINARY_DIR}/package-check)
  set_tests_properties(cli.package.debian_checks PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900 LABELS package)
endif()
