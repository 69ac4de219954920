# What is installed besides the targets: the CMake package, the licence, and the Debian package
# that `cpack -G DEB` makes from the build directory.
include(CMakePackageConfigHelpers)

set(zolvar_cmake_dir "${CMAKE_INSTALL_LIBDIR}/cmake/${ZOLVAR_PACKAGE}")

# One package, one export set per library, so that the component Scanner loads its own targets.
# The package and its namespace are VamoZolvar for Qt 5, VamoZolvarQt6 for Qt 6.
install(EXPORT VamoZolvarTargets NAMESPACE ${ZOLVAR_PACKAGE}:: DESTINATION "${zolvar_cmake_dir}")
if(TARGET VamoZolvarScanner)
    install(EXPORT VamoZolvarScannerTargets NAMESPACE ${ZOLVAR_PACKAGE}::
        DESTINATION "${zolvar_cmake_dir}")
endif()
configure_package_config_file("${PROJECT_SOURCE_DIR}/cmake/VamoZolvarConfig.cmake.in"
    "${PROJECT_BINARY_DIR}/${ZOLVAR_PACKAGE}Config.cmake"
    INSTALL_DESTINATION "${zolvar_cmake_dir}"
)
write_basic_package_version_file("${PROJECT_BINARY_DIR}/${ZOLVAR_PACKAGE}ConfigVersion.cmake"
    COMPATIBILITY SameMajorVersion
)
install(FILES
    "${PROJECT_BINARY_DIR}/${ZOLVAR_PACKAGE}Config.cmake"
    "${PROJECT_BINARY_DIR}/${ZOLVAR_PACKAGE}ConfigVersion.cmake"
    DESTINATION "${zolvar_cmake_dir}"
)

# The licence, and Debian's machine-readable copyright file, which names it by its SPDX identifier.
set(ZOLVAR_LICENSE MIT)
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" zolvar_license_text)
string(REGEX REPLACE "\n+$" "" zolvar_license_text "${zolvar_license_text}")
string(REGEX REPLACE "\n\n" "\n.\n" zolvar_license_text "${zolvar_license_text}")
string(REGEX REPLACE "\n([^\n])" "\n \\1" zolvar_license_text "${zolvar_license_text}")
configure_file("${PROJECT_SOURCE_DIR}/cmake/copyright.in" "${PROJECT_BINARY_DIR}/copyright" @ONLY)
install(FILES LICENSE "${PROJECT_BINARY_DIR}/copyright" DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# cpack -G DEB: vamozolvar_<version>_<arch>.deb for /usr, its dependencies computed from what the
# installed binaries link (dpkg-shlibdeps), so that it pulls in runtime packages only.
set(CPACK_PACKAGE_NAME ${ZOLVAR_DEB_PACKAGE})
set(CPACK_PACKAGE_VENDOR "Zolvar developers")
set(CPACK_PACKAGE_CONTACT "Zolvar developers <zolvar@orvane.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Barcode images and video barcode scanning for Qt ${ZOLVAR_QT_MAJOR_VERSION}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The install step sees the package's own prefix, /usr, not the staging directory: the
# pkg-config files name the prefix they are installed into.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# Debian wraps nothing: the lines as they stand, each under 80 characters.
# The text under linear codes is DejaVu Sans Mono, which the library opens as a file: no linked
# library shows that need to dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
if(ZOLVAR_QT_MAJOR_VERSION STREQUAL "5")
    string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
        "The barcode library VamoZolvar (QR Code, Data Matrix, Aztec, Code 39, Code 93,"
        "Code 128, PDF417 and EAN-13 as QImage), the scanner library VamoZolvarScanner"
        "(ZXing on Qt Multimedia video), their QML modules, the programs, the headers,"
        "the CMake package and the pkg-config files.")
    set(ZOLVAR_DEB_CHANGELOG_ENTRY "First release: the barcode library VamoZolvar, the scanner library
    VamoZolvarScanner, their QML modules, zolvar, zolvar-datamatrix,
    zolvar-scan and zolvar-gallery.")
    # What building against the package needs besides a compiler; not needed to run anything.
    # Qt is all the public headers use; the libraries link everything else privately.
    set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qtbase5-dev, qtmultimedia5-dev, cmake | pkg-config")
    # Video is decoded by Qt Multimedia's GStreamer service: without its plugin every QMediaPlayer
    # says "the QMediaPlayer object does not have a valid service", and without GStreamer's good
    # plugins (Matroska and WebM, VP8, MP4 demuxing and more) it plays nothing. The libraries that
    # link Qt Multimedia do not show either need to dpkg-shlibdeps; zolvar-scan reads video files.
    if(TARGET VamoZolvarScanner)
        string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS
            ", libqt5multimedia5-plugins, gstreamer1.0-plugins-good")
    endif()
    # zolvar-scan reads WebP and TIFF through Qt's image format plugins, which no binary links.
    if(TARGET zolvar-scan AND ZOLVAR_INSTALL_PROGRAMS)
        string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", qt5-image-formats-plugins")
    endif()
