# gatesmith-cli eds and gsd: the written files, the products that have the steps, the refusals
# (message, exit status, nothing written) and that nothing else is left beside the output.
add_test(NAME cli.descfiles.eds
  COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:gatesmith-cli> -DFIXTURES=${GS_FIXTURES_DIR}/descfiles
          -DWORK=${CMAKE_CURRENT_BINARY_DIR}/cli-descfiles/eds -P ${CMAKE_CURRENT_SOURCE_DIR}/cli/scripts/check_eds.cmake)
add_test(NAME cli.descfiles.gsd
  COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:gatesmith-cli> -DFIXTURES=${GS_FIXTURES_DIR}/descfiles
          -DWORK=${CMAKE_CURRENT_BINARY_DIR}/cli-descfiles/gsd -P ${CMAKE_CURRENT_SOURCE_DIR}/cli/scripts/check_gsd.cmake)
add_test(NAME cli.descfiles.eds_reader
  COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/cli/scripts/check_eds_reader.py $<TARGET_FILE:gatesmith-cli>
          ${GS_FIXTURES_DIR}/descfiles/canopen)
