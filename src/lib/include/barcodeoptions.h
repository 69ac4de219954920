#ifndef ZOLVAR_BARCODEOPTIONS_H
#define ZOLVAR_BARCODEOPTIONS_H

#include "zolvar_export.h"

#include <QFlags>
#include <QSharedDataPointer>
#include <QString>

#include <cstdint>

namespace Zolvar {

enum BarcodeType : std::uint32_t; // zolvar.h

class BarcodeOptionsPrivate;

/**
 * The choices a symbology offers beyond its data and colours: error correction, symbol size,
 * encodation, GS1 data, human-readable text. A value; copies are cheap. A default-constructed
 * value chooses nothing, and every symbology then draws exactly the symbol it draws without
 * options.
 *
 * The values that differ by symbology are texts, read the same way by the library, the QML item
 * and the command line:
 * - errorCorrection: QR Code "L", "M", "Q" or "H"; PDF417 "0" to "8" or "auto"; Aztec a
 *   percentage, "5" to "95".
 * - symbolSize: QR Code a version, "1" to "40"; Data Matrix rows by columns, "24x24"; Aztec
 *   "compact-N" or "full-N" layers.
 * - columns: PDF417, 1 to 30.
 * - encodation: Data Matrix "ascii" or "best".
 * - rectangle: Data Matrix.
 * - eci: QR Code and Data Matrix.
 * - checkCharacter and fullAscii: Code 39.
 *
 * gs1 applies to Code 128, Data Matrix, QR Code and Aztec; humanReadableText to EAN-13, EAN-8,
 * UPC-A, UPC-E, Code 128, Code 39, Code 93, ITF, ITF-14 and Codabar.
 *
 * A barcode whose options its symbology does not have, or whose values it cannot read, draws
 * nothing; check() says why.
 */
class VAMOZOLVAR_EXPORT BarcodeOptions
{
public:
    enum Option : std::uint16_t {
        NoOption = 0,
        ErrorCorrection = 0x1,
        SymbolSize = 0x2,
        Columns = 0x4,
        Encodation = 0x8,
        Rectangle = 0x10,
        Eci = 0x20,
        CheckCharacter = 0x40,
        FullAscii = 0x80,
        Gs1 = 0x100,
        HumanReadableText = 0x200,
    };
    Q_DECLARE_FLAGS(Options, Option)

    /** Whether the digits or text are drawn under a linear code. */
    enum TextVisibility : std::uint8_t {
        DefaultText, // as the standard asks: shown for EAN-8, UPC-A, UPC-E and ITF-14
        ShowText,
        HideText,
    };

    BarcodeOptions();
    BarcodeOptions(const BarcodeOptions &other);
    BarcodeOptions(BarcodeOptions &&other) noexcept;
    BarcodeOptions &operator=(const BarcodeOptions &other);
    BarcodeOptions &operator=(BarcodeOptions &&other) noexcept;
    ~BarcodeOptions();

    bool operator==(const BarcodeOptions &other) const;
    bool operator!=(const BarcodeOptions &other) const { return !(*this == other); }

    /** Empty: the symbology's own choice. */
    QString errorCorrection() const;
    void setErrorCorrection(const QString &level);
    /** Empty: the smallest symbol that holds the data. */
    QString symbolSize() const;
    void setSymbolSize(const QString &size);
    /** 0: chosen from the data. */
    int columns() const;
    void setColumns(int columns);
    /** Empty: "ascii". */
    QString encodation() const;
    void setEncodation(const QString &encodation);
    bool rectangle() const;
    void setRectangle(bool rectangle);
    /** Text beyond ASCII as UTF-8 declared by ECI 26. */
    bool eci() const;
    void setEci(bool eci);
    bool checkCharacter() const;
    void setCheckCharacter(bool check);
    bool fullAscii() const;
    void setFullAscii(bool fullAscii);
    /** The data is a GS1 element string in the bracket form, "(01)09506000134352(10)ABC". */
    bool gs1() const;
    void setGs1(bool gs1);
    TextVisibility humanReadableText() const;
    void setHumanReadableText(TextVisibility visibility);

    /** The options set away from their defaults. */
    Options chosen() const;
    /** The options that @p type has. */
    static Options supported(BarcodeType type);
    /**
     * Why @p type cannot take these options, in one line of English naming the option, the
     * value and what the symbology takes, or which symbologies have the option; empty when it
     * can.
     */
    QString check(BarcodeType type) const;

private:
    QSharedDataPointer<BarcodeOptionsPrivate> d;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(BarcodeOptions::Options)

} // namespace Zolvar

#endif
