# zolvar_qml_module(<plugin target> URI <uri> QMLTYPES_TARGET <name> CLASS_NAME <plugin class>
#                   [BACKING_TARGET <target>] [SOURCES <files>...] [DEPENDENCIES <modules>...]):
# lays the QML module's plugin, qmldir and plugins.qmltypes out under ZOLVAR_QML_BUILD_DIR exactly
# as they are installed, so that QML2_IMPORT_PATH=build/qml imports the module from the build tree,
# and installs them under ZOLVAR_INSTALL_QMLDIR. The engine reads qmldir to find the plugin; Qt
# Creator and qmllint read plugins.qmltypes to know the types.
#
# Qt 5: the plugin target exists already, with its own plugin class; qmldir and plugins.qmltypes
# are the files in the calling directory. That type description is kept in the tree: after
# changing the module's interface, rebuild it with `cmake --build build --target <QMLTYPES_TARGET>`.
#
# Qt 6: qt_add_qml_module() makes the plugin (with a generated plugin class, CLASS_NAME) and, from
# moc's data of the QML_ELEMENT-style declarations in the backing target (the plugin itself when
# none is given; SOURCES are added to it), writes qmldir with its DEPENDENCIES and
# plugins.qmltypes on every build, so they cannot fall behind the code.
function(zolvar_qml_module plugin)
    cmake_parse_arguments(arg "" "URI;QMLTYPES_TARGET;CLASS_NAME;BACKING_TARGET"
        "SOURCES;DEPENDENCIES" ${ARGN})
    string(REPLACE "." "/" path "${arg_URI}")
    set(build_dir "${ZOLVAR_QML_BUILD_DIR}/${path}")
    set(install_dir "${ZOLVAR_INSTALL_QMLDIR}/${path}")

    if(ZOLVAR_QT_MAJOR_VERSION STREQUAL "6")
        set(backing ${plugin})
        if(arg_BACKING_TARGET)
            set(backing ${arg_BACKING_TARGET})
        endif()
        # NO_PLUGIN_OPTIONAL: the types live in the plugin, which the engine must load. The
        # resource prefix is Qt 6.4's default, given so that later Qt (policy QTP0001) keeps it:
        # under :/qt/qml, on their import path, a program that links the item's static library
        # (tst_quick) would find the module's qmldir and look for its plugin.
        qt_add_qml_module(${backing}
            URI ${arg_URI}
            VERSION 1.0
            RESOURCE_PREFIX /
            PLUGIN_TARGET ${plugin}
            CLASS_NAME ${arg_CLASS_NAME}
            NO_PLUGIN_OPTIONAL
            OUTPUT_DIRECTORY "${build_dir}"
            TYPEINFO plugins.qmltypes
            SOURCES ${arg_SOURCES}
            DEPENDENCIES ${arg_DEPENDENCIES}
        )
        zolvar_target_options(${plugin})
        # The target that wrote the Qt 5 description names the generated one here.
        add_custom_target(${arg_QMLTYPES_TARGET} DEPENDS ${backing}_qmltyperegistration)
        set(qmldir "${build_dir}/qmldir")
        set(qmltypes "${build_dir}/plugins.qmltypes")
    else()
        set(qmldir "${CMAKE_CURRENT_SOURCE_DIR}/qmldir")
        set(qmltypes "${CMAKE_CURRENT_SOURCE_DIR}/plugins.qmltypes")
        configure_file("${qmldir}" "${build_dir}/qmldir" COPYONLY)
        configure_file("${qmltypes}" "${build_dir}/plugins.qmltypes" COPYONLY)
        set_target_properties(${plugin} PROPERTIES LIBRARY_OUTPUT_DIRECTORY "${build_dir}")
        if(ZOLVAR_QMLPLUGINDUMP)
            add_custom_target(${arg_QMLTYPES_TARGET}
                COMMAND ${CMAKE_COMMAND} -DQMLPLUGINDUMP=${ZOLVAR_QMLPLUGINDUMP} -DIMPORT_DIR=qml
                    -DMODULE=${arg_URI}
                    -DOUTPUT=${qmltypes}
                    -P ${PROJECT_SOURCE_DIR}/cmake/dumpqmltypes.cmake
                WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
                DEPENDS ${plugin}
                COMMENT "Writing plugins.qmltypes for ${arg_URI}"
                VERBATIM
            )
        endif()
    endif()

    # Installed, the plugin finds the libraries relative to itself, whatever the prefix.
    file(RELATIVE_PATH to_libdir "/${install_dir}" "/${CMAKE_INSTALL_LIBDIR}")
    set_target_properties(${plugin} PROPERTIES INSTALL_RPATH "$ORIGIN/${to_libdir}")

    install(TARGETS ${plugin} LIBRARY DESTINATION "${install_dir}")
    install(FILES "${qmldir}" "${qmltypes}" DESTINATION "${install_dir}")
endfunction()
