#include "pixelformat_p.h"

#include <iterator>

namespace Zolvar {
namespace PixelFormat {

namespace {

using Image = ZXingCompat::ImageFormat;
using Layout = ZXingReader::PixelLayout;

constexpr Layout NoLayout {0, Image::None, 0};
constexpr Layout Grey {0, Image::Lum, 1};

constexpr Description inPlace(Format format, Layout layout, bool offered = false)
{
    return {format, Reading::InPlace, layout, 0, 0, false, 1, offered};
}

constexpr Description lumaPlane(Format format, int minimumHeight = 1, bool offered = false)
{
    return {format, Reading::InPlace, Grey, 0, 0, true, minimumHeight, offered};
}

constexpr Description converted(Format format, int pixelBytes)
{
    return {format, Reading::Converted, NoLayout, pixelBytes, 0, false, 1, false};
}

constexpr Description unusable(Format format)
{
    return {format, Reading::Unusable, NoLayout, 0, 0, false, 1, false};
}

// clang-format off
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
using F = QVideoFrameFormat;

// Qt 6's video pixel formats. Qt names the 32-bit formats by their bytes in memory, as ZXing
// does. The 4:2:0 planar formats have two lines at least (Qt lays their chroma planes out by
// halving the height).
const Description pixel_formats[] = {
    // The formats a decoder is asked for, most wanted first.
    lumaPlane(F::Format_YUV420P, 2, true),
    lumaPlane(F::Format_NV12, 2, true),
    lumaPlane(F::Format_YV12, 2, true),
    lumaPlane(F::Format_NV21, 2, true),
    inPlace(F::Format_YUYV, {0, Image::Lum, 2}, true),
    inPlace(F::Format_UYVY, {1, Image::Lum, 2}, true),
    inPlace(F::Format_BGRX8888, {0, Image::BGRX, 4}, true),
    inPlace(F::Format_BGRA8888, {0, Image::BGRX, 4}, true),
    inPlace(F::Format_XRGB8888, {0, Image::XRGB, 4}, true),
    // The other packed formats.
    inPlace(F::Format_ARGB8888, {0, Image::XRGB, 4}),
    inPlace(F::Format_ARGB8888_Premultiplied, {0, Image::XRGB, 4}),
    inPlace(F::Format_BGRA8888_Premultiplied, {0, Image::BGRX, 4}),
    inPlace(F::Format_ABGR8888, {0, Image::XBGR, 4}),
    inPlace(F::Format_XBGR8888, {0, Image::XBGR, 4}),
    inPlace(F::Format_RGBA8888, {0, Image::RGBX, 4}),
    inPlace(F::Format_RGBX8888, {0, Image::RGBX, 4}),
    // A, Y, U, V bytes.
    inPlace(F::Format_AYUV, {1, Image::Lum, 4}),
    inPlace(F::Format_AYUV_Premultiplied, {1, Image::Lum, 4}),
    inPlace(F::Format_Y8, Grey),
    // The high byte of each little-endian sample.
    inPlace(F::Format_Y16, {1, Image::Lum, 2}),
    // The other planar formats: the luminance plane.
    lumaPlane(F::Format_YUV422P),
    lumaPlane(F::Format_IMC1, 2),
    lumaPlane(F::Format_IMC2, 2),
    lumaPlane(F::Format_IMC3, 2),
    lumaPlane(F::Format_IMC4, 2),
    // 16-bit luminance samples with the value in the high bits: their high byte.
    {F::Format_P010, Reading::InPlace, {1, Image::Lum, 2}, 0, 0, true, 2, false},
    {F::Format_P016, Reading::InPlace, {1, Image::Lum, 2}, 0, 0, true, 2, false},
    // Ten bits in the low bits of 16: no byte of a sample holds the value. Qt 6.4's conversion
    // of these frames crashes on frames of its own making, so the scanner narrows them.
    {F::Format_YUV420P10, Reading::Narrowed, NoLayout, 0, 2, true, 2, false},
    converted(F::Format_Jpeg, 0),
    // Textures of their own kind, never mapped to memory.
    unusable(F::Format_SamplerExternalOES),
    unusable(F::Format_SamplerRect),
    unusable(F::Format_Invalid),
};
#else
constexpr bool LittleEndian = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;

constexpr Description unconvertible(Format format)
{
    return {format, Reading::Unconvertible, NoLayout, 0, 0, false, 1, false};
}

using F = QVideoFrame;

// Qt 5's video pixel formats. Qt names the 32-bit formats by the pixel as a native 32-bit word
// (ARGB32 is 0xAARRGGBB), ZXing by the bytes in memory; on a little-endian machine the two orders
// are reversed. The 24-bit formats are byte sequences.
const Description pixel_formats[] = {
    // The formats a decoder is asked for, most wanted first.
    lumaPlane(F::Format_YUV420P, 2, true),
    lumaPlane(F::Format_NV12, 1, true),
    lumaPlane(F::Format_YV12, 2, true),
    lumaPlane(F::Format_NV21, 1, true),
    inPlace(F::Format_YUYV, {0, Image::Lum, 2}, true),
    inPlace(F::Format_UYVY, {1, Image::Lum, 2}, true),
    inPlace(F::Format_RGB32, {0, LittleEndian ? Image::BGRX : Image::XRGB, 4}, true),
    inPlace(F::Format_ARGB32, {0, LittleEndian ? Image::BGRX : Image::XRGB, 4}, true),
    inPlace(F::Format_BGR32, {0, LittleEndian ? Image::XRGB : Image::BGRX, 4}, true),
    // The other packed formats ZXing reads.
    inPlace(F::Format_ARGB32_Premultiplied, {0, LittleEndian ? Image::BGRX : Image::XRGB, 4}),
    inPlace(F::Format_BGRA32, {0, LittleEndian ? Image::XRGB : Image::BGRX, 4}),
    inPlace(F::Format_BGRA32_Premultiplied, {0, LittleEndian ? Image::XRGB : Image::BGRX, 4}),
    inPlace(F::Format_ABGR32, {0, LittleEndian ? Image::RGBX : Image::XBGR, 4}),
    inPlace(F::Format_RGB24, {0, Image::RGB, 3}),
    inPlace(F::Format_BGR24, {0, Image::BGR, 3}),
    // A, Y, U, V bytes.
    inPlace(F::Format_AYUV444, {1, Image::Lum, 4}),
    inPlace(F::Format_AYUV444_Premultiplied, {1, Image::Lum, 4}),
    inPlace(F::Format_YUV444, {0, Image::Lum, 3}),
    inPlace(F::Format_Y8, Grey),
    // The high byte of each little-endian sample.
    inPlace(F::Format_Y16, {1, Image::Lum, 2}),
    // The other planar formats: the luminance plane.
    lumaPlane(F::Format_IMC1),
    lumaPlane(F::Format_IMC2),
    lumaPlane(F::Format_IMC3),
    lumaPlane(F::Format_IMC4),
    lumaPlane(F::Format_YUV422P),
    // Qt converts these to grey first.
    converted(F::Format_RGB565, 2),
    converted(F::Format_RGB555, 2),
    converted(F::Format_BGR565, 2),
    converted(F::Format_BGR555, 2),
    converted(F::Format_ARGB8565_Premultiplied, 3),
    converted(F::Format_BGRA5658_Premultiplied, 3),
    converted(F::Format_Jpeg, 0),
    // Qt's conversion has no table for these (or worse, reads beyond its tables).
    unconvertible(F::Format_CameraRaw),
    unconvertible(F::Format_AdobeDng),
    unconvertible(F::Format_User),
    unusable(F::Format_Invalid),
};
#endif
// clang-format on

const Description unlisted = unusable(F::Format_Invalid);

} // namespace

const Description &describe(Format format)
{
    for (const Description &description : pixel_formats) {
        if (description.format == format) {
            return description;
        }
    }
    return unlisted;
}

QList<Format> decoderFormats()
{
    QList<Format> formats;
    for (const Description &description : pixel_formats) {
        if (description.offeredToDecoders) {
            formats.append(description.format);
        }
    }
    return formats;
}

QList<Format> listed()
{
    QList<Format> formats;
    formats.reserve(int(std::size(pixel_formats)));
    for (const Description &description : pixel_formats) {
        formats.append(description.format);
    }
    return formats;
}

} // namespace PixelFormat
} // namespace Zolvar