else()
    # The programs come with the Qt 5 package (ZOLVAR_INSTALL_PROGRAMS), so that both install.
    set(zolvar_programs_line "The programs are in the package vamozolvar.")
    if(ZOLVAR_INSTALL_PROGRAMS)
        set(zolvar_programs_line "With the programs, which the package vamozolvar has too.")
    endif()
    string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
        "The barcode library VamoZolvar${ZOLVAR_NAME_SUFFIX} (QR Code, Data Matrix, Aztec, Code 39,"
        "Code 93, Code 128, PDF417 and EAN-13 as QImage), the scanner library"
        "VamoZolvarScanner${ZOLVAR_NAME_SUFFIX} (ZXing on Qt Multimedia video), their QML modules,"
        "the headers, the CMake package and the pkg-config files, for Qt ${ZOLVAR_QT_MAJOR_VERSION}."
        "${zolvar_programs_line}")
    set(ZOLVAR_DEB_CHANGELOG_ENTRY "First release for Qt ${ZOLVAR_QT_MAJOR_VERSION}: the barcode library VamoZolvar${ZOLVAR_NAME_SUFFIX}, the
    scanner library VamoZolvarScanner${ZOLVAR_NAME_SUFFIX} and their QML modules.")
    set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-base-dev, qt6-multimedia-dev, cmake | pkg-config")
    # Qt 6's media backends are plugins of libqt6multimedia6 itself; its GStreamer backend plays
    # nothing without GStreamer's base and good plugins (it crashes with the core plugins only).
    if(TARGET VamoZolvarScanner)
        string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS
            ", gstreamer1.0-plugins-base, gstreamer1.0-plugins-good")
    endif()
    if(TARGET zolvar-scan AND ZOLVAR_INSTALL_PROGRAMS)
        string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", qt6-image-formats-plugins")
    endif()
endif()
# H.264 (most MP4 files) is decoded by GStreamer's libav plugin, which GStreamer's good plugins
# do not hold. Recommended, not required: WebM, Matroska and Ogg play without it, and apt
# installs recommendations by default.
if(TARGET VamoZolvarScanner)
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gstreamer1.0-libav")
endif()
# What Debian asks of a package beyond `cmake --install` (cmake/debian): compressed manual pages,
# a changelog, the ldconfig trigger in place of CPack's ldconfig scripts, lintian overrides.
set(zolvar_debian_dir "${PROJECT_SOURCE_DIR}/cmake/debian")
configure_file("${zolvar_debian_dir}/changelog.in" "${PROJECT_BINARY_DIR}/debian/changelog" @ONLY)
# The scanner's pkg-config file is overridden only where it is built, or lintian warns of an
# unused override.
set(zolvar_scanner_override "")
if(TARGET VamoZolvarScanner)
    set(zolvar_scanner_override
        "${ZOLVAR_DEB_PACKAGE}: pkg-config-bad-directive -fPIC [usr/lib/*/pkgconfig/VamoZolvarScanner${ZOLVAR_NAME_SUFFIX}.pc]")
endif()
configure_file("${zolvar_debian_dir}/lintian-overrides.in" "${PROJECT_BINARY_DIR}/debian/lintian-overrides"
    @ONLY)
set(CPACK_ZOLVAR_LINTIAN_OVERRIDES "${PROJECT_BINARY_DIR}/debian/lintian-overrides")
set(CPACK_ZOLVAR_DEBIAN_CHANGELOG "${PROJECT_BINARY_DIR}/debian/changelog")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${zolvar_debian_dir}/triggers")
set(CPACK_PRE_BUILD_SCRIPTS "${zolvar_debian_dir}/prebuild.cmake")
set(CPACK_POST_BUILD_SCRIPTS "${zolvar_debian_dir}/postbuild.cmake")
include(CPack)
