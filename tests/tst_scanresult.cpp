// The scan result value and the format flags with their conversions to ZXing's.
#include <format_p.h>
#include <scanresult_p.h>
#include <zxingreader_p.h>

#include <QtTest>

using namespace Zolvar;

// Checks the scan result value type and the mapping between the library's format flags and
// ZXing's. A result's properties are read-only, so the cases build their values with make(), which
// stores content, rectangle and format straight into the private object, and read them back
// through the getters, the comparison and the meta-object. The conversions are compared with plain
// integers wrapped by zxing(), so a mistake in the conversion cannot hide in the expected value.
class TestScanResult : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyResult();
    void equality();
    void content_data();
    void content();
    void sharing();
    void decodedTextAndReader();
    void metaObject();
    void conversions();
};

namespace {

// Fills a default result through its private pointer, so whatever kind of variant is passed
// becomes the content unchecked; content() relies on this for its empty but present values.
ScanResult make(const QVariant &content, const QRect &rect, Format::BarcodeFormat format)
{
    ScanResult result;
    ScanResultPrivate *d = ScanResultPrivate::get(result);
    d->content = content;
    d->boundingRect = rect;
    d->format = format;
    return result;
}

// Builds the expected ZXing set from a raw integer without calling Format::toZXing(), the function
// under test.
ZXing::BarcodeFormats zxing(int value)
{
    return ZXing::BarcodeFormats(ZXing::BarcodeFormat(value));
}

} // namespace

void TestScanResult::emptyResult()
{
    const ScanResult result;
    QVERIFY(!result.hasContent());
    QVERIFY(!result.hasText());
    QVERIFY(!result.hasBinaryData());
    QVERIFY(result.text().isNull());
    QVERIFY(result.binaryData().isEmpty());
    QCOMPARE(result.format(), Format::NoFormat);
    QVERIFY(result.boundingRect().isNull());
}

void TestScanResult::equality()
{
    const QRect rect(1, 2, 30, 40);
    const QString text = QStringLiteral("A");
    QCOMPARE(ScanResult(), ScanResult());
    QCOMPARE(make(text, rect, Format::QRCode), make(text, rect, Format::QRCode));
    // Growing the right edge by one pixel, from a width of 30 to 31, must already make two results
    // differ.
    QVERIFY(!(make(text, rect, Format::QRCode)
              == make(text, rect.adjusted(0, 0, 1, 0), Format::QRCode)));
    QVERIFY(!(make(text, rect, Format::QRCode) == make(text, rect, Format::Aztec)));
    QVERIFY(!(make(text, rect, Format::QRCode) == make(QStringLiteral("B"), rect, Format::QRCode)));
    QVERIFY(!(make(text, rect, Format::QRCode) == ScanResult()));
}

void TestScanResult::content_data()
{
    QTest::addColumn<QVariant>("content");
    QTest::addColumn<bool>("isText");
    QTest::newRow("text") << QVariant(QStringLiteral("text")) << true;
    // Empty but not null: the content is there, so hasContent() and hasText() must still hold.
    QTest::newRow("empty text") << QVariant(QString(QLatin1String(""))) << true;
    // The length is given because the first byte is zero; taken as a C string the array would be
    // empty.
    QTest::newRow("bytes") << QVariant(QByteArray("\x00\xff", 2)) << false;
    QTest::newRow("empty bytes") << QVariant(QByteArray("")) << false;
}

void TestScanResult::content()
{
    QFETCH(QVariant, content);
    QFETCH(bool, isText);
    const ScanResult result = make(content, QRect(), Format::QRCode);
    QVERIFY(result.hasContent());
    QCOMPARE(result.hasText(), isText);
    QCOMPARE(result.hasBinaryData(), !isText);
    QCOMPARE(result.text(), isText ? content.toString() : QString());
    // Null marks binary content, so the "empty text" row needs a string that is empty and yet not
    // null.
    QCOMPARE(result.text().isNull(), !isText);
    QCOMPARE(result.binaryData(), isText ? QByteArray() : content.toByteArray());
    QCOMPARE(result.content(), content);
}

void TestScanResult::sharing()
{
    const ScanResult result = make(QStringLiteral("S"), QRect(0, 0, 5, 5), Format::EAN13);
    const ScanResult copy = result;
    QCOMPARE(copy, result);
    // Comparing the pointers shows that a copy shares the private object instead of duplicating
    // it.
    QCOMPARE(ScanResultPrivate::get(copy), ScanResultPrivate::get(result));
    ScanResult assigned;
    assigned = result;
    QCOMPARE(ScanResultPrivate::get(assigned), ScanResultPrivate::get(result));
}

