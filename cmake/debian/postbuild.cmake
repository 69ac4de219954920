# Run by CPack on each Debian package it made. CPack writes postinst and postrm scripts that call
# ldconfig whenever the package holds shared libraries, and cannot be told not to; Debian wants
# the ldconfig trigger in their place. The control part is rebuilt with dpkg-deb: the trigger
# added (it came in through CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA), the two scripts removed, the
# files and their md5sums unchanged.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    set(tree "${package}.tree")
    file(REMOVE_RECURSE "${tree}")
    execute_process(COMMAND dpkg-deb --raw-extract "${package}" "${tree}" RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "dpkg-deb --raw-extract ${package} failed: ${result}")
    endif()
    if(NOT EXISTS "${tree}/DEBIAN/triggers")
        message(FATAL_ERROR "${package} has no ldconfig trigger")
    endif()
    foreach(script postinst postrm)
        file(READ "${tree}/DEBIAN/${script}" text)
        # Only CPack's own: a script of the project's would be more than one ldconfig call.
        if(NOT text MATCHES "^#!/bin/sh\n\nset -e\n\nif \\[ \"\\$1\" = \"[a-z]+\" \\]; then\n\tldconfig\nfi\n$")
            message(FATAL_ERROR "${package}: ${script} is not CPack's ldconfig call:\n${text}")
        endif()
        file(REMOVE "${tree}/DEBIAN/${script}")
    endforeach()
    execute_process(COMMAND dpkg-deb --root-owner-group --build "${tree}" "${package}"
        OUTPUT_QUIET RESULT_VARIABLE result)
    file(REMOVE_RECURSE "${tree}")
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "dpkg-deb --build ${package} failed: ${result}")
    endif()
endforeach()
