# cmake -DSOURCE_DIR=... -DWORK_DIR=... -P library_only.cmake
# Configures the library alone and fails if that looked for Qt's Widgets, Qml, Quick or
# Multimedia, which a machine that only builds the library need not have.
file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${WORK_DIR}"
        -DZOLVAR_BUILD_QML=OFF -DZOLVAR_BUILD_SCANNER=OFF -DZOLVAR_BUILD_TOOLS=OFF -DZOLVAR_BUILD_GALLERY=OFF
        -DZOLVAR_BUILD_BENCHMARKS=OFF --trace-expand
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE trace)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the library-only configure failed:\n${output}\n${trace}")
endif()
foreach(module Widgets Qml Quick Multimedia)
    if(trace MATCHES "find_package\\(Qt5${module}[ )]" OR trace MATCHES "COMPONENTS[^)]*${module}")
        message(FATAL_ERROR "the library-only configure looked for Qt ${module}")
    endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")
