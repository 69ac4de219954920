// The natural images of a fixed set of inputs, one hash each. Refactoring the encoders or the
// painters must leave every one of these pixels as it is; a deliberate change of a symbol updates
// its row here, with the reason in the commit.
#include "tables.h"
#include "zolvar.h"

#include <QCryptographicHash>
#include <QtTest>

#include <memory>

using namespace Zolvar;

class TestGolden : public QObject
{
    Q_OBJECT

private slots:
    void naturalImages_data();
    void naturalImages();
};

namespace {

struct Colours
{
    const char *name;
    QColor foreground;
    QColor background;
};

// Default colours, the gallery's red on dark blue, and a translucent pair that shows how alpha
// reaches the pixels.
const Colours colour_sets[] = {
    {"default", Qt::black, Qt::white},
    {"red on blue", Qt::red, QColor(0, 0, 139)},
    {"translucent", QColor(0, 128, 0, 128), QColor(255, 255, 0, 64)},
};

struct Input
{
    BarcodeType type;
    const char *name;
    QVariant data;
};

// Hash of the format, the size and every pixel's bytes (row padding left out).
QByteArray imageHash(const QImage &image)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const QByteArray header = QByteArray::number(int(image.format())) + ' '
        + QByteArray::number(image.width()) + 'x' + QByteArray::number(image.height());
    hash.addData(header);
    const int rowBytes = image.width() * image.depth() / 8;
    for (int y = 0; y < image.height(); ++y) {
        hash.addData(QByteArray::fromRawData(reinterpret_cast<const char *>(image.constScanLine(y)),
                                             rowBytes));
    }
    return hash.result().toHex();
}

} // namespace

