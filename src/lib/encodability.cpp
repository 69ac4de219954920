/*
 * Tells whether a barcode type can carry given data unchanged, with a loss or not at all, and puts
 * the answer into words. Both checkEncodable overloads lead to EncodeCheckPrivate::check, which
 * finds the symbology's descriptor, reads the data as 16-bit units and lets the descriptor's data
 * rule judge them through a DataCheck. The steps that rules share write their findings into one
 * EncodeCheckPrivate, which the returned EncodeCheck exposes. Nothing is encoded here, and
 * reason() builds its sentence from the stored findings when it is called.
 */
#include "encodability.h"

#include "barcodeoptions.h"
#include "encodecheck_p.h"
#include "retaildigits_p.h"
#include "symbologydescriptor_p.h"

#include <QByteArray>
#include <QSharedData>
#include <QVariant>

using namespace Zolvar;

namespace {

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
            // Control characters have no visible form, so an escape character shows as \x1b.
            shown += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
        } else if (c.isSurrogate() && character.size() == 1) {
            shown += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
        } else {
            shown += c;
        }
    }
    return QLatin1Char('\'') + shown + QLatin1Char('\'');
}

} // namespace

DataUnits::DataUnits(const QVariant &data)
{
    // Data of another type, a number for instance, leaves both members empty, so size() is 0 and
    // check() answers NoData.
    if (data.userType() == QMetaType::QString) {
        m_text = data.toString();
        m_isText = true;
    } else if (data.userType() == QMetaType::QByteArray) {
        m_bytes = data.toByteArray();
    }
}

QString DataUnits::character(int i) const
{
    if (!m_isText) {
        return QString(QChar(at(i)));
    }
    // The bound is tested before the next unit is read, so a high surrogate at the end of the text
    // comes back alone.
    const bool pair = m_text.at(i).isHighSurrogate() && i + 1 < m_text.size()
        && m_text.at(i + 1).isLowSurrogate();
    return m_text.mid(i, pair ? 2 : 1);
}

void DataCheck::problemAt(EncodeCheck::Problem problem, int i)
{
    // position stays at -1 until a problem is stored, so a rule that scans from left to right
    // reports the leftmost one.
    if (d->position < 0) {
        d->problem = problem;
        d->position = i;
        d->character = units.character(i);
    }
}

bool DataCheck::digitsOnly()
{
    for (int i = 0; i < units.size(); ++i) {
        const ushort u = units.at(i);
        // Only ASCII digits pass, since retailNumber turns a unit into its value by subtracting
        // '0'.
        if (u < '0' || u > '9') {
            problemAt(EncodeCheck::Unencodable, i);
            return false;
        }
    }
    return true;
}

void DataCheck::verifyCheck(int count, int check)
{
    d->checkDigit = check;
    // The units must be known to be digits by now. The EAN-8 number 96385073 computes to 4 but
    // ends in 3, so position becomes 7 and digits keeps all eight for reason().
    if (units.at(count - 1) - '0' != check) {
        d->problem = EncodeCheck::WrongCheckDigit;
        d->position = count - 1;
        d->character = units.character(count - 1);
        for (int i = 0; i < count; ++i) {
            d->digits += QChar(units.at(i));
        }
    }
}

bool DataCheck::retailNumber(int full)
{
    const int size = units.size();
    d->capacity = full;
    d->length = size;
    if (!digitsOnly()) {
        return false;
    }
    // With full at 13, twelve digits pass with nothing to verify, thirteen go on to the check
    // digit, and eleven or fourteen are refused.
    if (size != full - 1 && size != full) {
        d->problem = EncodeCheck::WrongLength;
        return false;
    }
    if (size == full) {
        RetailDigits::Digits digits;
        for (int i = 0; i < full - 1; ++i) {
            digits.value[std::size_t(i)] = units.at(i) - '0';
        }
        verifyCheck(full, RetailDigits::checkDigit(digits.value.data(), full - 1));
    }
    // True even after a wrong check digit: that problem is already stored, and a length within
    // capacity keeps check() from replacing it with TooLong.
    return true;
}

