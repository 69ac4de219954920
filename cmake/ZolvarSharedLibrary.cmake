# zolvar_add_shared_library(<name>
#     SOURCES <file>...
#     PUBLIC_HEADERS <header>...          headers in ./include, installed for applications
#     [GENERATED_HEADERS <header>...]     headers the caller configures into ${CMAKE_CURRENT_BINARY_DIR}/include
#     EXPORT_HEADER <file>                the export macros' header, generated there too
#     INCLUDE_SUBDIR <dir>                installed as <ZOLVAR_INSTALL_INCLUDEDIR>/<dir>; both
#                                         <dir/x.h> and <x.h> work, in either Qt generation
#     [PUBLIC_LIBRARIES <target>...]      what the public headers use, for applications too
#     [PRIVATE_LIBRARIES <target>...]     what only the library's own sources use
#     [ZXING]                             the sources include ZXing's headers
#     DESCRIPTION <text> [PKG_REQUIRES <module>...])
#
# One recipe for the project's shared libraries. The objects are built once, as <name>Objects:
# the shared library <name> (alias VamoZolvar::<name>) is made from them, and the tests and
# benchmarks link them directly to reach the internal classes and _p.h headers without widening
# the exported interface. The library is installed into the export set <name>Targets, with its
# headers and a pkg-config file. Installed, its file and pkg-config file carry ZOLVAR_NAME_SUFFIX
# (libVamoZolvarQt6.so.0 for Qt 6), its headers are under the generation's ZOLVAR_INSTALL_INCLUDEDIR;
# its exported target keeps the name <name>.
#
# A shared library only: what PRIVATE_LIBRARIES name is linked into it and reached through its
# DT_NEEDED entries, so neither the exported target's link interface nor the pkg-config file
# names them, and an application needs the development files of Qt alone.
include(GenerateExportHeader)

function(zolvar_add_shared_library name)
    cmake_parse_arguments(arg "ZXING" "EXPORT_HEADER;INCLUDE_SUBDIR;DESCRIPTION"
        "SOURCES;PUBLIC_HEADERS;GENERATED_HEADERS;PUBLIC_LIBRARIES;PRIVATE_LIBRARIES;PKG_REQUIRES"
        ${ARGN})
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "zolvar_add_shared_library(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
    endif()
    set(include_subdir "${arg_INCLUDE_SUBDIR}")
    set(public_dir "${CMAKE_CURRENT_SOURCE_DIR}/include")
    set(generated_dir "${CMAKE_CURRENT_BINARY_DIR}/include")
    set(public_headers)
    foreach(header IN LISTS arg_PUBLIC_HEADERS)
        list(APPEND public_headers "${public_dir}/${header}")
    endforeach()
    set(installed_headers ${public_headers})
    foreach(header IN LISTS arg_GENERATED_HEADERS arg_EXPORT_HEADER)
        list(APPEND installed_headers "${generated_dir}/${header}")
    endforeach()

    set(zxing)
    if(arg_ZXING)
        set(zxing ZXING)
    endif()
    # The public headers are sources too: AUTOMOC finds their Q_OBJECT classes only so, as they
    # live apart from the .cpp files.
    add_library(${name}Objects OBJECT ${arg_SOURCES} ${public_headers})
    set_target_properties(${name}Objects PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_compile_definitions(${name}Objects PRIVATE ${name}_EXPORTS)
    zolvar_target_options(${name}Objects ${zxing})
    target_include_directories(${name}Objects PUBLIC
        "${CMAKE_CURRENT_SOURCE_DIR}" "${public_dir}" "${generated_dir}")
    target_link_libraries(${name}Objects PUBLIC ${arg_PUBLIC_LIBRARIES} ${arg_PRIVATE_LIBRARIES})

    # No sources of its own: the objects carry the project's compile options.
    add_library(${name} SHARED $<TARGET_OBJECTS:${name}Objects>)
    add_library(VamoZolvar::${name} ALIAS ${name})
    # Every public header includes the export header, which tells a program built with the other
    # Qt generation which package it takes, before the two Qts' headers clash somewhere deeper.
    set(generation_check "
#include <QtGlobal>
#define ZOLVAR_QT_MAJOR_VERSION ${ZOLVAR_QT_MAJOR_VERSION}
#if QT_VERSION_MAJOR != ZOLVAR_QT_MAJOR_VERSION
#error \"These are Zolvar's headers for Qt ${ZOLVAR_QT_MAJOR_VERSION} (${ZOLVAR_PACKAGE}); a program built with Qt ${ZOLVAR_OTHER_QT_MAJOR_VERSION} takes ${ZOLVAR_OTHER_PACKAGE}\"
#endif")
    generate_export_header(${name} BASE_NAME ${name}
        EXPORT_FILE_NAME "${generated_dir}/${arg_EXPORT_HEADER}"
        CUSTOM_CONTENT_FROM_VARIABLE generation_check)
    # Its dependencies are in the system's directories: no RUNPATH of its own.
    set_target_properties(${name} PROPERTIES
        OUTPUT_NAME ${name}${ZOLVAR_NAME_SUFFIX}
        EXPORT_NAME ${name}
        VERSION ${PROJECT_VERSION}
        SOVERSION ${PROJECT_VERSION_MAJOR}
        PUBLIC_HEADER "${installed_headers}"
        INSTALL_RPATH ""
    )
    target_include_directories(${name} PUBLIC
        "$<BUILD_INTERFACE:${public_dir}>"
        "$<BUILD_INTERFACE:${generated_dir}>"
        "$<INSTALL_INTERFACE:${ZOLVAR_INSTALL_INCLUDEDIR}>"
        "$<INSTALL_INTERFACE:${ZOLVAR_INSTALL_INCLUDEDIR}/${include_subdir}>"
    )
    target_link_libraries(${name} PUBLIC ${arg_PUBLIC_LIBRARIES} PRIVATE ${arg_PRIVATE_LIBRARIES})

    install(TARGETS ${name} EXPORT ${name}Targets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        PUBLIC_HEADER DESTINATION ${ZOLVAR_INSTALL_INCLUDEDIR}/${include_subdir}
    )
    zolvar_install_pkg_config(${name}${ZOLVAR_NAME_SUFFIX}
        DESCRIPTION "${arg_DESCRIPTION}"
        INCLUDE_SUBDIR ${include_subdir}
        REQUIRES ${arg_PKG_REQUIRES}
    )
endfunction()
