#include "encodability.h"

#include "barcodeoptions.h"

#include "aztecbarcode_p.h"
#include "code128barcode_p.h"
#include "code39barcode_p.h"
#include "code93barcode_p.h"
#include "datamatrixbarcode_p.h"
#include "pdf417barcode_p.h"
#include "qrcodebarcode_p.h"
#include "retaildigits_p.h"
#include "zxingonedbarcode_p.h"

#include <QByteArray>
#include <QSharedData>
#include <QVariant>

#include <algorithm>
#include <array>
#include <cstring>

using namespace Zolvar;

namespace {

// What each symbology holds at most in its largest symbol, in its most compact data; the unit
// is that of unitOf().
enum : qint64 {
    // QR Code and Data Matrix: qrCodeCapacity() and dataMatrixCapacity(), by their options.
    DataMatrixTextCapacity = 1200, // texts longer than this are refused before encoding
    // Aztec: aztecCapacity(), by its options.
    // The widest natural image, 2^26 − 1 pixels: Code 39 takes 45 + 13 modules a character,
    // Code 93 57 + 9 a character of one symbol, Code 128 11 modules for two digits.
    Code39Capacity = 5162216,
    Code93Capacity = 7456534,
    Code128Capacity = 12201600,
    // PDF417: pdf417Capacity(), by its options.
    Ean13Capacity = 13,
    Ean8Capacity = 8,
    UpcACapacity = 12,
    UpcECapacity = 8,
    // ITF: 9 modules a digit between 29 of start, stop and quiet zones; an even count.
    ItfCapacity = 7456536,
    Itf14Capacity = 14,
    // Codabar: 12 modules a digit with its gap, 47 for start, stop and quiet zones.
    CodabarCapacity = 5592401,
};

struct TypeText
{
    BarcodeType type;
    const char *name;
    const char *takes; // what the symbology takes, for a reason naming a character
    const char *lengths = ""; // the lengths it takes, for a reason naming a wrong one
};

// clang-format off
static const TypeText type_texts[] = {
    {Null,       "",            ""},
    {QRCode,     "QR Code",     "it takes any text or bytes"},
    {DataMatrix, "Data Matrix", "it takes any text or bytes"},
    {Aztec,      "Aztec",       "it takes any text or bytes"},
    {Code39,     "Code 39",     "it takes A-Z, 0-9, space and - . $ / + %"},
    {Code93,     "Code 93",     "it takes ASCII only"},
    {Code128,    "Code 128",    "it takes ASCII only"},
    {PDF417,     "PDF417",      "it takes any text or bytes"},
    {EAN13,      "EAN-13",      "it takes digits only", "12 digits, or 13 with the check digit"},
    {EAN8,       "EAN-8",       "it takes digits only", "7 digits, or 8 with the check digit"},
    {UPCA,       "UPC-A",       "it takes digits only", "11 digits, or 12 with the check digit"},
    {UPCE,       "UPC-E",       "it takes digits only, the number system 0 or 1", "6 digits, 7 with the number system first, or 8 with the check digit last"},
    {ITF,        "ITF",         "it takes digits only", "an even count of digits"},
    {ITF14,      "ITF-14",      "it takes digits only", "13 digits, or 14 with the check digit"},
    {Codabar,    "Codabar",     "it takes 0-9 and - $ : / . + between start and stop A-D"},
};
// clang-format on
static_assert(sizeof(type_texts) / sizeof(type_texts[0]) == LastBarcodeType + 1,
              "one row per type");

const TypeText &typeText(BarcodeType type)
{
    return type_texts[type <= LastBarcodeType ? type : Null];
}

bool isCode39Character(ushort u)
{
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || u == ' ' || u == '-' || u == '.'
        || u == '$' || u == '/' || u == '+' || u == '%';
}

// A character of a message: printable, and in quotes.
QString shownCharacter(const QString &character)
{
    QString shown;
    for (const QChar c : character) {
        const ushort u = c.unicode();
        if (u == '\n') {
            shown += QLatin1String("\\n");
        } else if (u == '\r') {
            shown += QLatin1String("\\r");
        } else if (u == '\t') {
            shown += QLatin1String("\\t");
        } else if (u < 0x20 || (u >= 0x7f && u < 0xa0)) {
            shown += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
        } else if (c.isSurrogate() && character.size() == 1) {
            shown += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
        } else {
            shown += c;
        }
    }
    return QLatin1Char('\'') + shown + QLatin1Char('\'');
}

// The data as 16-bit units: a text's code units, or a byte array's bytes as Latin-1.
class Units
{
public:
    explicit Units(const QVariant &data)
    {
        if (data.userType() == QMetaType::QString) {
            m_text = data.toString();
            m_isText = true;
        } else if (data.userType() == QMetaType::QByteArray) {
            m_bytes = data.toByteArray();
        }
    }
    bool isText() const { return m_isText; }
    int size() const { return m_isText ? m_text.size() : m_bytes.size(); }
    ushort at(int i) const
    {
        return m_isText ? m_text.at(i).unicode() : ushort(uchar(m_bytes.at(i)));
    }
    // The whole character that starts at @p i: a surrogate pair stays one.
    QString character(int i) const
    {
        if (!m_isText) {
            return QString(QChar(at(i)));
        }
        const bool pair = m_text.at(i).isHighSurrogate() && i + 1 < m_text.size()
            && m_text.at(i + 1).isLowSurrogate();
        return m_text.mid(i, pair ? 2 : 1);
    }

private:
    QString m_text;
    QByteArray m_bytes;
    bool m_isText = false;
};

} // namespace

