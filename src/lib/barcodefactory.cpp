/*
 * Maps a BarcodeType to a newly allocated object of the class that draws it; nothing here keeps
 * the pointer, so the object belongs to the caller.
 */
#include "barcodefactory_p.h"

#include "aztecbarcode_p.h"
#include "codabarbarcode_p.h"
#include "code128barcode_p.h"
#include "code39barcode_p.h"
#include "code93barcode_p.h"
#include "datamatrixbarcode_p.h"
#include "eanupcbarcode_p.h"
#include "itfbarcode_p.h"
#include "pdf417barcode_p.h"
#include "qrcodebarcode_p.h"
#include "zxingonedbarcode_p.h"

using namespace Zolvar;

AbstractBarcode *Zolvar::newBarcode(BarcodeType type)
{
    switch (type) {
    case Null:
        return nullptr;
    case QRCode:
        return new QRCodeBarcode;
    case DataMatrix:
        return new DataMatrixBarcode;
    case Aztec:
        return new AztecBarcode;
    case Code39:
        return new Code39Barcode;
    case Code93:
        return new Code93Barcode;
    case Code128:
        return new Code128Barcode;
    case PDF417:
        return new Pdf417Barcode;
    case EAN13:
        // EAN13 alone comes from the ZXing template; EAN8 and both UPC types have classes of their
        // own.
        return new ZXingOneDBarcode<ZXing::BarcodeFormat::EAN13>;
    case EAN8:
        return new Ean8Barcode;
    case UPCA:
        return new UpcABarcode;
    case UPCE:
        return new UpcEBarcode;
    case ITF:
        return new ItfBarcode;
    case ITF14:
        return new Itf14Barcode;
    case Codabar:
        return new CodabarBarcode;
    }
    // The switch has no default, so this takes a number cast to BarcodeType that matches no case.
    return nullptr;
}
