// The symbologies that libzint writes for the library: read back by each reader on the machine
// that reads them (ZXing through scanImage(), zbar through zbarimg), module for module the
// drawing that libzint makes itself of the same data, exact at whole factors, refused in one
// printable line, and named by zolvar -t in any of their spellings.
#include "abstractbarcode_p.h"
#include "barcodeinvariants.h"
#include "encodability.h"
#include "symbologydescriptor_p.h"
#include "tables.h"
#include "testutil.h"
#include "zintengine_p.h"
#include "zolvar.h"
#include "zxingcompat_p.h"

#include <imagescan.h>

#include <QTemporaryDir>
#include <QtTest>

#include <zint.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace Zolvar;

namespace {

// One sample of each libzint symbology: data it takes, as a user gives it.
using Sample = TestUtil::LibzintSample;
const auto &samples = TestUtil::libzintSamples();

// libzint's own drawing of @p data in its symbology @p id: one pixel a module, no quiet zone, no
// text; with @p gs1 an element string with its AIs in brackets.
QImage zintDrawing(int id, const QByteArray &data, bool gs1)
{
    const std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> zint(ZBarcode_Create(),
                                                                        ZBarcode_Delete);
    zint->symbology = id;
    zint->input_mode = gs1 ? (GS1_MODE | GS1PARENS_MODE) : UNICODE_MODE;
    zint->show_hrt = 0;
    zint->output_options |= BARCODE_NO_QUIET_ZONES;
    // libzint draws two pixels a module at scale 1; half of it is one.
    zint->scale = 0.5f;
    if (ZBarcode_Encode_and_Buffer(zint.get(), reinterpret_cast<const unsigned char *>(data.data()),
                                   int(data.size()), 0)
        >= ZINT_ERROR) {
        return QImage();
    }
    QImage image(zint->bitmap_width, zint->bitmap_height, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const unsigned char *rgb =
                zint->bitmap + (std::size_t(y) * std::size_t(image.width()) + std::size_t(x)) * 3;
            image.setPixel(x, y, rgb[0] < 128 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }
    return image;
}

// The zint symbology of @p type, as the library's engine hands it over.
int zintId(BarcodeType type)
{
    struct
    {
        BarcodeType type;
        int id;
    } const ids[] = {
        {MicroQR, BARCODE_MICROQR},
        {RMQR, BARCODE_RMQR},
        {HanXin, BARCODE_HANXIN},
        {GridMatrix, BARCODE_GRIDMATRIX},
        {CodeOne, BARCODE_CODEONE},
        {MicroPDF417, BARCODE_MICROPDF417},
        {Code16K, BARCODE_CODE16K},
        {Code49, BARCODE_CODE49},
        {CodablockF, BARCODE_CODABLOCKF},
        {DataBarStacked, BARCODE_DBAR_STK},
        {DataBarStackedOmni, BARCODE_DBAR_OMNSTK},
        {DataBarExpandedStacked, BARCODE_DBAR_EXPSTK},
        {DataBar, BARCODE_DBAR_OMN},
        {DataBarLimited, BARCODE_DBAR_LTD},
        {DataBarExpanded, BARCODE_DBAR_EXP},
        {Code11, BARCODE_CODE11},
        {MSIPlessey, BARCODE_MSI_PLESSEY},
        {UKPlessey, BARCODE_PLESSEY},
        {Telepen, BARCODE_TELEPEN},
        {TelepenNumeric, BARCODE_TELEPEN_NUM},
        {Pharmacode, BARCODE_PHARMA},
        {Code32, BARCODE_CODE32},
        {PZN, BARCODE_PZN},
        {ChannelCode, BARCODE_CHANNEL},
        {Code25Standard, BARCODE_C25STANDARD},
        {Code25Iata, BARCODE_C25IATA},
        {Code25DataLogic, BARCODE_C25LOGIC},
        {Code25Industrial, BARCODE_C25IND},
        {DPLeitcode, BARCODE_DPLEIT},
        {DPIdentcode, BARCODE_DPIDENT},
        {KoreaPost, BARCODE_KOREAPOST},
        {BC412, BARCODE_BC412},
        {Flattermarken, BARCODE_FLAT},
        {FIM, BARCODE_FIM},
        {IntelligentMail, BARCODE_USPS_IMAIL},
        {RM4SCC, BARCODE_RM4SCC},
        {KIX, BARCODE_KIX},
        {AustraliaPost, BARCODE_AUSPOST},
        {JapanPost, BARCODE_JAPANPOST},
        {POSTNET, BARCODE_POSTNET},
        {PLANET, BARCODE_PLANET},
        {DAFT, BARCODE_DAFT},
#ifdef BARCODE_MAILMARK_4S
        {Mailmark, BARCODE_MAILMARK_4S},
#else
        {Mailmark, BARCODE_MAILMARK},
#endif
        {PharmacodeTwoTrack, BARCODE_PHARMA_TWO},
    };
    for (const auto &entry : ids) {
        if (entry.type == type) {
            return entry.id;
        }
    }
    return 0;
}

std::unique_ptr<AbstractBarcode> barcodeOf(BarcodeType type, const QString &data)
{
    std::unique_ptr<AbstractBarcode> barcode(createBarcode(type));
    if (barcode) {
        barcode->setData(data);
    }
    return barcode;
}

// The natural image without its quiet zone: the symbol's own modules.
QImage withoutQuietZone(const QImage &natural, int quietZone, bool matrix)
{
    return natural.copy(quietZone, matrix ? quietZone : 0, natural.width() - 2 * quietZone,
                        matrix ? natural.height() - 2 * quietZone : natural.height());
}

// The first module where @p ours and @p theirs differ, as "x,y"; empty when they are the same.
QString firstDifference(const QImage &ours, const QImage &theirs)
{
    if (ours.size() != theirs.size()) {
        return QStringLiteral("size %1x%2, libzint's %3x%4")
            .arg(ours.width())
            .arg(ours.height())
            .arg(theirs.width())
            .arg(theirs.height());
    }
    for (int y = 0; y < ours.height(); ++y) {
        for (int x = 0; x < ours.width(); ++x) {
            if ((qGray(ours.pixel(x, y)) < 128) != (qGray(theirs.pixel(x, y)) < 128)) {
                return QStringLiteral("module %1,%2").arg(x).arg(y);
            }
        }
    }
    return QString();
}

QString contentOf(const ScanResult &result)
{
    const QString content =
        result.hasText() ? result.text() : QString::fromLatin1(result.binaryData());
    return QString(content).remove(QLatin1Char('(')).remove(QLatin1Char(')'));
}

} // namespace

class TestZint : public QObject
{
    Q_OBJECT

private slots:
    void everySymbologyHasASample();
    void modulesAreLibzints_data();
    void modulesAreLibzints();
    void exactAtWholeFactors_data();
    void exactAtWholeFactors();
    void zxingReadsBack_data();
    void zxingReadsBack();
    void zbarReadsBack_data();
    void zbarReadsBack();
    void refusals_data();
    void refusals();
    void printableWords_data();
    void printableWords();
    void checkThenOtherData();
    void threadsEncodeApart();
    void toolNames_data();
    void toolNames();
};

// Each type past the library's own has a sample below, and a descriptor of libzint's engine.
void TestZint::everySymbologyHasASample()
{
    int zintTypes = 0;
    for (const BarcodeType type : barcodeTypes()) {
        if (type <= Codabar) {
            continue;
        }
        ++zintTypes;
        bool found = false;
        for (const Sample &sample : samples) {
            found = found || sample.type == type;
        }
        QVERIFY2(found, symbology(type)->name);
        QVERIFY2(zintId(type) != 0, symbology(type)->name);
    }
    QCOMPARE(zintTypes, int(samples.size()));
}

void TestZint::modulesAreLibzints_data()
{
    QTest::addColumn<uint>("type");
    QTest::addColumn<QString>("data");
    for (const Sample &sample : samples) {
        QTest::newRow(symbology(sample.type)->key)
            << uint(sample.type) << QString::fromUtf8(sample.data);
    }
    // More than one size of a few, and data of other kinds.
    QTest::newRow("microqr M4") << uint(MicroQR) << QStringLiteral("MICRO QR M4 1234");
    QTest::newRow("micropdf417 long")
        << uint(MicroPDF417) << QStringLiteral("MicroPDF417 of many rows and columns 0123456789");
    QTest::newRow("codablockf long")
        << uint(CodablockF) << QStringLiteral("Codablock-F with more rows than two, 0123456789");
    QTest::newRow("code16k digits") << uint(Code16K) << QStringLiteral("12345678901234567890");
    QTest::newRow("imail routing")
        << uint(IntelligentMail) << QStringLiteral("01234567094987654321-01234567891");
    QTest::newRow("hanxin digits") << uint(HanXin) << QString(300, QLatin1Char('7'));
}

// The modules of the natural image, quiet zone left out, are libzint's drawing of the same data
// at one pixel a module: its rows, their heights and its binding bars.
void TestZint::modulesAreLibzints()
{
    QFETCH(uint, type);
    QFETCH(QString, data);

    const SymbologyDescriptor *descriptor = symbology(BarcodeType(type));
    QVERIFY(descriptor);
    const auto barcode = barcodeOf(BarcodeType(type), data);
    const EncodeCheck check = checkEncodable(BarcodeType(type), data);
    QVERIFY2(check.isExact(), qPrintable(check.reason()));
    const QImage natural = barcode->toImage(barcode->trueMinimumSize());
    QVERIFY(!natural.isNull());

    const bool gs1 = data.startsWith(QLatin1Char('('));
    const QImage theirs = zintDrawing(zintId(BarcodeType(type)), data.toUtf8(), gs1);
    QVERIFY(!theirs.isNull());
    const bool matrix = descriptor->dimensions == AbstractBarcode::TwoDimensions;
    // The quiet zone: what the natural image has beyond libzint's width, on each side.
    const int quietZone = (natural.width() - theirs.width()) / 2;
    QVERIFY2(quietZone >= 1, qPrintable(QString::number(natural.width())));
    QImage ours = withoutQuietZone(natural, quietZone, matrix);
    QImage expected = theirs;
    if (!matrix) {
        // A linear code's natural image is one row of bars; libzint's are its height.
        QCOMPARE(ours.height(), 1);
        expected = theirs.copy(0, 0, theirs.width(), 1);
        for (int y = 1; y < theirs.height(); ++y) {
            QCOMPARE(theirs.copy(0, y, theirs.width(), 1), expected);
        }
    } else {
        // The quiet zone is light all round.
        for (int y = 0; y < natural.height(); ++y) {
            for (int x = 0; x < natural.width(); ++x) {
                if (x < quietZone || y < quietZone || x >= natural.width() - quietZone
                    || y >= natural.height() - quietZone) {
                    QVERIFY(qGray(natural.pixel(x, y)) > 128);
                }
            }
        }
    }
    const QString difference = firstDifference(ours, expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestZint::exactAtWholeFactors_data()
{
    QTest::addColumn<uint>("type");
    QTest::addColumn<QString>("data");
    for (const Sample &sample : samples) {
        QTest::newRow(symbology(sample.type)->key)
            << uint(sample.type) << QString::fromUtf8(sample.data);
    }
}

// toImage() at factor k is the natural image scaled by k, paint() at those factors the same
// pixels, a colour change draws the same modules: the invariants every symbology keeps.
void TestZint::exactAtWholeFactors()
{
    QFETCH(uint, type);
    QFETCH(QString, data);

    const auto barcode = barcodeOf(BarcodeType(type), data);
    const QSizeF natural = barcode->trueMinimumSize();
    QVERIFY(!natural.isEmpty());
    for (const qreal module : {1.0, 2.0, 3.0}) {
        TestUtil::BarcodeRequest request;
        request.type = type;
        request.text = data;
        request.moduleSize = module;
        request.sizes = {natural, natural * 2, natural * 3 + QSizeF(1, 2), natural * 5,
                         QSizeF(natural.width() * 4, natural.height())};
        const QString violation = TestUtil::barcodeInvariantViolation(request);
        QVERIFY2(violation.isEmpty(), qPrintable(violation));
    }
    const QImage scaled = barcode->toImage(natural * 3);
    const QImage natural1 = barcode->toImage(natural);
    QCOMPARE(scaled.size(), natural1.size() * 3);
    for (int y = 0; y < scaled.height(); ++y) {
        for (int x = 0; x < scaled.width(); ++x) {
            QCOMPARE(scaled.pixel(x, y), natural1.pixel(x / 3, y / 3));
        }
    }
}

void TestZint::zxingReadsBack_data()
{
    QTest::addColumn<uint>("type");
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("content");

    const auto row = [](const char *name, BarcodeType type, const QString &data,
                        Format::BarcodeFormat format, const QString &content) {
        QTest::newRow(name) << uint(type) << data << int(format) << content;
    };
    for (const char *text : {"1", "12345", "MICRO QR", "Micro QR", "0123456789012345678901234"}) {
        row(text, MicroQR, QString::fromLatin1(text), Format::MicroQRCode,
            QString::fromLatin1(text));
    }
    row("Micro QR of Latin-1", MicroQR, QStringLiteral("Größe"), Format::MicroQRCode,
        QStringLiteral("Größe"));
    // ZXing 1.4 gives a DataBar's GTIN alone, 2.x its element string, AI (01) first.
#if ZXING_VERSION_MAJOR >= 2
    const QString ai = QStringLiteral("01");
#else
    const QString ai;
#endif
    row("DataBar", DataBar, QStringLiteral("0200123456789"), Format::DataBar,
        ai + QStringLiteral("02001234567893"));
    row("DataBar with its check digit", DataBar, QStringLiteral("09506000134352"), Format::DataBar,
        ai + QStringLiteral("09506000134352"));
    row("DataBar Stacked", DataBarStacked, QStringLiteral("0200123456789"), Format::DataBar,
        ai + QStringLiteral("02001234567893"));
    row("DataBar Stacked Omnidirectional", DataBarStackedOmni, QStringLiteral("0950600013435"),
        Format::DataBar, ai + QStringLiteral("09506000134352"));
    const QString expanded = QStringLiteral("(01)98898765432106(3202)012345(15)991231");
    row("DataBar Expanded", DataBarExpanded, expanded, Format::DataBarExpanded,
        QStringLiteral("0198898765432106320201234515991231"));
    row("DataBar Expanded, a lot number", DataBarExpanded,
        QStringLiteral("(01)09506000134352(10)ABC123"), Format::DataBarExpanded,
        QStringLiteral("010950600013435210ABC123"));
    row("DataBar Expanded Stacked", DataBarExpandedStacked, expanded, Format::DataBarExpanded,
        QStringLiteral("0198898765432106320201234515991231"));
#if ZXING_VERSION_MAJOR >= 2
    row("rMQR", RMQR, QStringLiteral("HELLO RMQR"), Format::RMQRCode, QStringLiteral("HELLO RMQR"));
    row("DataBar Limited", DataBarLimited, QStringLiteral("0200123456789"), Format::DataBarLimited,
        ai + QStringLiteral("02001234567893"));
#endif
}

// ZXing reads back what the library drew with libzint, at four pixels a module. (ZXing 1.4 reads
// neither rMQR nor DataBar Limited; 2.x rows read them.)
void TestZint::zxingReadsBack()
{
    QFETCH(uint, type);
    QFETCH(QString, data);
    QFETCH(int, format);
    QFETCH(QString, content);

    const auto barcode = barcodeOf(BarcodeType(type), data);
    const QImage image = barcode->toImage(barcode->trueMinimumSize() * 4 + QSizeF(0, 40));
    QVERIFY(!image.isNull());
    const QVector<ScanResult> results = scanImage(image, Format::BarcodeFormat(format));
    QCOMPARE(results.size(), 1);
    QCOMPARE(int(results.first().format()), format);
    QCOMPARE(contentOf(results.first()), content);
}

void TestZint::zbarReadsBack_data()
{
    QTest::addColumn<uint>("type");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("line"); // zbarimg's

    const QString expanded = QStringLiteral("(01)98898765432106(3202)012345(15)991231");
    QTest::newRow("DataBar") << uint(DataBar) << QStringLiteral("0200123456789")
                             << QStringLiteral("DataBar:0102001234567893");
    QTest::newRow("DataBar Stacked") << uint(DataBarStacked) << QStringLiteral("0950600013435")
                                     << QStringLiteral("DataBar:0109506000134352");
    QTest::newRow("DataBar Stacked Omnidirectional")
        << uint(DataBarStackedOmni) << QStringLiteral("0200123456789")
        << QStringLiteral("DataBar:0102001234567893");
    QTest::newRow("DataBar Expanded")
        << uint(DataBarExpanded) << expanded
        << QStringLiteral("DataBar-Exp:0198898765432106320201234515991231");
    QTest::newRow("DataBar Expanded Stacked")
        << uint(DataBarExpandedStacked) << expanded
        << QStringLiteral("DataBar-Exp:0198898765432106320201234515991231");
}

// zbar reads the DataBar family back (it reads no other of libzint's symbologies here: not
// Code 11, DataBar Limited, MicroPDF417 or the postal codes).
void TestZint::zbarReadsBack()
{
    QFETCH(uint, type);
    QFETCH(QString, data);
    QFETCH(QString, line);

    const QString zbar = TestUtil::zbarimg();
    if (zbar.isEmpty()) {
        QSKIP(TestUtil::ZbarimgMissing);
    }
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const auto barcode = barcodeOf(BarcodeType(type), data);
    const QImage image = barcode->toImage(barcode->trueMinimumSize() * 3 + QSizeF(0, 60));
    const TestUtil::ProgramRun run =
        TestUtil::zbarOnPaper(zbar, image, directory.filePath(QStringLiteral("code.png")));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QString::fromUtf8(run.output).trimmed(), line);
}

void TestZint::refusals_data()
{
    QTest::addColumn<uint>("type");
    QTest::addColumn<QVariant>("data");
    QTest::addColumn<int>("problem");
    QTest::addColumn<QString>("reasonStart");

    const auto row = [](const char *name, BarcodeType type, const QVariant &data,
                        EncodeCheck::Problem problem, const char *start) {
        QTest::newRow(name) << uint(type) << data << int(problem) << QString::fromUtf8(start);
    };
    row("PZN letters", PZN, QStringLiteral("12a"), EncodeCheck::Unencodable,
        "PZN cannot encode the data (libzint: ");
    row("Pharmacode below 3", Pharmacode, QStringLiteral("2"), EncodeCheck::Unencodable,
        "Pharmacode cannot encode the data (libzint: ");
    row("FIM of another letter", FIM, QStringLiteral("Z"), EncodeCheck::Unencodable,
        "Facing Identification Mark cannot encode the data (libzint: ");
    row("POSTNET letters", POSTNET, QStringLiteral("12a45"), EncodeCheck::Unencodable,
        "POSTNET cannot encode the data (libzint: ");
    row("Telepen beyond ASCII", Telepen, QStringLiteral("é"), EncodeCheck::Unencodable,
        "Telepen cannot encode the data (libzint: ");
    // Within the bound, beyond what the symbol holds: libzint's refusal for its length.
    row("Micro QR of 22 letters", MicroQR, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUV"),
        EncodeCheck::Unencodable, "the data is too long for Micro QR Code (libzint: ");
    // Beyond the bound: never handed to libzint.
    row("Micro QR of 36 digits", MicroQR, QString(36, QLatin1Char('1')), EncodeCheck::TooLong,
        "the data is too long for Micro QR Code: 36 bytes of UTF-8, and it holds at most 35");
    row("DataBar of 15 digits", DataBar, QByteArray("123456789012345"), EncodeCheck::TooLong,
        "the data is too long for GS1 DataBar: 15 bytes, and it holds at most 14");
    row("Han Xin of a megabyte", HanXin, QByteArray(1 << 20, '1'), EncodeCheck::TooLong,
        "the data is too long for Han Xin Code: 1048576 bytes");
    // The library's own words on an element string come first.
    row("DataBar Expanded without AIs", DataBarExpanded, QStringLiteral("0123"),
        EncodeCheck::Unencodable, "");
    row("DataBar Expanded wrong check digit", DataBarExpanded, QStringLiteral("(01)09506000134353"),
        EncodeCheck::Unencodable, "AI (01)");
    row("nothing", Code11, QString(), EncodeCheck::NoData, "there is no data to encode");
}

// Refused data draws nothing, and checkEncodable() says why in one printable line.
void TestZint::refusals()
{
    QFETCH(uint, type);
    QFETCH(QVariant, data);
    QFETCH(int, problem);
    QFETCH(QString, reasonStart);

    const EncodeCheck check = checkEncodable(BarcodeType(type), data);
    QCOMPARE(int(check.problem()), problem);
    QVERIFY(!check.isEncodable());
    const QString reason = check.reason();
    QVERIFY2(reason.startsWith(reasonStart), qPrintable(reason));
    QVERIFY(!reason.isEmpty());
    for (const QChar c : reason) {
        QVERIFY2(c.isPrint(), qPrintable(reason));
    }
    std::unique_ptr<AbstractBarcode> barcode(createBarcode(BarcodeType(type)));
    if (data.userType() == QMetaType::QByteArray) {
        barcode->setData(data.toByteArray());
    } else {
        barcode->setData(data.toString());
    }
    QVERIFY(barcode->toImage(QSizeF(4000, 4000)).isNull());
    QCOMPARE(barcode->trueMinimumSize(), QSizeF(0, 0));
}

void TestZint::printableWords_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("plain") << QByteArray("Error 775: Input too long")
                           << QStringLiteral("Error 775: Input too long");
    QTest::newRow("control characters")
        << QByteArray("a\nb\x1b[31mc\x7f") << QStringLiteral("a\\x0ab\\x1b[31mc\\x7f");
    QTest::newRow("beyond ASCII") << QByteArray("\xc3\xa9") << QStringLiteral("\\xc3\\xa9");
    QTest::newRow("ends at NUL") << QByteArray("ab\0cd", 5) << QStringLiteral("ab");
}

// libzint's words are untrusted: shown as printable ASCII, and never read past their buffer.
void TestZint::printableWords()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, shown);

    QCOMPARE(ZintEngine::printable(text.constData(), std::size_t(text.size())), shown);
    // A buffer without a NUL ends at its size.
    const char unterminated[] = {'a', 'b', 'c'};
    QCOMPARE(ZintEngine::printable(unterminated, 2), QStringLiteral("ab"));
}