namespace Zolvar {

class EncodeCheckPrivate : public QSharedData
{
public:
    EncodeCheck::Problem problem = EncodeCheck::NoData;
    BarcodeType type = Null;
    bool isText = false;
    int position = -1;
    qint64 length = 0;
    qint64 capacity = -1;
    QString character; // at position
    QString replacement; // what a folded character becomes
    QString digits; // EAN-13: the data, for a wrong check digit
    int checkDigit = -1;
    bool code39FullAscii = false; // length counts Code 39's characters, two for a shifted one
    bool dataMatrixWords = false; // length and capacity count code words of ASCII encodation

    static EncodeCheck make(EncodeCheckPrivate *d) { return EncodeCheck(d); }
    static EncodeCheck check(BarcodeType type, const QVariant &data, const BarcodeOptions &options);
};

} // namespace Zolvar

namespace {

// The code words that libdmtx's ASCII encodation makes of the units from @p first to @p last:
// one for two digits in a row, one for another ASCII character, two for each byte beyond ASCII
// (an upper shift and the byte), a text's characters counted by the bytes of their UTF-8.
qint64 asciiCodeWords(const Units &units, int first, int last)
{
    const auto isDigit = [](ushort u) { return u >= '0' && u <= '9'; };
    qint64 words = 0;
    for (int i = first; i < last; ++i) {
        const ushort u = units.at(i);
        if (isDigit(u) && i + 1 < last && isDigit(units.at(i + 1))) {
            ++words;
            ++i;
        } else if (u < 0x80) {
            ++words;
        } else if (!units.isText()) {
            words += 2;
        } else if (QChar::isHighSurrogate(u) && i + 1 < last
                   && QChar::isLowSurrogate(units.at(i + 1))) {
            words += 8;
            ++i;
        } else if (QChar::isSurrogate(u)) {
            ++words; // UTF-8 has no form for half a pair: Qt writes a question mark
        } else {
            words += u < 0x800 ? 4 : 6;
        }
    }
    return words;
}

// With a fixed size or shape and ASCII encodation the symbol's room is known exactly: length and
// capacity then count its code words.
void countDataMatrixWords(EncodeCheckPrivate *d, const Units &units, int first, int last,
                          const BarcodeOptions &options)
{
    const int room = dataMatrixFixedDataWords(options);
    if (room < 0) {
        return;
    }
    d->dataMatrixWords = true;
    d->capacity = room;
    d->length = asciiCodeWords(units, first, last);
}

} // namespace

