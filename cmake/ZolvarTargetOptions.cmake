# zolvar_target_options(<target> [ZXING]): the project's warnings, -Werror of the CI build and
# its Qt defines, for the target's own sources only, so that a consumer of an exported target
# inherits none of them. ZXING marks a target whose sources include ZXing's headers.
function(zolvar_target_options target)
    cmake_parse_arguments(arg "ZXING" "" "" ${ARGN})
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    # Qt 6's logging macros are variadic (qCDebug(category, ...)), and the stream form passes
    # them none, which clang's -Wpedantic calls an extension before C++20.
    if(ZOLVAR_QT_MAJOR_VERSION STREQUAL "6" AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        target_compile_options(${target} PRIVATE -Wno-gnu-zero-variadic-macro-arguments)
    endif()
    if(ZOLVAR_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    target_compile_definitions(${target} PRIVATE
        QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_DISABLE_DEPRECATED_BEFORE=0x050F00)
    if(arg_ZXING)
        # ZXing 1.4 otherwise prints a transition note for every unit that includes Result.h.
        target_compile_definitions(${target} PRIVATE ZX_USE_UTF8)
        # The one set of names for both of ZXing's generations.
        target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/src/zxing")
    endif()
endfunction()
