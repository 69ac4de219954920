#ifndef ZOLVAR_READERLOOP_P_H
#define ZOLVAR_READERLOOP_P_H

#include <QtGlobal>

// AddressSanitizer and ThreadSanitizer reserve terabytes of shadow memory: no address-space
// limit can be set under them.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZOLVAR_SCAN_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZOLVAR_SCAN_SANITIZED 1
#endif
#endif

namespace ZolvarTools {

/**
 * The address space a reader may use for its images, over what it has mapped once started (the
 * libraries, Qt's threads): decoded pixels, their copies in the readers, and a stream's bytes.
 * None (0) when it would overflow, or in a sanitizer build.
 */
quint64 readerAddressSpace(qint64 maxPixels, quint64 startedWith);

/**
 * The reader process's work, once it has a QGuiApplication (for SVG text and video): files from
 * the supervisor on ReaderSocket, one at a time, under an address-space limit from the pixel
 * budget, until the supervisor closes the socket. Returns the exit status.
 */
int runReader();

} // namespace ZolvarTools

#endif