// The decoded text is the text of text content, the reader's decoding of binary content where it
// made one, else empty; neither it nor the reader takes part in the comparison.
void TestScanResult::decodedTextAndReader()
{
    const ScanResult empty;
    QVERIFY(empty.decodedText().isNull());
    QVERIFY(empty.reader().isNull());

    const ScanResult text = make(QStringLiteral("ZOLVAR"), QRect(1, 2, 3, 4), Format::QRCode);
    QCOMPARE(text.decodedText(), QStringLiteral("ZOLVAR"));

    const QByteArray bytes("\x93\xfa\x00", 3);
    const ScanResult binary = make(bytes, QRect(1, 2, 3, 4), Format::QRCode);
    QVERIFY(binary.decodedText().isEmpty());
    ScanResult decoded = make(bytes, QRect(1, 2, 3, 4), Format::QRCode);
    // The U+0000 is appended separately, since fromUtf8() reads a C string only up to its first
    // zero byte.
    ScanResultPrivate::get(decoded)->decodedText = QString::fromUtf8("\xe6\x97\xa5") + QChar(0);
    ScanResultPrivate::get(decoded)->reader = QStringLiteral("ZXing");
    QCOMPARE(decoded.decodedText(), QString::fromUtf8("\xe6\x97\xa5") + QChar(0));
    QCOMPARE(decoded.binaryData(), bytes);
    QCOMPARE(decoded.reader(), QStringLiteral("ZXing"));
    QVERIFY(decoded == binary);

    // A text result keeps its text, whatever else was stored.
    ScanResultPrivate::get(text)->decodedText = QStringLiteral("other");
    QCOMPARE(text.decodedText(), QStringLiteral("ZOLVAR"));
}

void TestScanResult::metaObject()
{
    const QMetaObject &meta = ScanResult::staticMetaObject;
    // Listed in the order of declaration, which the loop compares by index; index 6 is used again
    // below for the format.
    const char *names[] = {"hasContent",    "content",    "hasText", "text",
                           "hasBinaryData", "binaryData", "format",  "boundingRect"};
    // An exact count, so a new property fails here until it is listed. decodedText() and reader()
    // are plain getters outside this list.
    QCOMPARE(meta.propertyCount(), 8);
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(meta.property(i).name(), names[i]);
        QVERIFY(!meta.property(i).isWritable());
    }
    const QMetaProperty format = meta.property(6);
    QVERIFY(format.isEnumType());
    QCOMPARE(format.enumerator().valueToKey(Format::QRCode), "QRCode");
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    QCOMPARE(QMetaType::fromName("Zolvar::ScanResult").id(), qMetaTypeId<ScanResult>());
#else
    QCOMPARE(QMetaType::type("Zolvar::ScanResult"), qMetaTypeId<ScanResult>());
#endif
    const ScanResult result = make(QStringLiteral("G"), QRect(), Format::Code93);
    QCOMPARE(format.readOnGadget(&result).toInt(), int(Format::Code93));
}

void TestScanResult::conversions()
{
    const QMetaEnum flags = QMetaEnum::fromType<Format::BarcodeFormat>();
    // Walks the enum through its meta-object, so a flag added later is covered without touching
    // this test.
    for (int i = 0; i < flags.keyCount(); ++i) {
        const auto flag = Format::BarcodeFormat(flags.value(i));
        // A flag this build does not read is not handed to ZXing (which may not have it).
        QVERIFY(Format::toZXing(flag)
                == (Format::readableFormats().testFlag(flag) ? zxing(flags.value(i)) : zxing(0)));
        // The way back holds for flags this build does not read too, unlike the way to ZXing
        // above.
        QCOMPARE(Format::toFormat(ZXing::BarcodeFormat(flags.value(i))), flag);
    }
    QVERIFY(Format::toZXing(Format::QRCode | Format::EAN13) == zxing(8704));
    // Bits beyond the flags are not passed on, and no ZXing value beyond them is a flag.
    QVERIFY(Format::toZXing(Format::BarcodeFormats(0x100000 | Format::Aztec)) == zxing(1));
    QCOMPARE(Format::toFormat(ZXing::BarcodeFormat(0x100000)), Format::NoFormat);
    // 8704 is 8192 + 512, two flags at once, and toFormat() answers for a single symbology only.
    QCOMPARE(Format::toFormat(ZXing::BarcodeFormat(8704)), Format::NoFormat);

    // The empty set is what this build reads; a set of none it reads is no format at all.
    QVERIFY(ZXingReader::decodeHints({}).formats() == Format::toZXing(Format::readableFormats()));
#if ZXING_VERSION_MAJOR < 2
    QVERIFY(ZXingReader::decodeHints(Format::RMQRCode | Format::DataBarLimited).formats().empty());
#endif
}

QTEST_MAIN(TestScanResult)

#include "tst_scanresult.moc"
