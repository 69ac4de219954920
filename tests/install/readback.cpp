// zolvar_readback FORMAT FILE TEXT: reads the barcode in an image file with ZXing's reader and
// exits with status 0 when it is a FORMAT code (ZXing's name, such as "QRCode" or "EAN-13") whose
// text is TEXT. Tests of installed programs and examples check the files they write with it.
#include "testutil.h"

#include <QImage>
#include <QString>
#include <QTextStream>

#include <ZXing/BarcodeFormat.h>

int main(int argc, char *argv[])
{
    QTextStream out(stdout);
    if (argc != 4) {
        out << "usage: zolvar_readback FORMAT FILE TEXT\n";
        return 2;
    }
    const ZXing::BarcodeFormat format = ZXing::BarcodeFormatFromString(argv[1]);
    if (format == ZXing::BarcodeFormat::None) {
        out << "unknown format: " << argv[1] << '\n';
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[2]);
    const QString expected = QString::fromLocal8Bit(argv[3]);
    const QImage image(file);
    if (image.isNull()) {
        out << file << ": no image\n";
        return 1;
    }
    // Linear codes come without a quiet zone of their own; readers need one.
    const TestUtil::Decoded decoded = TestUtil::decode(image, format, 20);
    if (!decoded.valid || decoded.text != expected) {
        out << file << ": read \"" << decoded.text << "\" (" << decoded.error << "), expected \""
            << expected << "\"\n";
        return 1;
    }
    out << file << ": " << decoded.text << '\n';
    return 0;
}
