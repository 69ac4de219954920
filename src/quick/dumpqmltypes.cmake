# cmake -DQMLPLUGINDUMP=... -DIMPORT_DIR=... -DOUTPUT=... -P dumpqmltypes.cmake
# Writes the type description of org.orvane.zolvar that Qt Creator reads for completion.
execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen
        "${QMLPLUGINDUMP}" -nonrelocatable org.orvane.zolvar 1.0 "${IMPORT_DIR}"
    OUTPUT_FILE "${OUTPUT}"
    RESULT_VARIABLE result
)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "qmlplugindump failed: ${result}")
endif()
