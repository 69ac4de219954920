# zolvar_qml_module(<plugin target> URI <uri> QMLTYPES_TARGET <name>): lays the QML module's plugin,
# qmldir and plugins.qmltypes (both in the calling directory) out under ZOLVAR_QML_BUILD_DIR exactly
# as they are installed, so that QML2_IMPORT_PATH=build/qml imports the module from the build tree,
# and installs them under ZOLVAR_INSTALL_QMLDIR. The engine reads qmldir to find the plugin; Qt
# Creator reads plugins.qmltypes to complete types. That file is kept in the tree: after changing
# the module's interface, rebuild it with `cmake --build build --target <QMLTYPES_TARGET>`.
function(zolvar_qml_module plugin)
    cmake_parse_arguments(arg "" "URI;QMLTYPES_TARGET" "" ${ARGN})
    string(REPLACE "." "/" path "${arg_URI}")
    set(build_dir "${ZOLVAR_QML_BUILD_DIR}/${path}")
    set(install_dir "${ZOLVAR_INSTALL_QMLDIR}/${path}")

    # Installed, the plugin finds the libraries relative to itself, whatever the prefix.
    file(RELATIVE_PATH to_libdir "/${install_dir}" "/${CMAKE_INSTALL_LIBDIR}")
    set_target_properties(${plugin} PROPERTIES
        LIBRARY_OUTPUT_DIRECTORY "${build_dir}"
        INSTALL_RPATH "$ORIGIN/${to_libdir}"
    )

    # A module whose interface differs on Qt 6 keeps Qt 6's description beside Qt 5's, as
    # plugins-qt6.qmltypes; it is laid out and installed as plugins.qmltypes.
    set(qmltypes "${CMAKE_CURRENT_SOURCE_DIR}/plugins.qmltypes")
    set(own_qmltypes "${CMAKE_CURRENT_SOURCE_DIR}/plugins-qt${ZOLVAR_QT_MAJOR_VERSION}.qmltypes")
    if(EXISTS "${own_qmltypes}")
        set(qmltypes "${own_qmltypes}")
    endif()
    configure_file(qmldir "${build_dir}/qmldir" COPYONLY)
    configure_file("${qmltypes}" "${build_dir}/plugins.qmltypes" COPYONLY)

    if(ZOLVAR_QMLPLUGINDUMP)
        # The file kept in the tree is Qt 5's dump, installed by both generations (Qt Creator
        # reads either) unless the module keeps Qt 6's own; without one, Qt 6's dump is written
        # into the build tree, to compare with it.
        if(ZOLVAR_QT_MAJOR_VERSION STREQUAL "5" OR EXISTS "${own_qmltypes}")
            set(output "${qmltypes}")
        else()
            set(output "${CMAKE_CURRENT_BINARY_DIR}/plugins.qmltypes")
        endif()
        add_custom_target(${arg_QMLTYPES_TARGET}
            COMMAND ${CMAKE_COMMAND} -DQMLPLUGINDUMP=${ZOLVAR_QMLPLUGINDUMP} -DIMPORT_DIR=qml
                -DMODULE=${arg_URI}
                -DOUTPUT=${output}
                -P ${PROJECT_SOURCE_DIR}/cmake/dumpqmltypes.cmake
            WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
            DEPENDS ${plugin}
            COMMENT "Writing plugins.qmltypes for ${arg_URI}"
            VERBATIM
        )
    endif()

    install(TARGETS ${plugin} LIBRARY DESTINATION "${install_dir}")
    install(FILES qmldir DESTINATION "${install_dir}")
    install(FILES "${qmltypes}" DESTINATION "${install_dir}" RENAME plugins.qmltypes)
endfunction()
