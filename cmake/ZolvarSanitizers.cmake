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
# ThreadSanitizer checks the project's code only: Debian's Qt, glib and ZXing are not built with
# it, so it sees neither their futex-based locks (QMutex, QSemaphore, glib's GMutex) nor most of
# their memory accesses, and their own calls to malloc, free, memcpy or pthread look to it like
# races (every thread-pool task, posted event and joined thread of Qt's).
# ignore_noninstrumented_modules leaves those calls out; every access of the project's code is
# still checked, also against memory those libraries allocate.
set(zolvar_sanitizer_dir "${CMAKE_CURRENT_LIST_DIR}/../tests/sanitizers")
# ZOLVAR_SANITIZER_FULL_STACKS, added after it, is for the tests of Qt's QML engine and of
# GStreamer: those libraries have no frame pointers, so the stacks of their one-time allocations
# end inside them unless every allocation is unwound from the DWARF information (slower). The
# suppressions name those allocations by the frames only full stacks show.
set(ZOLVAR_SANITIZER_ENVIRONMENT)
set(ZOLVAR_SANITIZER_FULL_STACKS)
if(ZOLVAR_SANITIZER_KIND STREQUAL "address")
    get_filename_component(zolvar_sanitizer_dir "${zolvar_sanitizer_dir}" ABSOLUTE)
    set(zolvar_asan_options
        "detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1")
    # Image plugins bring dynamic TLS, and LeakSanitizer (GCC 12's and clang 14's) reads a
    # garbage DTLS range on Debian 12's glibc and dies ("Tracer caught signal 11"): with Qt 6 at
    # the exit of every program that wrote a JPEG, with Qt 5 now and then in a fuzz target's
    # leak check. Without its __tls_get_addr interception it runs; memory that only dynamic TLS
    # points to would then be reported as leaked, and none is.
    string(APPEND zolvar_asan_options ":intercept_tls_get_addr=0")
    # Full stacks reach allocations that a fast stack cannot tell from the project's, so they
    # take suppressions of their own beside the common ones (lsan-full-stacks.supp).
    set(zolvar_full_stacks_suppressions "${CMAKE_BINARY_DIR}/lsan-full-stacks.supp")
    file(READ "${zolvar_sanitizer_dir}/lsan.supp" zolvar_common_suppressions)
    file(READ "${zolvar_sanitizer_dir}/lsan-full-stacks.supp" zolvar_added_suppressions)
    file(WRITE "${zolvar_full_stacks_suppressions}"
        "${zolvar_common_suppressions}${zolvar_added_suppressions}")
    set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        "${zolvar_sanitizer_dir}/lsan.supp" "${zolvar_sanitizer_dir}/lsan-full-stacks.supp")
    set(ZOLVAR_SANITIZER_FULL_STACKS
        "ASAN_OPTIONS=${zolvar_asan_options}:fast_unwind_on_malloc=0"
        "LSAN_OPTIONS=suppressions=${zolvar_full_stacks_suppressions}:print_suppressions=0")
    set(ZOLVAR_SANITIZER_ENVIRONMENT
        "ASAN_OPTIONS=${zolvar_asan_options}"
        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
        "LSAN_OPTIONS=suppressions=${zolvar_sanitizer_dir}/lsan.supp:print_suppressions=0")
elseif(ZOLVAR_SANITIZER_KIND STREQUAL "thread")
    get_filename_component(zolvar_sanitizer_dir "${zolvar_sanitizer_dir}" ABSOLUTE)
    # die_after_fork=0: Qt 6's QProcess starts a test's helper program (zbarimg) from a
    # threaded process; the child does nothing but exec it.
    set(ZOLVAR_SANITIZER_ENVIRONMENT
        "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1:die_after_fork=0:suppressions=${zolvar_sanitizer_dir}/tsan.supp")
endif()
