# zolvar_install_pkg_config(<library> DESCRIPTION <text> INCLUDE_SUBDIR <dir> [REQUIRES <module>...])
# Installs <libdir>/pkgconfig/<library>.pc. Its prefix is the one installed into, which is
# known only when installing (`cmake --install --prefix` and CPack choose it then), so the file
# is finished by the install step.
#
# REQUIRES are the modules the public headers use (Qt's). There is no Requires.private: the
# libraries are shared, and pkg-config reads Requires.private for --cflags as well, so every
# library linked privately would be a development package each application must install.
function(zolvar_install_pkg_config library)
    cmake_parse_arguments(pc "" "DESCRIPTION;INCLUDE_SUBDIR" "REQUIRES" ${ARGN})
    set(pc_name ${library})
    string(REPLACE ";" " " pc_requires "${pc_REQUIRES}")
    set(pc_include_subdir ${pc_INCLUDE_SUBDIR})
    set(pc_description ${pc_DESCRIPTION})
    # Qt built with -reduce-relocations asks this of its users through CMake, but Qt's own .pc
    # files leave it out; with it here, `pkg-config --cflags --libs` alone builds a program.
    set(pc_cflags "")
    get_target_property(qt_options ${ZOLVAR_QT}::Core INTERFACE_COMPILE_OPTIONS)
    if(qt_options AND "-fPIC" IN_LIST qt_options)
        set(pc_cflags " -fPIC")
    endif()
    # Left for the install step to fill in.
    set(pc_prefix "@pc_prefix@")
    # includedir is the generation's header directory, as in Qt's own .pc files.
    foreach(kind libdir includedir)
        if(kind STREQUAL "libdir")
            set(dir "${CMAKE_INSTALL_LIBDIR}")
        else()
            set(dir "${ZOLVAR_INSTALL_INCLUDEDIR}")
        endif()
        if(IS_ABSOLUTE "${dir}")
            set(pc_${kind} "${dir}")
        else()
            set(pc_${kind} "\${prefix}/${dir}")
        endif()
    endforeach()
    set(template "${PROJECT_BINARY_DIR}/pkgconfig/${library}.pc.in")
    configure_file("${PROJECT_SOURCE_DIR}/cmake/zolvar.pc.in" "${template}" @ONLY)

    set(pc_dir "${CMAKE_INSTALL_LIBDIR}")
    if(NOT IS_ABSOLUTE "${pc_dir}")
        set(pc_dir "\${CMAKE_INSTALL_PREFIX}/${pc_dir}")
    endif()
    install(CODE "
        set(pc_prefix \"\${CMAKE_INSTALL_PREFIX}\")
        set(pc_file \"\$ENV{DESTDIR}${pc_dir}/pkgconfig/${library}.pc\")
        message(STATUS \"Installing: \${pc_file}\")
        configure_file(\"${template}\" \"\${pc_file}\" @ONLY)
        list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${pc_file}\")
    ")
endfunction()
