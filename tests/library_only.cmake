# cmake -DSOURCE_DIR=... -DWORK_DIR=... -DQT_MAJOR_VERSION=5|6 -P library_only.cmake
# Configures the libraries without the QML modules, the tools and the gallery, and fails if
# that looked for Qt's Widgets, Qml or Quick, which such a machine need not have; without the
# scanner as well, Multimedia must not be looked for either.
function(configure_checked what forbidden)
    file(REMOVE_RECURSE "${WORK_DIR}")
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${WORK_DIR}"
            -DZOLVAR_BUILD_QML=OFF -DZOLVAR_BUILD_TOOLS=OFF -DZOLVAR_BUILD_GALLERY=OFF
            -DZOLVAR_BUILD_BENCHMARKS=OFF -DZOLVAR_QT_MAJOR_VERSION=${QT_MAJOR_VERSION} ${ARGN}
            --trace-expand
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE trace)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "the ${what} configure failed:\n${output}\n${trace}")
    endif()
    foreach(module IN LISTS forbidden)
        if(trace MATCHES "find_package\\(Qt[56]${module}[ )]" OR trace MATCHES "COMPONENTS[^)]*${module}")
            message(FATAL_ERROR "the ${what} configure looked for Qt ${module}")
        endif()
    endforeach()
    file(REMOVE_RECURSE "${WORK_DIR}")
endfunction()

configure_checked("library and scanner" "Widgets;Qml;Quick")
configure_checked("library-only" "Widgets;Qml;Quick;Multimedia" -DZOLVAR_BUILD_SCANNER=OFF)
