# gatesmith-cli gsdml: every product's file must be well-formed for a real XML parser (xmllint).
add_test(NAME cli.gsdml.every_product_well_formed
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/cli/scripts/check_gsdml.sh $<TARGET_FILE:gatesmith-cli>
          ${CMAKE_CURRENT_BINARY_DIR}/gsdml-check)
