# The core's layers: no file includes a folder above its own (src/core/layers.cmake).
add_test(NAME core.layers
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -P ${CMAKE_CURRENT_SOURCE_DIR}/cli/scripts/check_layers.cmake)
