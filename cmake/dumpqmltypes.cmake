# cmake -DQMLPLUGINDUMP=... -DIMPORT_DIR=... -DOUTPUT=... [-DMODULE=...] -P dumpqmltypes.cmake
# Writes the type description of a QML module (org.orvane.zolvar by default) that Qt Creator
# reads for completion.
if(NOT MODULE)
    set(MODULE org.orvane.zolvar)
endif()
execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen
        "${QMLPLUGINDUMP}" -nonrelocatable ${MODULE} 1.0 "${IMPORT_DIR}"
    OUTPUT_FILE "${OUTPUT}"
    RESULT_VARIABLE result
)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "qmlplugindump failed: ${result}")
endif()