EncodeCheck EncodeCheckPrivate::check(BarcodeType type, const QVariant &data,
                                      const BarcodeOptions &options)
{
    auto *d = new EncodeCheckPrivate;
    const EncodeCheck result(d);
    d->type = type <= LastBarcodeType ? type : Null;
    const Units units(data);
    const int size = units.size();
    d->isText = units.isText();
    const auto problemAt = [&](EncodeCheck::Problem problem, int i) {
        if (d->position < 0) {
            d->problem = problem;
            d->position = i;
            d->character = units.character(i);
        }
    };
    // Digits only, else the first other character is unencodable.
    const auto digitsOnly = [&] {
        for (int i = 0; i < size; ++i) {
            const ushort u = units.at(i);
            if (u < '0' || u > '9') {
                problemAt(EncodeCheck::Unencodable, i);
                return false;
            }
        }
        return true;
    };
    // The last of @p count digits against @p check, the data kept for the reason.
    const auto verifyCheck = [&](int count, int check) {
        d->checkDigit = check;
        if (units.at(count - 1) - '0' != check) {
            d->problem = EncodeCheck::WrongCheckDigit;
            d->position = count - 1;
            d->character = units.character(count - 1);
            for (int i = 0; i < count; ++i) {
                d->digits += QChar(units.at(i));
            }
        }
    };

    if (d->type == Null) {
        d->problem = EncodeCheck::NoSymbology;
        return result;
    }
    if (size == 0) {
        d->problem = EncodeCheck::NoData;
        return result;
    }
    d->problem = EncodeCheck::NoProblem;

    switch (d->type) {
    case QRCode:
    case DataMatrix: {
        if (d->type == QRCode) {
            d->capacity = qrCodeCapacity(options, false);
        } else {
            const qint64 symbol = dataMatrixCapacity(options);
            d->capacity =
                units.isText() ? std::min<qint64>(DataMatrixTextCapacity, symbol) : symbol;
        }
        if (!units.isText()) {
            d->length = size;
            if (d->type == DataMatrix) {
                countDataMatrixWords(d, units, 0, size, options);
            }
            break;
        }
        // Both encode a text trimmed, as UTF-8.
        const QString text = data.toString();
        int first = 0;
        int last = size;
        while (first < last && text.at(first).isSpace()) {
            ++first;
        }
        while (last > first && text.at(last - 1).isSpace()) {
            --last;
        }
        if (first == last) {
            d->problem = EncodeCheck::NoData; // white space alone: nothing is left to encode
        } else if (first > 0) {
            problemAt(EncodeCheck::Trimmed, 0);
        } else if (last < size) {
            problemAt(EncodeCheck::Trimmed, last);
        }
        if (d->type == DataMatrix) {
            d->length = size; // counted before trimming
            // Past the limit of a text, that limit says why.
            if (size <= DataMatrixTextCapacity) {
                countDataMatrixWords(d, units, first, last, options);
            }
            break;
        }
        bool beyondAscii = false;
        for (int i = first; i < last; ++i) {
            const ushort u = text.at(i).unicode();
            beyondAscii = beyondAscii || u >= 0x80;
            if (QChar::isHighSurrogate(u) && i + 1 < last && text.at(i + 1).isLowSurrogate()) {
                d->length += 4;
                ++i;
            } else {
                d->length += u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
            }
        }
        if (beyondAscii) {
            // Declared as UTF-8, such a text goes in one 8-bit segment.
            d->capacity = qrCodeCapacity(options, true);
        }
        break;
    }
    case Aztec:
        d->capacity = aztecCapacity(options);
        d->length = size;
        // A text beyond Latin-1 goes as UTF-8, which has no lone surrogate: it becomes a '?'.
        for (int i = 0; i < size && units.isText(); ++i) {
            const ushort u = units.at(i);
            if (QChar::isHighSurrogate(u) && i + 1 < size
                && QChar::isLowSurrogate(units.at(i + 1))) {
                ++i;
            } else if (QChar::isSurrogate(u)) {
                problemAt(EncodeCheck::Replaced, i);
                break;
            }
        }
        break;
    case Code39:
        // The check character takes the room of one.
        d->capacity = Code39Capacity - (options.checkCharacter() ? 1 : 0);
        if (options.fullAscii()) {
            d->code39FullAscii = true;
            for (int i = 0; i < size; ++i) {
                const int length = code39FullAsciiLength(units.at(i));
                d->length += length;
                if (length == 0) {
                    problemAt(EncodeCheck::Dropped, i);
                }
            }
            break;
        }
        for (int i = 0; i < size; ++i) {
            const ushort u = units.at(i);
            if (isCode39Character(u)) {
                ++d->length;
                continue;
            }
            // Lower case, and the few characters beyond ASCII that upper-case into it.
            const ushort upper = u >= 'a' && u <= 'z' ? ushort(u - ('a' - 'A'))
                : u >= 0x80                           ? QChar(u).toUpper().unicode()
                                                      : u;
            if (upper != u && isCode39Character(upper)) {
                ++d->length;
                if (d->position < 0) {
                    d->replacement = QString(QChar(upper));
                }
                problemAt(EncodeCheck::Folded, i);
            } else {
                problemAt(EncodeCheck::Dropped, i);
            }
        }
        break;
    case Code93:
    case Code128:
        d->capacity = d->type == Code93 ? Code93Capacity : Code128Capacity;
        for (int i = 0; i < size; ++i) {
            const ushort u = units.at(i);
            if (u < 0x80) {
                ++d->length;
            } else if (u > 0xff && d->type == Code128) {
                ++d->length; // a question mark
                problemAt(EncodeCheck::Replaced, i);
            } else {
                problemAt(EncodeCheck::Dropped, i);
            }
        }
        break;
    case PDF417:
        // Text goes to the writer one element per code point.
        d->capacity = pdf417Capacity(options, units.isText());
        for (int i = 0; i < size; ++i) {
            if (units.isText() && QChar::isHighSurrogate(units.at(i)) && i + 1 < size
                && QChar::isLowSurrogate(units.at(i + 1))) {
                ++i;
            }
            ++d->length;
        }
        break;
    case EAN13:
    case EAN8:
    case UPCA:
    case ITF14: {
        const int full = d->type == EAN13 ? 13 : d->type == EAN8 ? 8 : d->type == UPCA ? 12 : 14;
        d->capacity = full;
        d->length = size;
        if (!digitsOnly()) {
            return result;
        }
        if (size != full - 1 && size != full) {
            d->problem = EncodeCheck::WrongLength;
            return result;
        }
        if (size == full) {
            RetailDigits::Digits digits;
            for (int i = 0; i < full - 1; ++i) {
                digits.value[std::size_t(i)] = units.at(i) - '0';
            }
            verifyCheck(full, RetailDigits::checkDigit(digits.value.data(), full - 1));
        }
        break;
    }
    case UPCE: {
        d->capacity = UpcECapacity;
        d->length = size;
        if (!digitsOnly()) {
            return result;
        }
        if (size < 6 || size > 8) {
            d->problem = EncodeCheck::WrongLength;
            return result;
        }
        // Six digits are number system 0; seven or eight begin with the number system.
        const int numberSystem = size == 6 ? 0 : units.at(0) - '0';
        if (numberSystem > 1) {
            problemAt(EncodeCheck::Unencodable, 0);
            return result;
        }
        if (size == 8) {
            int six[6];
            for (int i = 0; i < 6; ++i) {
                six[i] = units.at(i + 1) - '0';
            }
            const std::array<int, 11> upca = RetailDigits::expandUpcE(numberSystem, six);
            verifyCheck(8, RetailDigits::checkDigit(upca.data(), 11));
        }
        break;
    }
    case ITF:
        d->capacity = ItfCapacity;
        d->length = size;
        if (!digitsOnly()) {
            return result;
        }
        // Refused rather than given a leading 0, which would make it another number.
        if (size % 2 != 0) {
            d->problem = EncodeCheck::WrongLength;
            return result;
        }
        break;
    case Codabar: {
        d->capacity = CodabarCapacity;
        d->length = size;
        const auto isStartStop = [](ushort u) { return u >= 'A' && u <= 'D'; };
        const bool framed =
            size >= 2 && isStartStop(units.at(0)) && isStartStop(units.at(size - 1));
        for (int i = framed ? 1 : 0; i < (framed ? size - 1 : size); ++i) {
            const ushort u = units.at(i);
            const bool punctuation = u != 0 && u < 128 && std::strchr("-$:/.+", char(u));
            if (!(u >= '0' && u <= '9') && !punctuation) {
                problemAt(EncodeCheck::Unencodable, i);
                return result;
            }
        }
        break;
    }
    case Null:
        break;
    }

    if (d->length > d->capacity) {
        // Too long outweighs a lost character: no symbol is drawn at all.
        d->problem = EncodeCheck::TooLong;
        d->position = -1;
        d->character.clear();
        d->replacement.clear();
    }
    return result;
}

