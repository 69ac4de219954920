# The install layout follows Qt's own: the libraries beside Qt's (lib/<multiarch> on Debian) and
# the QML modules in Qt's QML directory, both taken relative to Qt's prefix and placed under ours.
# With the prefix /usr the modules are then where Qt's engine looks without QML2_IMPORT_PATH, and
# a package built from any build directory has the layout of the distribution's own libraries.
get_target_property(zolvar_qmake ${ZOLVAR_QT}::qmake IMPORTED_LOCATION)

function(zolvar_qt_relative_dir property default out)
    set(dir "${default}")
    execute_process(COMMAND "${zolvar_qmake}" -query QT_INSTALL_PREFIX
        OUTPUT_VARIABLE qt_prefix OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE prefix_result)
    execute_process(COMMAND "${zolvar_qmake}" -query ${property}
        OUTPUT_VARIABLE qt_dir OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE dir_result)
    if(prefix_result EQUAL 0 AND dir_result EQUAL 0 AND qt_prefix AND qt_dir)
        file(RELATIVE_PATH relative "${qt_prefix}" "${qt_dir}")
        # Only a directory inside Qt's prefix can be carried over to another prefix.
        if(relative AND NOT relative MATCHES "^\\.\\.")
            set(dir "${relative}")
        endif()
    endif()
    set(${out} "${dir}" PARENT_SCOPE)
endfunction()

# zolvar_libdir_chosen: whether the libdir was in the cache before Qt was found (Qt 6 puts
# GNUInstallDirs' "lib" there itself, which is not a choice).
if(NOT zolvar_libdir_chosen)
    zolvar_qt_relative_dir(QT_INSTALL_LIBS lib zolvar_default_libdir)
    set(CMAKE_INSTALL_LIBDIR "${zolvar_default_libdir}" CACHE PATH "Object code libraries (LIBDIR)" FORCE)
endif()
# GNUInstallDirs leaves an empty DOCDIR in the cache and names it after the project; ours is the
# package's name (vamozolvar, vamozolvar-qt6), also in a build tree configured before and after
# Qt 6's CMake files have included GNUInstallDirs themselves.
if(NOT "$CACHE{CMAKE_INSTALL_DOCDIR}")
    set(CMAKE_INSTALL_DOCDIR "share/doc/${ZOLVAR_DEB_PACKAGE}")
endif()
include(GNUInstallDirs)

# Each generation's headers keep the same include forms, <Zolvar/zolvar.h> and <zolvar.h>, as
# Qt's own <QtCore/QString> does under a directory per generation: Qt 5's are include/Zolvar/ and
# include/ZolvarScanner/, Qt 6's the same two under include/ZolvarQt6/. A Qt 6 program's search
# path then names no directory of Qt 5's, also where both are installed into one prefix.
if(ZOLVAR_NAME_SUFFIX)
    set(ZOLVAR_INSTALL_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}/Zolvar${ZOLVAR_NAME_SUFFIX}")
else()
    set(ZOLVAR_INSTALL_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
endif()
# The other generation's package, which the headers and the CMake package name to a program
# built with the other Qt.
if(ZOLVAR_QT_MAJOR_VERSION STREQUAL "5")
    set(ZOLVAR_OTHER_QT_MAJOR_VERSION 6)
    set(ZOLVAR_OTHER_PACKAGE VamoZolvarQt6)
else()
    set(ZOLVAR_OTHER_QT_MAJOR_VERSION 5)
    set(ZOLVAR_OTHER_PACKAGE VamoZolvar)
endif()

zolvar_qt_relative_dir(QT_INSTALL_QML "${CMAKE_INSTALL_LIBDIR}/qt${ZOLVAR_QT_MAJOR_VERSION}/qml"
    zolvar_default_qmldir)
set(ZOLVAR_INSTALL_QMLDIR "${zolvar_default_qmldir}" CACHE STRING
    "Where the QML modules are installed, relative to the prefix")

# Programs find the libraries of their own prefix, wherever it is. Every target installed into
# the binary directory gets this; libraries and QML plugins set their own.
set(CMAKE_INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")

# Installed files name no directory of the machine that built them: sources and generated files
# appear in debug information and __FILE__ relative to the source and build trees, as in
# Debian's own builds.
add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=" "-ffile-prefix-map=${PROJECT_BINARY_DIR}/=")
