# The command-line tool must run where no widget library is wanted: it links Qt Core, Gui and
# PrintSupport (for its PDF reports) but never Qt Widgets itself.
execute_process(COMMAND readelf -d ${PROGRAM} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "readelf could not read ${PROGRAM}")
endif()
if(dynamic MATCHES "libQt6Widgets")
  message(FATAL_ERROR "${PROGRAM} links Qt Widgets")
endif()
if(NOT dynamic MATCHES "libQt6Core")
  message(FATAL_ERROR "${PROGRAM} does not look like the tool: no Qt Core")
endif()