// Whether @p a and @p b have the same modules.
bool sameModules(const Symbol &a, const Symbol &b)
{
    if (a.isNull() || a.width() != b.width() || a.height() != b.height()) {
        return false;
    }
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.isDark(x, y) != b.isDark(x, y)) {
                return false;
            }
        }
    }
    return true;
}

// The symbol that a check made is handed on to the encoder of the same data only: an encoder
// that runs after a check of other data (as paintImage() does, with no check of its own)
// encodes its own.
void TestZint::checkThenOtherData()
{
    const QString first = QStringLiteral("11111");
    const QString second = QStringLiteral("22222");
    const auto reference = barcodeOf(MicroQR, second);
    QVERIFY(checkEncodable(MicroQR, second).isExact());
    const Symbol expected = AbstractBarcodePrivate::get(reference.get())->encode();
    QVERIFY(!expected.isNull());

    const auto barcode = barcodeOf(MicroQR, second);
    QVERIFY(checkEncodable(MicroQR, first).isExact());
    QVERIFY(sameModules(AbstractBarcodePrivate::get(barcode.get())->encode(), expected));
    // The same characters as bytes are other data.
    QVERIFY(checkEncodable(MicroQR, QByteArray("22222")).isExact());
    QVERIFY(sameModules(AbstractBarcodePrivate::get(barcode.get())->encode(), expected));
    // Of another symbology.
    QVERIFY(checkEncodable(RMQR, second).isExact());
    QVERIFY(sameModules(AbstractBarcodePrivate::get(barcode.get())->encode(), expected));
    // And the symbol a check made is taken once: the next encoder encodes again.
    QVERIFY(checkEncodable(MicroQR, second).isExact());
    QVERIFY(sameModules(AbstractBarcodePrivate::get(barcode.get())->encode(), expected));
    QVERIFY(sameModules(AbstractBarcodePrivate::get(barcode.get())->encode(), expected));
    QVERIFY(!sameModules(AbstractBarcodePrivate::get(barcodeOf(MicroQR, first).get())->encode(),
                         expected));
}