EncodeCheck::EncodeCheck()
    : d(new EncodeCheckPrivate)
{ }

EncodeCheck::EncodeCheck(EncodeCheckPrivate *d)
    : d(d)
{ }

EncodeCheck::EncodeCheck(const EncodeCheck &other) = default;
EncodeCheck::EncodeCheck(EncodeCheck &&other) noexcept = default;
EncodeCheck &EncodeCheck::operator=(const EncodeCheck &other) = default;
EncodeCheck &EncodeCheck::operator=(EncodeCheck &&other) noexcept = default;
EncodeCheck::~EncodeCheck() = default;

bool EncodeCheck::isEncodable() const
{
    return d->problem == NoProblem || d->problem >= Trimmed;
}

bool EncodeCheck::isExact() const
{
    return d->problem == NoProblem;
}

EncodeCheck::Problem EncodeCheck::problem() const
{
    return d->problem;
}

int EncodeCheck::position() const
{
    return d->position;
}

qint64 EncodeCheck::length() const
{
    return d->length;
}

qint64 EncodeCheck::capacity() const
{
    return d->capacity;
}

QString EncodeCheck::unit() const
{
    switch (d->type) {
    case Null:
        return QString();
    case QRCode:
        return d->isText ? QStringLiteral("bytes of UTF-8") : QStringLiteral("bytes");
    case DataMatrix:
        if (d->dataMatrixWords) {
            return QStringLiteral("code words of ASCII encodation");
        }
        return d->isText ? QStringLiteral("UTF-16 code units") : QStringLiteral("bytes");
    case Code39:
        if (d->code39FullAscii) {
            return QStringLiteral("Code 39 characters, two for each one it spells with a shift");
        }
        return QStringLiteral("characters that it encodes");
    case Code93:
    case Code128:
        return QStringLiteral("characters that it encodes");
    case EAN13:
    case EAN8:
    case UPCA:
    case UPCE:
    case ITF:
    case ITF14:
        return QStringLiteral("digits");
    case Codabar:
        return QStringLiteral("characters");
    case Aztec:
    case PDF417:
        break;
    }
    return d->isText ? QStringLiteral("characters") : QStringLiteral("bytes");
}

