#ifndef ZOLVAR_ENCODABILITY_H
#define ZOLVAR_ENCODABILITY_H

#include "zolvar.h"
#include "zolvar_export.h"

#include <QSharedDataPointer>
#include <QString>

#include <cstdint>

class QVariant;

namespace Zolvar {

class BarcodeOptions;
class EncodeCheckPrivate;

/**
 * Whether a symbology can encode a piece of data, and if not, why: the answer of
 * checkEncodable(). A value; copies are cheap.
 *
 * Some data gets a symbol that does not hold it exactly (a linear code drops or folds
 * characters, QR Code and Data Matrix trim the white space around a text): such data is
 * encodable but not exact, and problem() names what changes.
 */
class VAMOZOLVAR_EXPORT EncodeCheck
{
public:
    enum Problem : std::uint8_t {
        NoProblem = 0,
        // The symbology draws nothing for the data:
        NoData, // an empty text or byte array, or a value of another type
        NoSymbology, // BarcodeType::Null or a value outside the enumeration
        TooLong, // more than capacity()
        Unencodable, // a character that the symbology cannot take at all
        WrongLength, // a count of digits that the symbology does not take
        WrongCheckDigit, // the last digit is not the check digit
        // The symbol is drawn, but does not hold the data exactly:
        Trimmed, // leading or trailing white space of a text is left out
        Folded, // a character is encoded as another (lower case as upper case)
        Replaced, // a character is encoded as a question mark
        Dropped, // a character is left out
    };

    /** A check of no data: problem() NoData. */
    EncodeCheck();
    EncodeCheck(const EncodeCheck &other);
    EncodeCheck(EncodeCheck &&other) noexcept;
    EncodeCheck &operator=(const EncodeCheck &other);
    EncodeCheck &operator=(EncodeCheck &&other) noexcept;
    ~EncodeCheck();

    /** True when the symbology draws a symbol for the data, exact or not. */
    bool isEncodable() const;
    /** True when the symbol holds exactly the data. */
    bool isExact() const;
    Problem problem() const;
    /**
     * One line of English naming the problem, the symbology and, where there is one, the first
     * character concerned, such as "Code 39 cannot encode 'r' (character 6); it takes A-Z, 0-9,
     * space and - . $ / + %". Control characters are shown as escapes. Empty for NoProblem.
     */
    QString reason() const;
    /**
     * Where the problem starts: the index of the first character concerned (a UTF-16 code unit
     * of a text, a byte of a byte array), or -1 when no one character is to blame.
     */
    int position() const;
    /** The data's length in the unit that capacity() counts; 0 without data. */
    qint64 length() const;
    /**
     * The most the symbology holds in its largest symbol, in its most compact kind of data
     * (digits, mostly), counted as unit() says; -1 without a symbology.
     */
    qint64 capacity() const;
    /** What length() and capacity() count, such as "bytes of UTF-8" or "characters". */
    QString unit() const;

private:
    friend class EncodeCheckPrivate;
    explicit EncodeCheck(EncodeCheckPrivate *d);
    QSharedDataPointer<EncodeCheckPrivate> d;
};

/**
 * Whether @p type can encode @p data, a QString or a QByteArray as handed to
 * AbstractBarcode::setData(). Decided without calling the symbology's encoder, in time linear in
 * the data and without copying it (but for Aztec, whose data within its bound is encoded to know
 * the bits it takes); a barcode object asks the same question before it encodes and draws
 * nothing for data that is not encodable.
 */
VAMOZOLVAR_EXPORT EncodeCheck checkEncodable(BarcodeType type, const QVariant &data);

/**
 * The same question for a barcode with @p options, whose capacity they can shrink (a higher
 * error-correction level, a fixed symbol size, a check character) and whose characters they can
 * change (Code 39's full ASCII). With gs1() set, data that is no GS1 element string is
 * Unencodable, and reason() is gs1Problem()'s line naming the AI. Options that @p type cannot
 * take are BarcodeOptions::check()'s to name; here they count as the default.
 */
VAMOZOLVAR_EXPORT EncodeCheck checkEncodable(BarcodeType type, const QVariant &data,
                                             const BarcodeOptions &options);

/** The name of @p type for people, such as "QR Code" or "EAN-13"; empty for Null. */
VAMOZOLVAR_EXPORT QString barcodeTypeName(BarcodeType type);

} // namespace Zolvar

#endif