// Barcodes of libzint's symbologies drawn on several threads at once: each thread's images are
// those drawn on one.
void TestZint::threadsEncodeApart()
{
    std::vector<QImage> expected;
    for (const Sample &sample : samples) {
        expected.push_back(
            barcodeOf(sample.type, QString::fromUtf8(sample.data))->toImage(QSizeF(2000, 2000)));
    }
    std::atomic<int> wrong {0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&expected, &wrong, t] {
            for (int round = 0; round < 3; ++round) {
                for (std::size_t i = 0; i < expected.size(); ++i) {
                    const Sample &sample = samples[(i + std::size_t(t) * 7) % expected.size()];
                    const std::size_t k = std::size_t(&sample - samples.data());
                    const QImage image = barcodeOf(sample.type, QString::fromUtf8(sample.data))
                                             ->toImage(QSizeF(2000, 2000));
                    if (image != expected[k]) {
                        ++wrong;
                    }
                }
            }
        });
    }
    for (std::thread &thread : threads) {
        thread.join();
    }
    QCOMPARE(wrong.load(), 0);
}

void TestZint::toolNames_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("errors"); // the start of standard error

    const auto row = [](const char *name, const char *arguments, int exitCode, const char *errors) {
        QTest::newRow(name) << QString::fromUtf8(arguments).split(QLatin1Char(' ')) << exitCode
                            << QString::fromUtf8(errors);
    };
    row("key", "-t microqr 12345", 0, "");
    row("key in upper case", "-t MICROQR 12345", 0, "");
    row("zint's name", "-t DBAR_EXP (01)09506000134352(10)ABC123", 0, "");
    row("zint's name in lower case", "-t dbar_omn 0200123456789", 0, "");
    row("zint's name with its prefix", "-t Barcode_RM4SCC SN34RD1A", 0, "");
    row("zint's old name", "-t RSS_EXPSTACK (01)09506000134352", 0, "");
    row("an alias", "-t gs1-databar 0200123456789", 0, "");
    row("an alias in mixed case", "-t Code-16K hello", 0, "");
    row("postal", "--type kix 2500GG30250", 0, "");
    row("misspelt", "-t micrqr 12345", 2,
        "zolvar: unknown type 'micrqr'; did you mean microqr? --list-types names them all\n");
    row("another spelling of zint's name", "-t DBAR-EXP x", 2,
        "zolvar: unknown type 'DBAR-EXP'; did you mean databarexp? --list-types names them "
        "all\n");
    row("the key it begins", "-t codablo x", 2,
        "zolvar: unknown type 'codablo'; did you mean codablockf? --list-types names them "
        "all\n");
    row("nothing near", "-t xyzzy x", 2,
        "zolvar: unknown type 'xyzzy'; --list-types names them all\n");
    row("refused by libzint", "-t pzn 12a", 1, "zolvar: PZN cannot encode the data (libzint: ");
    row("too long", "-t databar 1234567890123456", 1,
        "zolvar: the data is too long for GS1 DataBar: 16 bytes of UTF-8, and it holds at most "
        "14; shorten it, or choose a type that holds more\n");
}

// zolvar takes every spelling of a libzint type, names the one a wrong name likely means, and
// gives libzint's refusal in one line, leaving no file.
void TestZint::toolNames()
{
#ifdef ZOLVAR_TOOL
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, errors);

    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString output = directory.filePath(QStringLiteral("out.png"));
    const TestUtil::ProgramRun run = TestUtil::runProgram(
        QStringLiteral(ZOLVAR_TOOL), QStringList {QStringLiteral("-o"), output} + arguments);
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    const QString stderrText = QString::fromUtf8(run.errors);
    QVERIFY2(errors.isEmpty() ? stderrText.isEmpty() : stderrText.startsWith(errors),
             qPrintable(stderrText));
    QCOMPARE(stderrText.count(QLatin1Char('\n')), errors.isEmpty() ? 0 : 1);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY(run.output.isEmpty());
    QCOMPARE(QFile::exists(output), exitCode == 0);
    if (exitCode == 0) {
        QVERIFY(!QImage(output).isNull());
    }
#else
    QSKIP("built without the tools (ZOLVAR_BUILD_TOOLS=OFF)");
#endif
}

QTEST_MAIN(TestZint)
#include "tst_zint.moc"
