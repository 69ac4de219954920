#include "gs1_p.h"

#include "abstractbarcode.h"
#include "barcodeoptions.h"
#include "retaildigits_p.h"

#include <QChar>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

using namespace Zolvar;

namespace {

enum Charset : std::uint8_t {
    Digits,
    Set82, // the characters every AI with alphanumeric data takes
    Set39, // digits, capitals and # - /, for component and part identifiers
};

enum Check : std::uint8_t {
    NoCheck,
    CheckDigit, // the part's last digit is its mod-10 check digit
    Date, // a date, YYMMDD
    DateOrMonth, // a date YYMMDD, or a month with DD 00: its end, or no day known
    DateHour, // a date and an hour, YYMMDDHH
    DateTime, // a date and a time, YYMMDDHHMM
    OptionalDate, // nothing, or a second date YYMMDD
    OptionalTime, // nothing, or a time HHMM
    OptionalMinutes, // nothing, minutes MM, or minutes and seconds MMSS
    Flag, // 0 or 1
};

// One part of an element's data: its characters, its length range and what else is checked.
struct gs1_part_t
{
    std::uint8_t charset;
    std::uint8_t min;
    std::uint8_t max;
    std::uint8_t check;
};

// The AIs from first to last, all of the same number of digits, whose data is the same: one
// part, or two one after the other (a number and a serial, a country and a postcode).
struct gs1_ai_t
{
    char first[5];
    char last[5];
    gs1_part_t parts[2];
    // The highest last digit of an AI in the range: 31nn to 36nn have the place of the decimal
    // point there, 0 to 5.
    char lastDigit = '9';
};

constexpr gs1_part_t n(int length, Check check = NoCheck)
{
    return {Digits, std::uint8_t(length), std::uint8_t(length), check};
}
constexpr gs1_part_t nUpTo(int max, int min = 1)
{
    return {Digits, std::uint8_t(min), std::uint8_t(max), NoCheck};
}
constexpr gs1_part_t xUpTo(int max, int min = 1)
{
    return {Set82, std::uint8_t(min), std::uint8_t(max), NoCheck};
}
constexpr gs1_part_t x(int length)
{
    return {Set82, std::uint8_t(length), std::uint8_t(length), NoCheck};
}
constexpr gs1_part_t none()
{
    return {Digits, 0, 0, NoCheck};
}
// A part of digits that may be left out, or has the lengths that @p check allows.
constexpr gs1_part_t optional(int max, Check check)
{
    return {Digits, 0, std::uint8_t(max), check};
}

// The application identifiers in common use, as the GS1 standard defines them, in the order
// of their numbers. 31nn to 36nn and 39nn carry the place of the decimal point in their last
// digit; 703s and 723s a sequence number.
// clang-format off
constexpr gs1_ai_t gs1_ai_table[] = {
    {"00", "00", {n(18, CheckDigit), none()}},          // SSCC
    {"01", "03", {n(14, CheckDigit), none()}},          // GTIN, content GTIN, made-to-order GTIN
    {"10", "10", {xUpTo(20), none()}},                  // batch or lot
    {"11", "13", {n(6, DateOrMonth), none()}},          // production, due, packaging date
    {"15", "17", {n(6, DateOrMonth), none()}},          // best before, sell by, expiry date
    {"20", "20", {n(2), none()}},                       // variant
    {"21", "22", {xUpTo(20), none()}},                  // serial number, consumer product variant
    {"235", "235", {xUpTo(28), none()}},                // third-party serial extension
    {"240", "241", {xUpTo(30), none()}},                // additional product id, customer part
    {"242", "242", {nUpTo(6), none()}},                 // made-to-order variant
    {"243", "243", {xUpTo(20), none()}},                // packaging component
    {"250", "251", {xUpTo(30), none()}},                // secondary serial, reference to source
    {"253", "253", {n(13, CheckDigit), xUpTo(17, 0)}},  // GDTI
    {"254", "254", {xUpTo(20), none()}},                // GLN extension
    {"255", "255", {n(13, CheckDigit), nUpTo(12, 0)}},  // GCN
    {"30", "30", {nUpTo(8), none()}},                   // variable count
    {"3100", "3165", {n(6), none()}, '5'},              // trade measures, metric
    {"3200", "3295", {n(6), none()}, '5'},              // trade measures, imperial
    {"3300", "3375", {n(6), none()}, '5'},              // logistic measures, metric
    {"3400", "3495", {n(6), none()}, '5'},              // logistic measures, imperial
    {"3500", "3575", {n(6), none()}, '5'},              // areas and volumes, imperial
    {"3600", "3695", {n(6), none()}, '5'},              // volumes and dimensions, imperial
    {"37", "37", {nUpTo(8), none()}},                   // count of trade items
    {"3900", "3909", {nUpTo(15), none()}},              // amount payable
    {"3910", "3919", {n(3), nUpTo(15)}},                // amount payable with ISO currency
    {"3920", "3929", {nUpTo(15), none()}},              // price, one monetary area
    {"3930", "3939", {n(3), nUpTo(15)}},                // price with ISO currency
    {"3940", "3943", {n(4), none()}},                   // percentage discount
    {"3950", "3955", {n(6), none()}},                   // price per unit of measure
    {"400", "401", {xUpTo(30), none()}},                // order number, GINC
    {"402", "402", {n(17, CheckDigit), none()}},        // GSIN
    {"403", "403", {xUpTo(30), none()}},                // routing code
    {"410", "417", {n(13, CheckDigit), none()}},        // GLNs: ship to, bill to, ... party
    {"420", "420", {xUpTo(20), none()}},                // ship-to postcode
    {"421", "421", {n(3), xUpTo(9)}},                   // ship-to postcode with country
    {"422", "422", {n(3), none()}},                     // country of origin
    {"423", "423", {n(3), nUpTo(12, 0)}},               // countries of initial processing
    {"424", "424", {n(3), none()}},                     // country of processing
    {"425", "425", {n(3), nUpTo(12, 0)}},               // countries of disassembly
    {"426", "426", {n(3), none()}},                     // country of the full process chain
    {"427", "427", {xUpTo(3), none()}},                 // country subdivision of origin
    {"4300", "4301", {xUpTo(35), none()}},              // ship-to company, name
    {"4302", "4306", {xUpTo(70), none()}},              // ship-to address, locality, region
    {"4307", "4307", {x(2), none()}},                   // ship-to country
    {"4308", "4308", {xUpTo(30), none()}},              // ship-to telephone
    {"4309", "4309", {n(20), none()}},                  // ship-to geolocation
    {"4310", "4311", {xUpTo(35), none()}},              // return-to company, name
    {"4312", "4316", {xUpTo(70), none()}},              // return-to address, locality, region
    {"4317", "4317", {x(2), none()}},                   // return-to country
    {"4318", "4318", {xUpTo(20), none()}},              // return-to postcode
    {"4319", "4319", {xUpTo(30), none()}},              // return-to telephone
    {"4320", "4320", {xUpTo(35), none()}},              // service code description
    {"4321", "4323", {n(1, Flag), none()}},             // dangerous goods, leave, signature flags
    {"4324", "4325", {n(10, DateTime), none()}},        // not before, not after delivery time
    {"4326", "4326", {n(6, Date), none()}},             // release date
    {"7001", "7001", {n(13), none()}},                  // NATO stock number
    {"7002", "7002", {xUpTo(30), none()}},              // meat carcasses and cuts
    {"7003", "7003", {n(10, DateTime), none()}},        // expiration date and time
    {"7004", "7004", {nUpTo(4), none()}},               // active potency
    {"7005", "7005", {xUpTo(12), none()}},              // catch area
    {"7006", "7006", {n(6, Date), none()}},             // first freeze date
    {"7007", "7007", {n(6, Date), optional(6, OptionalDate)}}, // harvest date or dates
    {"7008", "7008", {xUpTo(3), none()}},               // aquatic species
    {"7009", "7009", {xUpTo(10), none()}},              // fishing gear type
    {"7010", "7010", {xUpTo(2), none()}},               // production method
    {"7011", "7011", {n(6, Date), optional(4, OptionalTime)}}, // test by date and time
    {"7020", "7022", {xUpTo(20), none()}},              // refurbishment lot, functional, revision status
    {"7023", "7023", {xUpTo(30), none()}},              // GIAI of an assembly
    {"7030", "7039", {n(3), xUpTo(27)}},                // approval number of a processor
    {"7040", "7040", {n(1), x(3)}},                     // GS1 UIC with extension
    {"710", "715", {xUpTo(20), none()}},                // national healthcare reimbursement numbers
    {"7230", "7239", {x(2), xUpTo(28)}},                // certification scheme and reference
    {"7240", "7240", {xUpTo(20), none()}},              // protocol id
    {"8001", "8001", {n(14), none()}},                  // roll products
    {"8002", "8002", {xUpTo(20), none()}},              // cellular mobile telephone id
    {"8003", "8003", {n(14, CheckDigit), xUpTo(16, 0)}}, // GRAI
    {"8004", "8004", {xUpTo(30), none()}},              // GIAI
    {"8005", "8005", {n(6), none()}},                   // price per unit of measure
    {"8006", "8006", {n(14, CheckDigit), n(4)}},        // ITIP
    {"8007", "8007", {xUpTo(34), none()}},              // IBAN
    {"8008", "8008", {n(8, DateHour), optional(4, OptionalMinutes)}}, // production date and time
    {"8009", "8009", {xUpTo(50), none()}},              // optically readable sensor indicator
    {"8010", "8010", {{Set39, 1, 30, NoCheck}, none()}}, // component or part id
    {"8011", "8011", {nUpTo(12), none()}},              // component or part serial
    {"8012", "8012", {xUpTo(20), none()}},              // software version
    {"8013", "8013", {xUpTo(25), none()}},              // global model number
    {"8017", "8018", {n(18, CheckDigit), none()}},      // GSRN of a provider, a recipient
    {"8019", "8019", {nUpTo(10), none()}},              // service relation instance number
    {"8020", "8020", {xUpTo(25), none()}},              // payment slip reference
    {"8026", "8026", {n(14, CheckDigit), n(4)}},        // ITIP of contained trade items
    {"8110", "8110", {xUpTo(70), none()}},              // coupon code, North America
    {"8111", "8111", {n(4), none()}},                   // loyalty points of a coupon
    {"8112", "8112", {xUpTo(70), none()}},              // paperless coupon code
    {"8200", "8200", {xUpTo(70), none()}},              // extended packaging URL
    {"90", "90", {xUpTo(30), none()}},                  // agreed between partners
    {"91", "99", {xUpTo(90), none()}},                  // company internal
};
// clang-format on

// The first two digits of the AIs whose elements have a length fixed by those digits alone, so
// that a reader needs no FNC1 after them; every other element that is not last ends with one.
constexpr char gs1_predefined_length[][3] = {
    "00", "01", "02", "03", "04", "11", "12", "13", "14", "15", "16",
    "17", "18", "19", "20", "31", "32", "33", "34", "35", "36", "41",
};

bool isPredefinedLength(const QByteArray &ai)
{
    return std::any_of(std::begin(gs1_predefined_length), std::end(gs1_predefined_length),
                       [&ai](const char *prefix) { return ai.startsWith(prefix); });
}

const gs1_ai_t *findAi(const QByteArray &ai)
{
    for (const gs1_ai_t &entry : gs1_ai_table) {
        if (std::strlen(entry.first) == std::size_t(ai.size())
            && std::strcmp(entry.first, ai.constData()) <= 0
            && std::strcmp(ai.constData(), entry.last) <= 0 && ai.back() <= entry.lastDigit) {
            return &entry;
        }
    }
    return nullptr;
}

bool isIn82(char16_t c)
{
    // From '%' to '?' every ASCII character is in the set.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '%' && c <= '?') || c == '!'
        || c == '"' || c == '_';
}

bool isIn39(char16_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '#' || c == '-' || c == '/';
}

bool isIn(Charset charset, char16_t c)
{
    switch (charset) {
    case Digits:
        return c >= '0' && c <= '9';
    case Set82:
        return isIn82(c);
    case Set39:
        return isIn39(c);
    }
    return false;
}

const char *charsetName(Charset charset)
{
    switch (charset) {
    case Digits:
        return "digits";
    case Set82:
        return "the 82 characters of the GS1 set";
    case Set39:
        return "digits, capital letters and # - /";
    }
    return "";
}

// A character as a message shows it: quoted when printable, else as its code point, so that no
// control character reaches a terminal.
QString shown(const QString &text, int index)
{
    const QChar c = text.at(index);
    if (c.isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate()) {
        const char32_t code = QChar::surrogateToUcs4(c, text.at(index + 1));
        return QStringLiteral("U+%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
    }
    if (c.isPrint() && !c.isSurrogate()) {
        return QStringLiteral("'%1'").arg(c);
    }
    return QStringLiteral("U+%1").arg(uint(c.unicode()), 4, 16, QLatin1Char('0')).toUpper();
}

// Text between brackets as a message shows it: printable characters as they are, the rest as
// code points, and no more than a few.
QString shownText(const QString &text)
{
    enum { MostShown = 12 };
    QString result;
    for (int i = 0; i < text.size() && i < MostShown; ++i) {
        const QChar c = text.at(i);
        result += c.isPrint() && !c.isSurrogate()
            ? QString(c)
            : QStringLiteral("\\u%1").arg(uint(c.unicode()), 4, 16, QLatin1Char('0'));
    }
    if (text.size() > MostShown) {
        result += QStringLiteral("...");
    }
    return result;
}

QString lengthText(int min, int max)
{
    if (min == max) {
        return QString::number(max);
    }
    if (min <= 1) {
        return QStringLiteral("at most %1").arg(max);
    }
    return QStringLiteral("%1 to %2").arg(min).arg(max);
}

int twoDigits(const char *digits)
{
    return (digits[0] - '0') * 10 + (digits[1] - '0');
}

// Whether the six digits at @p digits are a date YYMMDD; with @p zeroDay, DD may be 00.
bool isDate(const char *digits, bool zeroDay = false)
{
    const int month = twoDigits(digits + 2);
    const int day = twoDigits(digits + 4);
    if (month < 1 || month > 12 || (day == 0 && !zeroDay)) {
        return false;
    }
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int year = twoDigits(digits);
    const int last = month == 2 && year % 4 != 0 ? 28 : days[month - 1];
    return day <= last;
}

bool isHour(const char *digits)
{
    return twoDigits(digits) <= 23;
}

bool isMinute(const char *digits)
{
    return twoDigits(digits) <= 59;
}

// The lengths a part with @p check may have, up to its maximum: every one for most parts.
bool allowsLength(Check check, int length)
{
    switch (check) {
    case OptionalDate:
        return length == 0 || length == 6;
    case OptionalTime:
        return length == 0 || length == 4;
    case OptionalMinutes:
        return length == 0 || length == 2 || length == 4;
    default:
        return true;
    }
}

// What @p digits, a whole part with @p check, are not; empty where they are what it asks for.
QString checkProblem(Check check, const QByteArray &digits)
{
    const char *d = digits.constData();
    switch (check) {
    case Date:
    case DateOrMonth:
        return isDate(d, check == DateOrMonth) ? QString() : QStringLiteral("a date YYMMDD");
    case DateHour:
        return isDate(d) && isHour(d + 6) ? QString() : QStringLiteral("a date and hour YYMMDDHH");
    case DateTime:
        return isDate(d) && isHour(d + 6) && isMinute(d + 8)
            ? QString()
            : QStringLiteral("a date and time YYMMDDHHMM");
    case OptionalDate:
        return digits.isEmpty() || isDate(d) ? QString() : QStringLiteral("a date YYMMDD");
    case OptionalTime:
        return digits.isEmpty() || (isHour(d) && isMinute(d + 2)) ? QString()
                                                                  : QStringLiteral("a time HHMM");
    case OptionalMinutes:
        return digits.isEmpty() || (isMinute(d) && (digits.size() < 4 || isMinute(d + 2)))
            ? QString()
            : QStringLiteral("minutes and seconds MMSS");
    case Flag:
        return digits == "0" || digits == "1" ? QString() : QStringLiteral("a flag, 0 or 1");
    case NoCheck:
    case CheckDigit:
        break;
    }
    return QString();
}

// The lengths of data that @p entry takes, as a message names them: "14", "at most 20",
// "6 or 12", "8, 10 or 12".
QString lengthsText(const gs1_ai_t &entry)
{
    const gs1_part_t &first = entry.parts[0];
    const gs1_part_t &second = entry.parts[1];
    QStringList lengths;
    bool every = true;
    for (int length = second.min; length <= second.max; ++length) {
        if (allowsLength(Check(second.check), length)) {
            lengths << QString::number(first.max + length);
        } else {
            every = false;
        }
    }
    if (every || first.min != first.max) {
        return lengthText(first.min + second.min, first.max + second.max);
    }
    const QString last = lengths.takeLast();
    return lengths.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

// Why @p value cannot be the data of @p ai of @p entry; empty when it can.
QString valueProblem(const QByteArray &ai, const gs1_ai_t &entry, const QString &value)
{
    const QString name = QStringLiteral("AI (%1)").arg(QLatin1String(ai));
    const gs1_part_t &first = entry.parts[0];
    const gs1_part_t &second = entry.parts[1];
    const int min = first.min + second.min;
    const int max = first.max + second.max;
    const bool allDigits = first.charset == Digits && (second.max == 0 || second.charset == Digits);
    const bool allowed = value.size() >= min && value.size() <= max
        && (value.size() < first.max
            || allowsLength(Check(second.check), int(value.size()) - first.max));
    if (!allowed) {
        return QStringLiteral("%1 takes %2 %3, not %4")
            .arg(name, lengthsText(entry),
                 allDigits ? QStringLiteral("digits") : QStringLiteral("characters"))
            .arg(value.size());
    }
    int start = 0;
    for (const gs1_part_t &part : entry.parts) {
        if (part.max == 0) {
            break;
        }
        const int end = std::min<int>(int(value.size()), start + part.max);
        for (int i = start; i < end; ++i) {
            if (!isIn(Charset(part.charset), value.at(i).unicode())) {
                QString where;
                if (second.max != 0) {
                    where = &part == &first ? QStringLiteral(" in its first %1").arg(first.max)
                                            : QStringLiteral(" after its first %1").arg(first.max);
                }
                return QStringLiteral("%1 takes only %2%3, not %4 (character %5 of its data)")
                    .arg(name, QLatin1String(charsetName(Charset(part.charset))), where,
                         shown(value, i))
                    .arg(i + 1);
            }
        }
        // Only a whole part is checked: a shorter one is a length problem, named above.
        const QByteArray digits = value.mid(start, end - start).toLatin1();
        if (part.check == CheckDigit && digits.size() == part.max) {
            // The longest numbers checked, SSCC and GSRN, have eighteen digits.
            int numbers[18] = {};
            for (int i = 0; i < digits.size() && i < 18; ++i) {
                numbers[i] = digits.at(i) - '0';
            }
            const int count = std::min<int>(int(digits.size()), 18);
            const int right = RetailDigits::checkDigit(numbers, count - 1);
            const int given = numbers[count - 1];
            if (right != given) {
                return QStringLiteral("%1 has the check digit %2 where %3 is right")
                    .arg(name)
                    .arg(given)
                    .arg(right);
            }
        }
        // The date of a date and time first, so that a message names the part that is wrong.
        if ((part.check == DateHour || part.check == DateTime) && digits.size() == part.max
            && !isDate(digits.constData())) {
            return QStringLiteral("%1 has %2, which is not a date YYMMDD")
                .arg(name, QString::fromLatin1(digits.left(6)));
        }
        if (digits.size() == part.max || part.min == 0) {
            const QString what = checkProblem(Check(part.check), digits);
            if (!what.isEmpty()) {
                return QStringLiteral("%1 has %2, which is not %3")
                    .arg(name, QString::fromLatin1(digits), what);
            }
        }
        start = end;
    }
    return QString();
}

} // namespace

QByteArray Gs1::ElementString::data() const
{
    QByteArray result;
    if (!isValid()) {
        return result;
    }
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const Element &element = elements[i];
        result += element.ai;
        result += element.value;
        if (!element.predefinedLength && i + 1 < elements.size()) {
            result += Separator;
        }
    }
    return result;
}

QString Gs1::ElementString::bracketForm() const
{
    QString result;
    if (!isValid()) {
        return result;
    }
    for (const Element &element : elements) {
        result += QLatin1Char('(') + QLatin1String(element.ai) + QLatin1Char(')')
            + QLatin1String(element.value);
    }
    return result;
}

Gs1::ElementString Gs1::parse(const QString &text)
{
    ElementString result;
    const auto fail = [&result](const QString &problem) {
        result.elements.clear();
        result.problem = problem;
        return result;
    };
    if (text.isEmpty()) {
        return fail(QStringLiteral("GS1 data is empty; it takes AIs in brackets, each followed "
                                   "by its data, such as (01)09506000134352(10)ABC123"));
    }
    if (text.at(0) != QLatin1Char('(')) {
        return fail(QStringLiteral("GS1 data starts with an AI in brackets, such as (01), not "
                                   "with %1")
                        .arg(shown(text, 0)));
    }
    // Every element starts at a bracket; its data runs to the next one.
    QHash<QByteArray, QByteArray> seen;
    int at = 0;
    while (at < text.size()) {
        const int close = int(text.indexOf(QLatin1Char(')'), at + 1));
        const int nextOpen = int(text.indexOf(QLatin1Char('('), at + 1));
        if (close < 0 || (nextOpen >= 0 && nextOpen < close)) {
            const int end = nextOpen >= 0 ? nextOpen : int(text.size());
            return fail(QStringLiteral("AI (%1 has no closing bracket")
                            .arg(shownText(text.mid(at + 1, end - at - 1))));
        }
        const QString aiText = text.mid(at + 1, close - at - 1);
        const bool digitsOnly = std::all_of(aiText.begin(), aiText.end(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        });
        if (aiText.size() < 2 || aiText.size() > 4 || !digitsOnly) {
            return fail(QStringLiteral("(%1) is not an AI; an AI is two to four digits")
                            .arg(shownText(aiText)));
        }
        const QByteArray ai = aiText.toLatin1();
        const gs1_ai_t *entry = findAi(ai);
        if (!entry) {
            return fail(QStringLiteral("AI (%1) is unknown").arg(aiText));
        }
        const int valueEnd = nextOpen >= 0 ? nextOpen : int(text.size());
        const QString value = text.mid(close + 1, valueEnd - close - 1);
        if (value.isEmpty()) {
            return fail(QStringLiteral("AI (%1) has no data").arg(aiText));
        }
        // A reader of the bracket form takes a ')' for the end of an AI.
        const int bracket = int(value.indexOf(QLatin1Char(')')));
        if (bracket >= 0) {
            return fail(QStringLiteral("AI (%1) has ')' in its data (character %2), which the "
                                       "bracket form cannot hold")
                            .arg(aiText)
                            .arg(bracket + 1));
        }
        const QString problem = valueProblem(ai, *entry, value);
        if (!problem.isEmpty()) {
            return fail(problem);
        }
        const QByteArray bytes = value.toLatin1();
        const auto earlier = seen.constFind(ai);
        if (earlier == seen.constEnd()) {
            seen.insert(ai, bytes);
        } else if (*earlier != bytes) {
            return fail(QStringLiteral("AI (%1) appears twice with different data").arg(aiText));
        }
        result.elements.push_back({ai, bytes, isPredefinedLength(ai)});
        at = valueEnd;
    }
    return result;
}

namespace {

QString textOf(const AbstractBarcode &barcode)
{
    const QString text = barcode.data();
    if (!text.isNull()) {
        return text;
    }
    const QByteArray bytes = barcode.byteArrayData();
    return QString::fromLatin1(bytes.constData(), bytes.size());
}

} // namespace

QByteArray Gs1::encoderData(const AbstractBarcode &barcode)
{
    return parse(textOf(barcode)).data();
}

QString Gs1::humanReadableText(const AbstractBarcode &barcode)
{
    return parse(textOf(barcode)).bracketForm();
}

QString Zolvar::gs1Problem(const QString &data)
{
    return Gs1::parse(data).problem;
}