QString EncodeCheck::reason() const
{
    const TypeText &text = typeText(d->type);
    const QString name = QString::fromLatin1(text.name);
    const QString takes = d->code39FullAscii ? QStringLiteral("in full ASCII it takes ASCII only")
                                             : QString::fromLatin1(text.takes);
    const QString character =
        QStringLiteral("%1 (character %2)").arg(shownCharacter(d->character)).arg(d->position + 1);
    switch (d->problem) {
    case NoProblem:
        return QString();
    case NoData:
        return QStringLiteral("there is no data to encode");
    case NoSymbology:
        return QStringLiteral("no symbology is chosen");
    case TooLong:
        return QStringLiteral("the data is too long for %1: %2 %3, and it holds at most %4")
            .arg(name)
            .arg(d->length)
            .arg(unit())
            .arg(d->capacity);
    case Unencodable:
        return QStringLiteral("%1 cannot encode %2; %3").arg(name, character, takes);
    case WrongLength:
        return QStringLiteral("%1 takes %2; the data has %3")
            .arg(name, QString::fromLatin1(text.lengths))
            .arg(d->length);
    case WrongCheckDigit:
        return QStringLiteral("the check digit of the %1 number %2 should be %3")
            .arg(name, d->digits)
            .arg(d->checkDigit);
    case Trimmed:
        return QStringLiteral("%1 leaves out the white space around a text, from %2 on")
            .arg(name, character);
    case Folded:
        return QStringLiteral("%1 would encode %2 as %3; %4")
            .arg(name, character, shownCharacter(d->replacement), takes);
    case Replaced:
        return QStringLiteral("%1 would encode %2 as '?'; %3").arg(name, character, takes);
    case Dropped:
        return QStringLiteral("%1 cannot encode %2 and would leave it out; %3")
            .arg(name, character, takes);
    }
    return QString();
}

EncodeCheck Zolvar::checkEncodable(BarcodeType type, const QVariant &data)
{
    return EncodeCheckPrivate::check(type, data, BarcodeOptions());
}

EncodeCheck Zolvar::checkEncodable(BarcodeType type, const QVariant &data,
                                   const BarcodeOptions &options)
{
    return EncodeCheckPrivate::check(type, data, options);
}

QString Zolvar::barcodeTypeName(BarcodeType type)
{
    return QString::fromLatin1(typeText(type).name);
}
