#ifndef ZOLVAR_BARCODEOPTIONS_H
#define ZOLVAR_BARCODEOPTIONS_H

#include "zolvar_export.h"

#include <QFlags>
#include <QList>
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
 *   percentage, "5" to "95", the least share of check words among its code words.
 * - symbolSize: QR Code a version, "1" to "40"; Data Matrix rows by columns, "24x24"; Aztec
 *   "compact-N" or "full-N" layers, or "compact" or "full" for the smallest of that range.
 * - columns: PDF417, 1 to 30.
 * - encodation: Data Matrix "ascii" or "best".
 * - rectangle: Data Matrix.
 * - eci: QR Code. Data Matrix names the option but refuses it: libdmtx writes no ECI.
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
    /**
     * Text beyond ASCII as UTF-8 declared by ECI 26; so is a byte array that is UTF-8 beyond
     * ASCII, such as the bytes of a text handed over to keep the white space that a text loses.
     * ASCII and bytes that are no UTF-8 go without ECI.
     */
    bool eci() const;
    void setEci(bool eci);
    bool checkCharacter() const;
    void setCheckCharacter(bool check);
    bool fullAscii() const;
    void setFullAscii(bool fullAscii);
    /**
     * The data is a GS1 element string in the bracket form, "(01)09506000134352(10)ABC"; data
     * that is none draws nothing, and gs1Problem() says why.
     */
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

    /** One thing that check() finds, and the options it is about. */
    struct OptionProblem
    {
        enum Kind : std::uint8_t {
            NoProblem,
            Lacking, // the symbology has no such option
            Unreadable, // a value that the symbology cannot read
        };
        Kind kind = NoProblem;
        /**
         * The option concerned; several when only their values together fail (a square symbol
         * size with the rectangle option).
         */
        Options options;
        QString message; // the line of check()
    };
    /**
     * Everything that keeps @p type from taking these options, each naming the options it is
     * about: each chosen option that it lacks, in the order of Option; or, when it has them all,
     * each value it cannot read. Empty when it can take them; check() is the first one's
     * message.
     */
    QList<OptionProblem> problems(BarcodeType type) const;

private:
    QSharedDataPointer<BarcodeOptionsPrivate> d;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(BarcodeOptions::Options)

/**
 * Why @p data is not a GS1 element string in the bracket form, "(01)09506000134352(10)ABC": one
 * line of English naming the AI and what is wrong (an unknown AI, a missing bracket, the length,
 * a character that the AI does not take, a wrong check digit and the right one, a date that is
 * none), such as "AI (01) has the check digit 3 where 2 is right"; empty when it is one. A
 * barcode whose options have gs1() set draws nothing for data with a problem, and a front end
 * prints this line; checkEncodable() with such options gives it as its reason. A byte array is
 * asked about as its Latin-1 text.
 */
VAMOZOLVAR_EXPORT QString gs1Problem(const QString &data);

} // namespace Zolvar

#endif