bool DataCheck::asciiOnly(qint64 capacity, bool questionMarkBeyondLatin1)
{
    d->capacity = capacity;
    // length counts what would be encoded, not what was given. A euro sign between two letters
    // gives length 3 with the flag and 2 without; an e with an acute accent lies within Latin-1
    // and is dropped either way.
    for (int i = 0; i < units.size(); ++i) {
        const ushort u = units.at(i);
        if (u < 0x80) {
            ++d->length;
        } else if (u > 0xff && questionMarkBeyondLatin1) {
            ++d->length; // a question mark
            problemAt(EncodeCheck::Replaced, i);
        } else {
            problemAt(EncodeCheck::Dropped, i);
        }
    }
    return true;
}

BarCodeUtil::TextSpan DataCheck::trimmedText()
{
    const BarCodeUtil::TextSpan span = BarCodeUtil::trimmedSpan(units.text());
    if (span.first == span.last) {
        d->problem = EncodeCheck::NoData; // white space alone: nothing is left to encode
    } else if (span.first > 0) {
        // One end is reported at most: with a space on both sides of AB the problem is at 0, with
        // one only after it at 2.
        problemAt(EncodeCheck::Trimmed, 0);
    } else if (span.last < units.size()) {
        problemAt(EncodeCheck::Trimmed, span.last);
    }
    return span;
}

EncodeCheck EncodeCheckPrivate::check(BarcodeType type, const QVariant &data,
                                      const BarcodeOptions &options)
{
    auto *d = new EncodeCheckPrivate;
    // result holds the object that d points to, so each return below hands back whatever was
    // filled in up to then.
    const EncodeCheck result(d);
    d->symbology = Zolvar::symbology(type);
    const DataUnits units(data);
    if (!d->symbology) {
        d->problem = EncodeCheck::NoSymbology;
        return result;
    }
    d->unit =
        QString::fromLatin1(units.isText() ? d->symbology->textUnit : d->symbology->bytesUnit);
    d->takes = QString::fromLatin1(d->symbology->takes);
    if (units.size() == 0) {
        d->problem = EncodeCheck::NoData;
        return result;
    }
    // The field starts as NoData, so it has to be cleared before the rules, which store a problem
    // only when they find one.
    d->problem = EncodeCheck::NoProblem;
    if (options.gs1() && (d->symbology->options & BarcodeOptions::Gs1)) {
        // A byte array is read as Latin-1 text, as the symbologies read it.
        d->gs1Problem = Zolvar::gs1Problem(data.userType() == QMetaType::QByteArray
                                               ? QString::fromLatin1(data.toByteArray())
                                               : data.toString());
        if (!d->gs1Problem.isEmpty()) {
            d->problem = EncodeCheck::Unencodable;
            return result;
        }
    }
    DataCheck check(d, units, options);
    // False marks a final refusal that the length test must not overwrite: fifteen digits for
    // EAN-13 stay WrongLength although 15 exceeds the capacity of 13.
    if (!d->symbology->dataRule(check)) {
        return result;
    }
    // A rule that returns true must have set capacity: it starts at -1, which even a length of 0
    // exceeds.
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
    // This depends on the order of the enumeration: values from Trimmed on count as encodable with
    // a change, so a new refusal has to come before Trimmed.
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
    return d->unit;
}

QString EncodeCheck::reason() const
{
    const QString name = d->symbology ? QString::fromLatin1(d->symbology->name) : QString();
    const QString &takes = d->takes;
    // position counts 16-bit units from 0 and the message counts from 1, so position 4 reads as
    // character 5.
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
        // The most specific explanation wins: the GS1 problem, then the refusal of another
        // library's writer, and last the general sentence about the character.
        if (!d->gs1Problem.isEmpty()) {
            return d->gs1Problem;
        }
        if (!d->refusal.isEmpty()) {
            return d->refusal;
        }
        return QStringLiteral("%1 cannot encode %2; %3").arg(name, character, takes);
    case WrongLength:
        // check() runs a data rule only once a symbology is found, so the pointer is set when a
        // rule reports this.
        return QStringLiteral("%1 takes %2; the data has %3")
            .arg(name, QString::fromLatin1(d->symbology->lengths))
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
    const SymbologyDescriptor *symbology = Zolvar::symbology(type);
    // An unknown type gives a null string.
    return symbology ? QString::fromLatin1(symbology->name) : QString();
}
