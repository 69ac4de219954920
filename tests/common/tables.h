#ifndef ZOLVAR_TEST_TABLES_H
#define ZOLVAR_TEST_TABLES_H

#include <abstractbarcode.h>
#include <zolvar.h>

#include <QByteArray>
#include <QColor>
#include <QVariant>
#include <QtTest>

#include <vector>

#include <ZXing/BarcodeFormat.h>

namespace TestUtil {

struct ColourPair
{
    const char *name;
    QColor foreground;
    QColor background;
    // The pixel values of a symbology that paints opaquely: the colours with alpha dropped.
    QRgb opaqueForeground;
    QRgb opaqueBackground;
};

/** The colour pairs every symbology's colour test runs through. */
inline const std::vector<ColourPair> &colourPairs()
{
    // clang-format off
    static const std::vector<ColourPair> pairs = {
        {"black on white", Qt::black, Qt::white, 0xFF000000, 0xFFFFFFFF},
        {"red on dark blue", Qt::red, Qt::darkBlue, 0xFFFF0000, 0xFF000080},
        {"white on black", Qt::white, Qt::black, 0xFFFFFFFF, 0xFF000000},
        {"red on transparent", Qt::red, Qt::transparent, 0xFFFF0000, 0xFF000000},
        {"yellow on transparent", Qt::yellow, Qt::transparent, 0xFFFFFF00, 0xFF000000},
        {"white on transparent", Qt::white, Qt::transparent, 0xFFFFFFFF, 0xFF000000},
        {"transparent background", QColor(0, 0, 0), QColor(255, 255, 255, 0), 0xFF000000, 0xFFFFFFFF},
        {"translucent foreground", QColor(0x10, 0x80, 0x20, 0x30), Qt::white, 0xFF108020, 0xFFFFFFFF},
        {"translucent both", QColor(10, 20, 30, 128), QColor(200, 150, 100, 64), 0xFF0A141E, 0xFFC89664},
        {"translucent", QColor(10, 200, 30, 128), QColor(250, 240, 230, 17), 0xFF0AC81E, 0xFFFAF0E6},
        {"nearly clear", QColor(0x12, 0x34, 0x56, 0x40), QColor(0xAB, 0xCD, 0xEF, 0x01), 0xFF123456, 0xFFABCDEF},
        {"black on translucent white", Qt::black, QColor(255, 255, 255, 254), 0xFF000000, 0xFFFFFFFF},
    };
    // clang-format on
    return pairs;
}

struct SymbologySample
{
    const char *name; // as the command line names the type
    Zolvar::BarcodeType type;
    ZXing::BarcodeFormat format;
    const char *data;
    const char *decoded; // what the reader returns, check digits included
};

/** One readable text for every symbology, for tests that go through all of them. */
inline const std::vector<SymbologySample> &symbologySamples()
{
    static const std::vector<SymbologySample> samples = {
        {"qrcode", Zolvar::QRCode, ZXing::BarcodeFormat::QRCode, "https://example.org/zolvar",
         "https://example.org/zolvar"},
        {"datamatrix", Zolvar::DataMatrix, ZXing::BarcodeFormat::DataMatrix, "Zolvar 2026",
         "Zolvar 2026"},
        {"aztec", Zolvar::Aztec, ZXing::BarcodeFormat::Aztec, "AZTEC WRITER 7", "AZTEC WRITER 7"},
        {"code39", Zolvar::Code39, ZXing::BarcodeFormat::Code39, "ZOLVAR-39", "ZOLVAR-39"},
        {"code93", Zolvar::Code93, ZXing::BarcodeFormat::Code93, "Zolvar 93", "Zolvar 93"},
        {"code128", Zolvar::Code128, ZXing::BarcodeFormat::Code128, "Zolvar 128", "Zolvar 128"},
        {"pdf417", Zolvar::PDF417, ZXing::BarcodeFormat::PDF417, "Zolvar PDF417", "Zolvar PDF417"},
        {"ean13", Zolvar::EAN13, ZXing::BarcodeFormat::EAN13, "400638133393", "4006381333931"},
        {"ean8", Zolvar::EAN8, ZXing::BarcodeFormat::EAN8, "9638507", "96385074"},
        {"upca", Zolvar::UPCA, ZXing::BarcodeFormat::UPCA, "03600029145", "036000291452"},
        {"upce", Zolvar::UPCE, ZXing::BarcodeFormat::UPCE, "0123456", "01234565"},
        {"itf", Zolvar::ITF, ZXing::BarcodeFormat::ITF, "12345678", "12345678"},
        {"itf14", Zolvar::ITF14, ZXing::BarcodeFormat::ITF, "1540014128876", "15400141288763"},
        // ZXing leaves out the start and stop, A as both when the data has none.
        {"codabar", Zolvar::Codabar, ZXing::BarcodeFormat::Codabar, "40156", "40156"},
    };
    return samples;
}

struct LibzintSample
{
    Zolvar::BarcodeType type;
    const char *data; // UTF-8
};

/** Data that every symbology written through libzint takes, one each. */
inline const std::vector<LibzintSample> &libzintSamples()
{
    using namespace Zolvar;
    // clang-format off
    static const std::vector<LibzintSample> samples = {
        {MicroQR, "12345"},              {RMQR, "HELLO RMQR"},
        {HanXin, "Han Xin \u6c49\u4fe1\u7801"}, {GridMatrix, "Grid \u7f51\u683c"},
        {CodeOne, "Code One 1"},         {MicroPDF417, "MicroPDF417"},
        {Code16K, "Code 16K"},           {Code49, "CODE 49"},
        {CodablockF, "Codablock-F rows"}, {DataBarStacked, "0200123456789"},
        {DataBarStackedOmni, "0200123456789"},
        {DataBarExpandedStacked, "(01)98898765432106(3202)012345(15)991231"},
        {DataBar, "0200123456789"},      {DataBarLimited, "0200123456789"},
        {DataBarExpanded, "(01)98898765432106(3202)012345(15)991231"},
        {Code11, "123-45"},              {MSIPlessey, "1234567"},
        {UKPlessey, "12AB"},             {Telepen, "Telepen!"},
        {TelepenNumeric, "123456"},      {Pharmacode, "1234"},
        {Code32, "12345678"},            {PZN, "1234562"},
        {ChannelCode, "1234"},           {Code25Standard, "1234567"},
        {Code25Iata, "1234567"},         {Code25DataLogic, "1234567"},
        {Code25Industrial, "1234567"},   {DPLeitcode, "1234567890123"},
        {DPIdentcode, "12345678901"},    {KoreaPost, "123456"},
        {BC412, "AQ45670"},              {Flattermarken, "1304056"},
        {FIM, "A"},                      {IntelligentMail, "01234567094987654321"},
        {RM4SCC, "SN34RD1A"},            {KIX, "2500GG30250"},
        {AustraliaPost, "96184209"},     {JapanPost, "15400233-16-4-205"},
        {POSTNET, "12345"},              {PLANET, "12345678901"},
        {DAFT, "DAFTFDATATFDTFAD"},      {Mailmark, "11210012341234567AB19XY1A"},
        {PharmacodeTwoTrack, "1234"},
    };
    // clang-format on
    return samples;
}

/** Sets @p data as text or bytes, whichever the variant holds; any other variant sets nothing. */
inline void setData(Zolvar::AbstractBarcode &barcode, const QVariant &data)
{
    switch (data.userType()) {
    case QMetaType::QString:
        barcode.setData(data.toString());
        break;
    case QMetaType::QByteArray:
        barcode.setData(data.toByteArray());
        break;
    default:
        break;
    }
}

/** Three letters, a NUL and the bytes 0x01-0x09, three letters: 16 bytes. */
inline QByteArray controlBytes()
{
    QByteArray bytes("abc");
    for (char c = 0; c <= 9; ++c) {
        bytes += c;
    }
    bytes += "xyz";
    return bytes;
}

/** A text of @p length characters: @p words over and over. */
inline QString repeatedText(const char *words, int length)
{
    const QString pattern = QLatin1String(words);
    QString text;
    while (text.size() < length) {
        text += pattern;
    }
    return text.left(length);
}

/** @p length bytes of every value, in an order that no encoder can compact. */
inline QByteArray scrambledBytes(int length)
{
    QByteArray bytes;
    quint32 state = 0x2545F491u;
    for (int i = 0; i < length; ++i) {
        state = state * 1664525u + 1013904223u;
        bytes.append(char(state >> 24));
    }
    return bytes;
}

} // namespace TestUtil

#endif
