# The desktop program started where no display can be opened: one line on stderr that says what
# to do, exit status 1, and nothing of Qt's plug-in messages or abort.
# usage: cmake -DGATESMITH=<program> -DWORK=<folder> -P start_without_display.cmake
set(hint "set DISPLAY, run it under xvfb-run, or use gatesmith-cli")
# Each case: the environment given (beyond DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM unset)
# and the line expected.
set(cases
    "nothing set|gatesmith: no display found: ${hint}"
    "DISPLAY=:59999|gatesmith: no display found (DISPLAY=\":59999\"): ${hint}"
    "QT_QPA_PLATFORM=xcb|gatesmith: no display found (QT_QPA_PLATFORM=\"xcb\"): ${hint}")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/home ${WORK}/runtime)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 given)
  list(GET parts 1 expected)
  set(env "")
  if(NOT given STREQUAL "nothing set")
    set(env "${given}")
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM HOME=${WORK}/home
            XDG_RUNTIME_DIR=${WORK}/runtime ${env} ${GATESMITH} --exe-dir ${WORK}/exe
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 60)
  if(NOT rc STREQUAL "1")
    message(FATAL_ERROR "${given}: exit status ${rc}, not 1; stderr:\n${err}")
  endif()
  if(NOT err STREQUAL "${expected}\n")
    message(FATAL_ERROR "${given}: stderr must be the one line\n${expected}\nnot:\n${err}")
  endif()
endforeach()
