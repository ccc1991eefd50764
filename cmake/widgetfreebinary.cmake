# Run after linking: the binary must not need a Qt Widgets library.
execute_process(COMMAND ${READELF} -d ${BINARY} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "readelf could not read ${BINARY}")
endif()
if(dynamic MATCHES "libQt[0-9]?Widgets")
    file(REMOVE ${BINARY})
    message(FATAL_ERROR "${BINARY} needs Qt Widgets, which it must not")
endif()
