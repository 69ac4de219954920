#ifndef ZOLVAR_ZXINGCOMPAT_P_H
#define ZOLVAR_ZXINGCOMPAT_P_H

// ZXing 1.4 and 2.x by one set of names: 2.x calls a read result a Barcode and the read
// settings ReaderOptions, names the four-byte pixel layouts by their alpha byte, and deprecates
// the old names. Everything else the project uses is the same in both.

#if __has_include(<ZXing/Version.h>)
#include <ZXing/Version.h>
#else
#include <ZXing/ZXVersion.h>
#endif

#include <ZXing/ImageView.h>

#if ZXING_VERSION_MAJOR >= 2
#include <ZXing/Barcode.h>
#include <ZXing/ReaderOptions.h>
#else
#include <ZXing/DecodeHints.h>
#include <ZXing/Result.h>
#endif

#include <vector>

namespace Zolvar {
namespace ZXingCompat {

#if ZXING_VERSION_MAJOR >= 2
using Barcode = ZXing::Barcode;
using ReaderOptions = ZXing::ReaderOptions;
#else
using Barcode = ZXing::Result;
using ReaderOptions = ZXing::DecodeHints;
#endif
using Barcodes = std::vector<Barcode>;

/** ZXing's pixel layouts by 1.4's names; a reader ignores the fourth byte, whatever it holds. */
struct ImageFormat
{
    static constexpr ZXing::ImageFormat None = ZXing::ImageFormat::None;
    static constexpr ZXing::ImageFormat Lum = ZXing::ImageFormat::Lum;
    static constexpr ZXing::ImageFormat RGB = ZXing::ImageFormat::RGB;
    static constexpr ZXing::ImageFormat BGR = ZXing::ImageFormat::BGR;
#if ZXING_VERSION_MAJOR >= 2
    static constexpr ZXing::ImageFormat RGBX = ZXing::ImageFormat::RGBA;
    static constexpr ZXing::ImageFormat XRGB = ZXing::ImageFormat::ARGB;
    static constexpr ZXing::ImageFormat BGRX = ZXing::ImageFormat::BGRA;
    static constexpr ZXing::ImageFormat XBGR = ZXing::ImageFormat::ABGR;
#else
    static constexpr ZXing::ImageFormat RGBX = ZXing::ImageFormat::RGBX;
    static constexpr ZXing::ImageFormat XRGB = ZXing::ImageFormat::XRGB;
    static constexpr ZXing::ImageFormat BGRX = ZXing::ImageFormat::BGRX;
    static constexpr ZXing::ImageFormat XBGR = ZXing::ImageFormat::XBGR;
#endif
};

/**
 * Default settings, the same on both generations: those 2.x changed are set back to 1.4's. No
 * light-on-dark retry (the callers make their own choice); text decoded from the bytes as it
 * stands (not 2.x's human-readable form, with GS1's element strings in parentheses); Code 39
 * read plain unless asked for its extended mode; Codabar without its start and stop characters.
 */
inline ReaderOptions readerOptions()
{
    ReaderOptions options;
#if ZXING_VERSION_MAJOR >= 2
    options.setTryInvert(false);
    options.setTextMode(ZXing::TextMode::Plain);
    options.setTryCode39ExtendedMode(false);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    options.setReturnCodabarStartEnd(false);
#pragma GCC diagnostic pop
#endif
    return options;
}

} // namespace ZXingCompat
} // namespace Zolvar

#endif
