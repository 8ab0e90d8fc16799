# gatesmith-cli ping with a text that is no address: status text 84, the reason, exit status 2.
execute_process(COMMAND ${CLI} ping 192.168.2 --language English
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT out STREQUAL "Error!!! Check the Ip Address\n" OR NOT err MATCHES "192\\.168\\.2\" is not an IPv4 address")
  message(FATAL_ERROR "ping 192.168.2: exit ${rc}\nstdout: ${out}\nstderr: ${err}")
endif()