void TestGolden::naturalImages_data()
{
    QTest::addColumn<uint>("type");
    QTest::addColumn<QVariant>("data");
    QTest::addColumn<int>("colours");
    QTest::addColumn<QByteArray>("hash");

    const QByteArray bytes("\x00\x01\x7f\x80\xfe\xff zolvar", 13);
    const Input inputs[] = {
        {QRCode, "QR text", QStringLiteral("HELLO ZOLVAR 2026")},
        {QRCode, "QR unicode", QStringLiteral("Grüße, 東京")},
        {QRCode, "QR bytes", bytes},
        {DataMatrix, "DataMatrix text", QStringLiteral("HELLO ZOLVAR 2026")},
        {DataMatrix, "DataMatrix long", QString(QStringLiteral("0123456789abcdef")).repeated(8)},
        {DataMatrix, "DataMatrix bytes", bytes},
        {Aztec, "Aztec compact", QStringLiteral("HELLO ABC")},
        {Aztec, "Aztec mixed", QStringLiteral("Mixed Case 123, punctuation! & more\r\n")},
        {Aztec, "Aztec full",
         QString(QStringLiteral("The quick brown fox 0123456789. ")).repeated(6)},
        {Aztec, "Aztec bytes", bytes},
        {Code39, "Code39 text", QStringLiteral("CODE 39-$/+%.")},
        {Code39, "Code39 dropped", QStringLiteral("lower case is dropped")},
        {Code93, "Code93 text", QStringLiteral("Code 93 full ASCII!")},
        {Code93, "Code93 bytes", bytes},
        {Code128, "Code128 set B", QStringLiteral("HELLO ABC")},
        {Code128, "Code128 digits", QStringLiteral("123456789012")},
        {Code128, "Code128 mixed", QStringLiteral("AB1234\tcd\x7f")},
        {Code128, "Code128 bytes", bytes},
        {PDF417, "PDF417 text", QStringLiteral("HELLO ZOLVAR 2026")},
        {PDF417, "PDF417 bytes", bytes},
        {EAN13, "EAN13 twelve", QStringLiteral("400638133393")},
        {EAN13, "EAN13 thirteen", QStringLiteral("4006381333931")},
    };
    // One hash per input and colour set, in the order above. Twelve EAN-13 digits and the same
    // digits with their check digit draw the same symbol.
    // clang-format off
    const char *const hashes[] = {
        "8f4f566b154f3f4a17706900de38b452e779d1ca", // QR text, default
        "9d69e068f2bcdebe9c0cb0513a7d9b27c0c01844", // QR text, red on blue
        "bbdd4fe5ea4b7cec89fb9d18951cfcc1af1a9ba5", // QR text, translucent
        "73b0f170abc6a5ea434c7cc1aa4c509940cf48a9", // QR unicode, default
        "5da83fbe03558e86f47e8b1d6ec915b9e0f9f9fd", // QR unicode, red on blue
        "cfb46eccc504b3b9b8bc02063ac6fcf1829b8e57", // QR unicode, translucent
        "38ef16e32c9f2a00ec75fcfcdbf309d5ca330aef", // QR bytes, default
        "13aef2878482d7c2f9d3eb74071bfa575f7f2047", // QR bytes, red on blue
        "41a10ff9ffd78c9e6839aa4aec99c05fa2b20803", // QR bytes, translucent
        "9690044a650d84b3c928cc8a83d926e8bee55058", // DataMatrix text, default
        "bc141c39b31740e8410cd5b0f5e1ef95257ed7dc", // DataMatrix text, red on blue
        "0c3b6b43aac111e02bcaa7dc3768098e14159d3b", // DataMatrix text, translucent
        "8f13dd181f22f76ff20ff4c5dbddc22fc29a5dba", // DataMatrix long, default
        "fdb48694f024b39049f6f6abb79e7e150ddb7e71", // DataMatrix long, red on blue
        "373c804e8a91f110650c907284b7aa3fb3c1ad1b", // DataMatrix long, translucent
        "e7d8206295b87a3aa0780ef0eaed9f68159f400d", // DataMatrix bytes, default
        "1af23bb4d1bd9d0941a7d330f26338937f7021a3", // DataMatrix bytes, red on blue
        "2207dc42cf0d26a4f7df346cfd6019add2d98cb3", // DataMatrix bytes, translucent
        "a1a678678625f97f6b161e795aef243d072a92d8", // Aztec compact, default
        "12419796520c0f165002903ba3579038a92007cd", // Aztec compact, red on blue
        "8204b4507129958b080a111575dd616e19210f26", // Aztec compact, translucent
        "78b1548ef2bd216987019d91fae6d9b1fb81847c", // Aztec mixed, default
        "16ce8355a7bd106b8ae3c057e2a70bfc266b4e64", // Aztec mixed, red on blue
        "188aacd155825ae44595e80f0ecf443a287baaa6", // Aztec mixed, translucent
        "99707925a8359c615338bfbed4ce2131cded87cd", // Aztec full, default
        "acf582ba3bd1abb26ca0ec8b6b919348699b5daa", // Aztec full, red on blue
        "a871c4c5c4b7cb102b7559a487c84850632a672e", // Aztec full, translucent
        "e1619a33059f8e51416ed51381866af413f0fabe", // Aztec bytes, default
        "f0eb7427c3f324c9936dd58871bee5adccbf1542", // Aztec bytes, red on blue
        "02c55d4cc04916c8a525e26eaedb1e58940b09a7", // Aztec bytes, translucent
        "0a1d7ec824abbd5753be9ab39962edfc5b5b9f91", // Code39 text, default
        "e324f5d1394fe33bd0c1588d325d92f985edf254", // Code39 text, red on blue
        "94da7a6c2fae674f69dbc3e0d4b1c092fe2b71d4", // Code39 text, translucent
        "db5ac72c9c2a5ca249e824496acf8e7318315c41", // Code39 dropped, default
        "15973860bdaf74f1f1e104de9fc4634838562cc1", // Code39 dropped, red on blue
        "b39e0b4406f0f82bbad9f74dd72d48709e8ede72", // Code39 dropped, translucent
        "0e5028fb9a02f84cd2a70592afb3089d057e7f31", // Code93 text, default
        "efc85113a652ca7a4bf7798c0a895f24c9796c70", // Code93 text, red on blue
        "83c0b8ca98e3d71c4e688bbf79158aa0325b0e74", // Code93 text, translucent
        "f0402d1c8a6fcd880b029e2d1499dfb5d9eed895", // Code93 bytes, default
        "b30a63ad944ca7234cadb7298eba38567b0b91f0", // Code93 bytes, red on blue
        "b353f844d1cb5d765c2fe33952a478175a2899a2", // Code93 bytes, translucent
        "6771ab2e5b403f6131517daaee9b62c9dc0dccd9", // Code128 set B, default
        "5fde82f2a74b4c86b819fba35c961e87c4ca2102", // Code128 set B, red on blue
        "be5dfae1a804510876db40694e2413803ef37ed7", // Code128 set B, translucent
        "60ec02804b20663f9723d0636306be2e85be117a", // Code128 digits, default
        "325ddafc8a67fbfe94b035f63629d3807d5ea6ce", // Code128 digits, red on blue
        "0e2502a33c7d437a92149470a2a3050d824a93a8", // Code128 digits, translucent
        "c3ed931a8211d91fc2c7aadea0d96ee542eb1513", // Code128 mixed, default
        "bc27a2d65bbd374fc150ddbe9802accb3d0caff6", // Code128 mixed, red on blue
        "3c449636ba8ac40403c271968d1462ece21db185", // Code128 mixed, translucent
        "5e5cf3a4fcf3c68292679cca0430ad9cb5a45332", // Code128 bytes, default
        "b0ba35d9ec94232a9293a25cea7365919f7d61a1", // Code128 bytes, red on blue
        "235177492cbda35b63fb82f0e69ec78b052686cf", // Code128 bytes, translucent
        "faa329e038eca5b77a9551202a821a460a74a08b", // PDF417 text, default
        "d6d4e4c2cbcf3bae1cacb3b445e95f1cec8692bb", // PDF417 text, red on blue
        "4098c4599ecc16bdcfab7a7a52e899e1e5ce2e3d", // PDF417 text, translucent
        "7a02d91d2fab8ccf88ea8cc96b3d52602d24c5ff", // PDF417 bytes, default
        "00184bfb44362a2facf5d7adf543208f5b68ba8d", // PDF417 bytes, red on blue
        "30107bd954c5c650e2d453dc589a24fed234dea5", // PDF417 bytes, translucent
        "83d279d380ea05a2c2fd880b45bb663c7ba65b30", // EAN13 twelve, default
        "2dc35aba05d7de8f4cfc7200a16e64e3e551763b", // EAN13 twelve, red on blue
        "f48115b077c1535738554dbedd20bb47483d533e", // EAN13 twelve, translucent
        "83d279d380ea05a2c2fd880b45bb663c7ba65b30", // EAN13 thirteen, default
        "2dc35aba05d7de8f4cfc7200a16e64e3e551763b", // EAN13 thirteen, red on blue
        "f48115b077c1535738554dbedd20bb47483d533e", // EAN13 thirteen, translucent
    };
    // clang-format on
    int i = 0;
    for (const Input &input : inputs) {
        for (int c = 0; c < int(std::size(colour_sets)); ++c) {
            QTest::addRow("%s, %s", input.name, colour_sets[c].name)
                << uint(input.type) << input.data << c << QByteArray(hashes[i++]);
        }
    }
    QCOMPARE(i, int(std::size(hashes)));
}

void TestGolden::naturalImages()
{
    QFETCH(uint, type);
    QFETCH(QVariant, data);
    QFETCH(int, colours);
    QFETCH(QByteArray, hash);

    const std::unique_ptr<AbstractBarcode> barcode(createBarcode(BarcodeType(type)));
    QVERIFY(barcode);
    barcode->setForegroundColor(colour_sets[colours].foreground);
    barcode->setBackgroundColor(colour_sets[colours].background);
    TestUtil::setData(*barcode, data);
    // The natural image is what toImage gives at exactly the natural size.
    const QImage image = barcode->toImage(barcode->trueMinimumSize());
    QVERIFY(!image.isNull());
    QCOMPARE(QSizeF(image.size()), barcode->trueMinimumSize());
    QCOMPARE(imageHash(image), hash);
}

QTEST_GUILESS_MAIN(TestGolden)
#include "tst_golden.moc"
