# cmake -DBUILD_DIR=... -DPREFIX=... -P install_fresh.cmake
# Installs the build tree into an emptied prefix, so that nothing of an earlier run is found there.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "installing into ${PREFIX} failed")
endif()
