# Builds and runs the consumer against the library installed in PREFIX (by the install test).
# ZXing's CMake package is out of reach, as on a machine without libzxing-dev: the libraries link
# it privately, so the package must not look for it.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/no-zxing")
foreach(step
        "${CMAKE_COMMAND};-S;${SOURCE_DIR};-B;${WORK_DIR}/build;-DCMAKE_PREFIX_PATH=${PREFIX};-DCMAKE_CXX_COMPILER=${CXX_COMPILER};-DPACKAGE=${PACKAGE};-DCMAKE_DISABLE_FIND_PACKAGE_ZXing=ON;-DZXing_DIR=${WORK_DIR}/no-zxing"
        "${CMAKE_COMMAND};--build;${WORK_DIR}/build")
    execute_process(COMMAND ${step} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${step} failed:\n${output}")
    endif()
endforeach()
# The scanner's half of the consumer is built whenever the scanner is installed.
if(EXISTS "${PREFIX}/${LIBDIR}/cmake/${PACKAGE}/VamoZolvarScannerTargets.cmake")
    file(STRINGS "${WORK_DIR}/build/CMakeFiles/consumer.dir/flags.make" defines REGEX "CONSUMER_SCANNER")
    if(NOT defines)
        message(FATAL_ERROR "the scanner is installed, but the consumer was built without it")
    endif()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env "LD_LIBRARY_PATH=${PREFIX}/${LIBDIR}"
                "${WORK_DIR}/build/consumer" RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the consumer failed:\n${output}")
endif()
message(STATUS "consumer: ${output}")
