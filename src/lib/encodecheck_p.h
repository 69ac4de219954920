#ifndef ZOLVAR_ENCODECHECK_P_H
#define ZOLVAR_ENCODECHECK_P_H

#include "barcodeutil_p.h"
#include "encodability.h"

#include <QByteArray>
#include <QSharedData>
#include <QString>

class QVariant;

namespace Zolvar {

struct SymbologyDescriptor;

class EncodeCheckPrivate : public QSharedData
{
public:
    EncodeCheck::Problem problem = EncodeCheck::NoData;
    const SymbologyDescriptor *symbology = nullptr;
    int position = -1;
    qint64 length = 0;
    qint64 capacity = -1;
    QString character; // at position
    QString replacement; // what a folded character becomes
    QString digits; // a retail number, for a wrong check digit
    int checkDigit = -1;
    QString unit; // what length and capacity count
    QString takes; // what the symbology takes, for a reason naming a character
    QString gs1Problem; // why GS1 data is no element string: the reason of Unencodable
    QString refusal; // why another library's writer refused the data: the reason of Unencodable

    static EncodeCheck make(EncodeCheckPrivate *d) { return EncodeCheck(d); }
    static EncodeCheck check(BarcodeType type, const QVariant &data, const BarcodeOptions &options);
};

/** The data as 16-bit units: a text's code units, or a byte array's bytes as Latin-1. */
class DataUnits
{
public:
    explicit DataUnits(const QVariant &data);
    bool isText() const { return m_isText; }
    int size() const { return m_isText ? m_text.size() : m_bytes.size(); }
    ushort at(int i) const
    {
        return m_isText ? m_text.at(i).unicode() : ushort(uchar(m_bytes.at(i)));
    }
    const QString &text() const { return m_text; }
    /** The whole character that starts at @p i: a surrogate pair stays one. */
    QString character(int i) const;

private:
    QString m_text;
    QByteArray m_bytes;
    bool m_isText = false;
};

/**
 * What a symbology's data rule works on: the data, the options and the answer being made, with
 * the steps that several rules share.
 */
class DataCheck
{
public:
    DataCheck(EncodeCheckPrivate *d, const DataUnits &units, const BarcodeOptions &options)
        : d(d)
        , units(units)
        , options(options)
    { }

    /** The problem at unit @p i, unless an earlier one was found. */
    void problemAt(EncodeCheck::Problem problem, int i);
    /** Digits only; else the first other character is unencodable, and false. */
    bool digitsOnly();
    /** The last of @p count digits against @p check, the number kept for the reason. */
    void verifyCheck(int count, int check);
    /**
     * A retail number of @p full digits, or one less without its check digit: the digits, the
     * length and the check digit; false when the refusal is final.
     */
    bool retailNumber(int full);
    /**
     * A linear code of ASCII that holds @p capacity characters: each character beyond ASCII
     * left out, or, with @p questionMarkBeyondLatin1, beyond Latin-1 encoded as a question mark.
     */
    bool asciiOnly(qint64 capacity, bool questionMarkBeyondLatin1);
    /**
     * The part of a text that is encoded once the white space around it is left out, that being
     * Trimmed, or NoData when nothing is left.
     */
    BarCodeUtil::TextSpan trimmedText();

    EncodeCheckPrivate *const d;
    const DataUnits &units;
    const BarcodeOptions &options;
};

} // namespace Zolvar

#endif
