# The command-line tool must run where no widget library is wanted: it links Qt Core and Gui (its
# PDF reports are drawn by Qt's PDF writer) but never Qt Widgets, not even through Qt PrintSupport,
# which would bring Widgets along. ldd lists every library loaded, not only the direct ones.
execute_process(COMMAND readelf -d ${PROGRAM} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "readelf could not read ${PROGRAM}")
endif()
if(NOT dynamic MATCHES "libQt6Core")
  message(FATAL_ERROR "${PROGRAM} does not look like the tool: no Qt Core")
endif()
execute_process(COMMAND ldd ${PROGRAM} OUTPUT_VARIABLE loaded RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "ldd could not list the libraries of ${PROGRAM}")
endif()
foreach(library libQt6Widgets libQt6PrintSupport)
  if(dynamic MATCHES "${library}" OR loaded MATCHES "${library}")
    message(FATAL_ERROR "${PROGRAM} loads ${library}")
  endif()
endforeach()
