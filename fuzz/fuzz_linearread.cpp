// The reads of linear codes on pictures of GS1 DataBar labels (drawn by zint) and of the
// library's own linear codes, placed, turned, sheared, scaled, blurred and made noisy as the input
// says: ZXing 1.4, as Debian builds it (with assertions), ends the process when its row loop meets
// a code it has read on several rows a second time, so a finding here is any input that ends it.
// The input:
//   byte 0        the symbology (DataBar, stacked, stacked omnidirectional, expanded, expanded
//                 stacked, Code 128, EAN-13, Code 39) and the number of labels (1 to 4)
//   byte 1        module size in pixels (1 to 4), blur, noise
//   byte 2        the reads: every code, first only, DataBar formats only, second reader, and
//                 the video worker's read of one code
//   then 6 bytes a label: x, y, turn (in 2-degree steps), shear, scale across, scale along
//   the rest      digits of the data (DataBar and EAN take the first 13 and 12)
// Checked: every read returns, with results that hold content.
#include "zintsymbol.h"
#include "zxingreader_p.h"

#include <imagescan.h>
#include <zolvar.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTransform>

#include <zint.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>

using namespace Zolvar;

namespace {

struct Kind
{
    int zintType; // 0: the library's own encoder
    BarcodeType type;
    Format::BarcodeFormat format;
    int digits; // data digits it takes; 0: GS1 data with AIs
};

// clang-format off
const Kind kinds[] = {
    {BARCODE_DBAR_OMN,    BarcodeType::Null,    Format::DataBar,         13},
    {BARCODE_DBAR_STK,    BarcodeType::Null,    Format::DataBar,         13},
    {BARCODE_DBAR_OMNSTK, BarcodeType::Null,    Format::DataBar,         13},
    {BARCODE_DBAR_EXP,    BarcodeType::Null,    Format::DataBarExpanded, 0},
    {BARCODE_DBAR_EXPSTK, BarcodeType::Null,    Format::DataBarExpanded, 0},
    {0,                   BarcodeType::Code128, Format::Code128,         10},
    {0,                   BarcodeType::EAN13,   Format::EAN13,           12},
    {0,                   BarcodeType::Code39,  Format::Code39,          8},
};
// clang-format on

QImage zintSymbol(const Kind &kind, const QByteArray &data, int scale)
{
    TestUtil::ZintOptions options;
    options.gs1 = !kind.digits;
    if (kind.zintType == BARCODE_DBAR_EXPSTK) {
        options.option2 = 2;
    }
    return TestUtil::zintSymbol(kind.zintType, data, scale, options);
}

QImage symbolOf(const Kind &kind, const QByteArray &digits, int scale)
{
    if (kind.zintType) {
        if (kind.digits) {
            return zintSymbol(kind, digits.left(kind.digits), scale);
        }
        // A GTIN of 14 digits with its check digit (weights 3, 1, 3, ... from the left).
        int sum = 0;
        for (int i = 0; i < 13; ++i) {
            sum += (digits.at(i) - '0') * (i % 2 ? 1 : 3);
        }
        const QByteArray gtin = digits.left(13) + char('0' + (10 - sum % 10) % 10);
        return zintSymbol(kind, "[01]" + gtin + "[3202]012345[15]991231", scale);
    }
    std::unique_ptr<AbstractBarcode> barcode(createBarcode(kind.type));
    barcode->setData(QString::fromLatin1(digits.left(kind.digits)));
    const QSizeF natural = barcode->trueMinimumSize();
    return natural.isEmpty() ? QImage()
                             : barcode->toImage(QSize(int(natural.width()) * scale,
                                                      std::max(40, int(natural.height()))));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_linearread";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *app = [] {
        // Pictures only: no display, also when run by hand.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    if (size < 3) {
        return 0;
    }
    const Kind &kind = kinds[data[0] % std::size(kinds)];
    const int labels = 1 + (data[0] >> 4) % 4;
    const int scale = 1 + data[1] % 4;
    const int blur = (data[1] >> 2) % 4;
    const int noise = (data[1] >> 4) * 3;
    const std::uint8_t reads = data[2];
    size_t at = 3;
    QByteArray digits;
    for (size_t i = 3 + size_t(labels) * 6; i < size && digits.size() < 13; ++i) {
        digits.append(char('0' + data[i] % 10));
    }
    while (digits.size() < 13) {
        digits.append('0' + char(digits.size() % 10));
    }
    const QImage symbol = symbolOf(kind, digits, scale);
    if (symbol.isNull()) {
        return 0;
    }
    QImage picture(640, 480, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (int label = 0; label < labels && at + 6 <= size; ++label, at += 6) {
            QTransform transform;
            transform.translate(data[at] * 640 / 256, data[at + 1] * 480 / 256);
            transform.rotate(data[at + 2] * 2);
            transform.shear((int(data[at + 3]) - 128) / 256.0, 0);
            transform.scale(0.5 + data[at + 5] / 128.0, 0.5 + data[at + 4] / 128.0);
            painter.setTransform(transform);
            painter.drawImage(QPointF(-symbol.width() / 2.0, -symbol.height() / 2.0), symbol);
        }
    }
    for (int pass = 0; pass < blur; ++pass) {
        picture = picture
                      .scaled(picture.width() / 2, picture.height() / 2, Qt::IgnoreAspectRatio,
                              Qt::SmoothTransformation)
                      .scaled(picture.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (noise) {
        std::minstd_rand random(size);
        std::normal_distribution<double> grain(0, noise);
        for (int y = 0; y < picture.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x) {
                const int grey = std::clamp(qGray(line[x]) + int(grain(random)), 0, 255);
                line[x] = qRgb(grey, grey, grey);
            }
        }
    }

    ImageScanOptions options;
    if (reads & 1) {
        options |= ImageScanOption::FirstOnly;
    }
    if (reads & 2) {
        options |= ImageScanOption::SecondReader;
    }
    const Format::BarcodeFormats formats =
        (reads & 4) ? Format::DataBar | Format::DataBarExpanded : Format::BarcodeFormats();
    for (const ScanResult &result : scanImage(picture, formats, options)) {
        // Another symbology may be read from a label's parts (a DataBar half as an EAN).
        if (!result.hasContent()) {
            std::abort();
        }
    }
    if (reads & 8) {
        const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
        const std::optional<ZXing::ImageView> view =
            ZXingReader::imageView(grey.constBits(), grey.sizeInBytes(), grey.width(),
                                   grey.height(), ZXing::ImageFormat::Lum, grey.bytesPerLine(), 1);
        if (view) {
            ZXingReader::readEitherWay(*view, ZXingReader::decodeHints(formats, options));
        }
    }
    return 0;
}
