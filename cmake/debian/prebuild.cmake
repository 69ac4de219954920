# Run by CPack on the staged tree before the Debian package is made: what Debian asks of a
# package that a plain `cmake --install` tree does without. Manual pages and the changelog are
# compressed as policy says (gzip -9n, so the package does not depend on the time it is made),
# and lintian is told why the pkg-config files keep -fPIC.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(doc "${root}/share/doc/${CPACK_PACKAGE_NAME}")

function(zolvar_gzip source destination)
    execute_process(COMMAND gzip -9n -c "${source}" OUTPUT_FILE "${destination}"
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "gzip of ${source} failed: ${result}")
    endif()
endfunction()

file(GLOB pages "${root}/share/man/man*/*.[0-9]")
foreach(page IN LISTS pages)
    zolvar_gzip("${page}" "${page}.gz")
    file(REMOVE "${page}")
endforeach()

file(MAKE_DIRECTORY "${doc}")
zolvar_gzip("${CPACK_ZOLVAR_DEBIAN_CHANGELOG}" "${doc}/changelog.gz")

file(MAKE_DIRECTORY "${root}/share/lintian/overrides")
file(COPY_FILE "${CPACK_ZOLVAR_LINTIAN_OVERRIDES}"
    "${root}/share/lintian/overrides/${CPACK_PACKAGE_NAME}")
