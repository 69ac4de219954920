# Sanitizer builds. ZOLVAR_SANITIZE selects them for every target of the project:
#   OFF            none
#   ON / address   AddressSanitizer (with LeakSanitizer) and UndefinedBehaviorSanitizer; any report
#                  ends the process, so a test that triggers one fails
#   thread         ThreadSanitizer, for the tests labelled "threaded"
# ZOLVAR_FUZZ adds libFuzzer's coverage instrumentation (clang only) for the targets under fuzz/.
set(ZOLVAR_SANITIZE OFF CACHE STRING "Sanitizers: OFF, ON or address (ASan + UBSan), thread (TSan)")
set_property(CACHE ZOLVAR_SANITIZE PROPERTY STRINGS OFF ON address thread)
option(ZOLVAR_FUZZ "Build the libFuzzer targets under fuzz/ (needs clang)" OFF)

string(TOLOWER "${ZOLVAR_SANITIZE}" zolvar_sanitize)
set(ZOLVAR_SANITIZER_KIND none)
if(zolvar_sanitize STREQUAL "thread")
    set(ZOLVAR_SANITIZER_KIND thread)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
elseif(ZOLVAR_SANITIZE)
    set(ZOLVAR_SANITIZER_KIND address)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

if(ZOLVAR_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "ZOLVAR_FUZZ needs clang (configure with CXX=clang++)")
    endif()
    if(NOT ZOLVAR_SANITIZER_KIND STREQUAL "address")
        message(FATAL_ERROR "ZOLVAR_FUZZ needs ZOLVAR_SANITIZE=ON, so that every finding is reported")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# The environment every test of a sanitizer build runs in: the committed suppressions (Qt's own
# one-time allocations and Qt internals only) and reports that end the process.
set(zolvar_sanitizer_dir "${CMAKE_CURRENT_LIST_DIR}/../tests/sanitizers")
set(ZOLVAR_SANITIZER_ENVIRONMENT)
if(ZOLVAR_SANITIZER_KIND STREQUAL "address")
    get_filename_component(zolvar_sanitizer_dir "${zolvar_sanitizer_dir}" ABSOLUTE)
    set(ZOLVAR_SANITIZER_ENVIRONMENT
        "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
        "LSAN_OPTIONS=suppressions=${zolvar_sanitizer_dir}/lsan.supp:print_suppressions=0")
elseif(ZOLVAR_SANITIZER_KIND STREQUAL "thread")
    get_filename_component(zolvar_sanitizer_dir "${zolvar_sanitizer_dir}" ABSOLUTE)
    set(ZOLVAR_SANITIZER_ENVIRONMENT
        "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=${zolvar_sanitizer_dir}/tsan.supp")
endif()
