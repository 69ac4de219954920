#include "format_p.h"

#include "zxingcompat_p.h"

#include <QLatin1String>

#include <initializer_list>

namespace Zolvar {
namespace Format {

namespace {

// The ZXing version that first reads a symbology, as major * 100 + minor.
constexpr int zxingVersion(int major, int minor)
{
    return major * 100 + minor;
}
constexpr int LinkedZXing = zxingVersion(ZXING_VERSION_MAJOR, ZXING_VERSION_MINOR);

// A flag: its name, as printed and as --formats takes it (the enumerator's own); the writer's
// types (zolvar --type) whose symbols it reads; the first ZXing that reads it. The project
// builds with ZXing 1.4 at least, which reads the first seventeen; the last three are known from
// ZXing 2.3 (an earlier 2.x may have some of them, but is not trusted with them untried).
struct Symbology
{
    BarcodeFormat flag;
    const char *name;
    std::initializer_list<const char *> writerTypes;
    int readSince;
};

// clang-format off
const Symbology symbologies[] = {
    {Aztec,           "Aztec",           {"aztec"},              zxingVersion(1, 4)},
    {Codabar,         "Codabar",         {"codabar"},            zxingVersion(1, 4)},
    {Code39,          "Code39",          {"code39"},             zxingVersion(1, 4)},
    {Code93,          "Code93",          {"code93"},             zxingVersion(1, 4)},
    {Code128,         "Code128",         {"code128", "gs1-128"}, zxingVersion(1, 4)},
    {DataBar,         "DataBar",         {},                     zxingVersion(1, 4)},
    {DataBarExpanded, "DataBarExpanded", {},                     zxingVersion(1, 4)},
    {DataMatrix,      "DataMatrix",      {"datamatrix"},         zxingVersion(1, 4)},
    {EAN8,            "EAN8",            {"ean8"},               zxingVersion(1, 4)},
    {EAN13,           "EAN13",           {"ean13"},              zxingVersion(1, 4)},
    {ITF,             "ITF",             {"itf", "itf14"},       zxingVersion(1, 4)},
    {MaxiCode,        "MaxiCode",        {},                     zxingVersion(1, 4)},
    {PDF417,          "PDF417",          {"pdf417"},             zxingVersion(1, 4)},
    {QRCode,          "QRCode",          {"qrcode"},             zxingVersion(1, 4)},
    {UPCA,            "UPCA",            {"upca"},               zxingVersion(1, 4)},
    {UPCE,            "UPCE",            {"upce"},               zxingVersion(1, 4)},
    {MicroQRCode,     "MicroQRCode",     {},                     zxingVersion(1, 4)},
    {RMQRCode,        "RMQRCode",        {},                     zxingVersion(2, 3)},
    {DXFilmEdge,      "DXFilmEdge",      {},                     zxingVersion(2, 3)},
    {DataBarLimited,  "DataBarLimited",  {},                     zxingVersion(2, 3)},
};
// clang-format on

// The values are ZXing's (the enumeration's comment); each generation's header is the proof.
#define ZOLVAR_SAME_AS_ZXING(flag)                                                                 \
    static_assert(int(flag) == int(ZXing::BarcodeFormat::flag), #flag " is ZXing's value")
ZOLVAR_SAME_AS_ZXING(Aztec);
ZOLVAR_SAME_AS_ZXING(Codabar);
ZOLVAR_SAME_AS_ZXING(Code39);
ZOLVAR_SAME_AS_ZXING(Code93);
ZOLVAR_SAME_AS_ZXING(Code128);
ZOLVAR_SAME_AS_ZXING(DataBar);
ZOLVAR_SAME_AS_ZXING(DataBarExpanded);
ZOLVAR_SAME_AS_ZXING(DataMatrix);
ZOLVAR_SAME_AS_ZXING(EAN8);
ZOLVAR_SAME_AS_ZXING(EAN13);
ZOLVAR_SAME_AS_ZXING(ITF);
ZOLVAR_SAME_AS_ZXING(MaxiCode);
ZOLVAR_SAME_AS_ZXING(PDF417);
ZOLVAR_SAME_AS_ZXING(QRCode);
ZOLVAR_SAME_AS_ZXING(UPCA);
ZOLVAR_SAME_AS_ZXING(UPCE);
ZOLVAR_SAME_AS_ZXING(MicroQRCode);
#if ZXING_VERSION_MAJOR > 2 || (ZXING_VERSION_MAJOR == 2 && ZXING_VERSION_MINOR >= 3)
ZOLVAR_SAME_AS_ZXING(RMQRCode);
ZOLVAR_SAME_AS_ZXING(DXFilmEdge);
ZOLVAR_SAME_AS_ZXING(DataBarLimited);
#endif
#undef ZOLVAR_SAME_AS_ZXING

// The union of the flags that @p keep selects.
template<typename Keep>
BarcodeFormats flagsWhere(Keep keep)
{
    BarcodeFormats formats;
    for (const Symbology &symbology : symbologies) {
        if (keep(symbology)) {
            formats |= symbology.flag;
        }
    }
    return formats;
}

const Symbology *find(BarcodeFormat format)
{
    for (const Symbology &symbology : symbologies) {
        if (symbology.flag == format) {
            return &symbology;
        }
    }
    return nullptr;
}

} // namespace

BarcodeFormats allFormats()
{
    static const BarcodeFormats all = flagsWhere([](const Symbology &) { return true; });
    return all;
}

BarcodeFormats readableFormats()
{
    static const BarcodeFormats readable =
        flagsWhere([](const Symbology &symbology) { return symbology.readSince <= LinkedZXing; });
    return readable;
}

QString formatName(BarcodeFormat format)
{
    if (format == NoFormat) {
        return QStringLiteral("NoFormat");
    }
    const Symbology *symbology = find(format);
    return symbology ? QLatin1String(symbology->name) : QString();
}

QStringList formatNames(BarcodeFormat format)
{
    QStringList names;
    if (const Symbology *symbology = find(format)) {
        names.append(QLatin1String(symbology->name));
        for (const char *type : symbology->writerTypes) {
            names.append(QLatin1String(type));
        }
    }
    return names;
}

BarcodeFormat formatFromName(const QString &name)
{
    for (const Symbology &symbology : symbologies) {
        if (name.compare(QLatin1String(symbology.name), Qt::CaseInsensitive) == 0) {
            return symbology.flag;
        }
        for (const char *type : symbology.writerTypes) {
            if (name.compare(QLatin1String(type), Qt::CaseInsensitive) == 0) {
                return symbology.flag;
            }
        }
    }
    return NoFormat;
}

ZXing::BarcodeFormats toZXing(BarcodeFormats formats)
{
    return ZXing::BarcodeFormats(ZXing::BarcodeFormat(int(formats & readableFormats())));
}

BarcodeFormat toFormat(ZXing::BarcodeFormat format)
{
    const int value = int(format);
    // A single flag of the table, one bit; a symbology without a flag has none.
    if (value <= 0 || (value & (value - 1)) != 0 || !(int(allFormats()) & value)) {
        return NoFormat;
    }
    return BarcodeFormat(value);
}

} // namespace Format
} // namespace Zolvar
