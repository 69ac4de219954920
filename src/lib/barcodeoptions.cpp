/*
 * Holds the option values chosen for a barcode and judges them against a symbology. The setters
 * store what they are given unchecked; chosen() turns the values into flags by comparing them with
 * their defaults, and problems() takes away the flags that the symbology's descriptor supports.
 * Only when no flag is left over do the descriptor's rules read the values themselves, and check()
 * reduces the outcome to one message. The functions at the end build the problems and the quoted
 * values for messages.
 */
#include "barcodeoptions.h"
#include "barcodeoptions_p.h"
#include "symbologydescriptor_p.h"
#include "zolvar.h"

#include <QStringList>

using namespace Zolvar;

BarcodeOptions::BarcodeOptions()
    : d(new BarcodeOptionsPrivate)
{ }

// Defaulted here, where BarcodeOptionsPrivate is a complete type, as a smart pointer needs it to
// be to copy or release the data.
BarcodeOptions::BarcodeOptions(const BarcodeOptions &other) = default;
BarcodeOptions::BarcodeOptions(BarcodeOptions &&other) noexcept = default;
BarcodeOptions &BarcodeOptions::operator=(const BarcodeOptions &other) = default;
BarcodeOptions &BarcodeOptions::operator=(BarcodeOptions &&other) noexcept = default;
BarcodeOptions::~BarcodeOptions() = default;

// Compares values, so two objects built separately can be equal. A field added to
// BarcodeOptionsPrivate has to be added here too, or objects that differ only in it would compare
// equal.
bool BarcodeOptions::operator==(const BarcodeOptions &other) const
{
    const BarcodeOptionsPrivate &a = *d;
    const BarcodeOptionsPrivate &b = *other.d;
    return a.errorCorrection == b.errorCorrection && a.symbolSize == b.symbolSize
        && a.encodation == b.encodation && a.columns == b.columns && a.rectangle == b.rectangle
        && a.eci == b.eci && a.checkCharacter == b.checkCharacter && a.fullAscii == b.fullAscii
        && a.gs1 == b.gs1 && a.humanReadableText == b.humanReadableText;
}

QString BarcodeOptions::errorCorrection() const
{
    return d->errorCorrection;
}
void BarcodeOptions::setErrorCorrection(const QString &level)
{
    // Any text is taken; whether a symbology can read it is asked only when problems() runs its
    // rules.
    d->errorCorrection = level;
}
QString BarcodeOptions::symbolSize() const
{
    return d->symbolSize;
}
void BarcodeOptions::setSymbolSize(const QString &size)
{
    d->symbolSize = size;
}
int BarcodeOptions::columns() const
{
    return d->columns;
}
void BarcodeOptions::setColumns(int columns)
{
    d->columns = columns;
}
QString BarcodeOptions::encodation() const
{
    return d->encodation;
}
void BarcodeOptions::setEncodation(const QString &encodation)
{
    d->encodation = encodation;
}
bool BarcodeOptions::rectangle() const
{
    return d->rectangle;
}
void BarcodeOptions::setRectangle(bool rectangle)
{
    d->rectangle = rectangle;
}
bool BarcodeOptions::eci() const
{
    return d->eci;
}
void BarcodeOptions::setEci(bool eci)
{
    d->eci = eci;
}
bool BarcodeOptions::checkCharacter() const
{
    return d->checkCharacter;
}
void BarcodeOptions::setCheckCharacter(bool check)
{
    d->checkCharacter = check;
}
bool BarcodeOptions::fullAscii() const
{
    return d->fullAscii;
}
void BarcodeOptions::setFullAscii(bool fullAscii)
{
    d->fullAscii = fullAscii;
}
bool BarcodeOptions::gs1() const
{
    return d->gs1;
}
void BarcodeOptions::setGs1(bool gs1)
{
    d->gs1 = gs1;
}
BarcodeOptions::TextVisibility BarcodeOptions::humanReadableText() const
{
    return d->humanReadableText;
}
void BarcodeOptions::setHumanReadableText(TextVisibility visibility)
{
    d->humanReadableText = visibility;
}

// An option counts as chosen when its value differs from the default, so setting the default is
// the same as setting nothing: setGs1(false) leaves no flag.
BarcodeOptions::Options BarcodeOptions::chosen() const
{
    Options options;
    options.setFlag(ErrorCorrection, !d->errorCorrection.isEmpty());
    options.setFlag(SymbolSize, !d->symbolSize.isEmpty());
    // Zero stands for no choice; a negative number sets the flag as well.
    options.setFlag(Columns, d->columns != 0);
    options.setFlag(Encodation, !d->encodation.isEmpty());
    options.setFlag(Rectangle, d->rectangle);
    options.setFlag(Eci, d->eci);
    options.setFlag(CheckCharacter, d->checkCharacter);
    options.setFlag(FullAscii, d->fullAscii);
    options.setFlag(Gs1, d->gs1);
    options.setFlag(HumanReadableText, d->humanReadableText != DefaultText);
    return options;
}

// A type without a descriptor supports nothing, which makes every chosen option a problem for it.
BarcodeOptions::Options BarcodeOptions::supported(BarcodeType type)
{
    const SymbologyDescriptor *symbology = Zolvar::symbology(type);
    return symbology ? symbology->options : NoOption;
}

namespace {

// How options are named for people, the same as the command line's long options.
QString optionName(BarcodeOptions::Option option)
{
    // There is no default label, so compilers that check switches over enumerations can point out
    // an option added without a name.
    switch (option) {
    case BarcodeOptions::ErrorCorrection:
        return QStringLiteral("error correction");
    case BarcodeOptions::SymbolSize:
        return QStringLiteral("symbol size");
    case BarcodeOptions::Columns:
        return QStringLiteral("columns");
    case BarcodeOptions::Encodation:
        return QStringLiteral("encodation");
    case BarcodeOptions::Rectangle:
        return QStringLiteral("rectangle");
    case BarcodeOptions::Eci:
        return QStringLiteral("ECI");
    case BarcodeOptions::CheckCharacter:
        return QStringLiteral("check character");
    case BarcodeOptions::FullAscii:
        return QStringLiteral("full ASCII");
    case BarcodeOptions::Gs1:
        return QStringLiteral("GS1");
    case BarcodeOptions::HumanReadableText:
        return QStringLiteral("human-readable text");
    case BarcodeOptions::NoOption:
        break;
    }
    // Reached for NoOption and for a value that is no single enumerator, such as two flags
    // combined.
    return QString();
}

// The symbologies that have @p option, in the order of the enumeration.
QString typesWith(BarcodeOptions::Option option)
{
    QStringList names;
    for (auto it = symbologies().begin; it != symbologies().end; ++it) {
        if ((*it)->options & option) {
            names << QString::fromLatin1((*it)->name);
        }
    }
    // problems() looks for the comma to tell several names from one, so a single name must not
    // contain any.
    return names.join(QStringLiteral(", "));
}

} // namespace

QList<BarcodeOptions::OptionProblem> BarcodeOptions::problems(BarcodeType type) const
{
    QList<OptionProblem> found;
    const SymbologyDescriptor *symbology = Zolvar::symbology(type);
    const Options unsupported = chosen() & ~supported(type);
    // Problems come in the order of the flag bits. HumanReadableText has to stay the highest flag,
    // as the loop would not reach one above it.
    for (unsigned bit = 1; bit <= HumanReadableText; bit <<= 1) {
        const auto option = Option(bit);
        if (unsupported & option) {
            const QString types = typesWith(option);
            // This form of arg() fills all four places in one pass, so a percent sign in an
            // inserted name is not taken for another place.
            found.append({OptionProblem::Lacking, option,
                          QStringLiteral("%1 has no %2 option; %3 %4")
                              .arg(symbology ? QString::fromLatin1(symbology->name)
                                             : QStringLiteral("No symbology"),
                                   optionName(option), types,
                                   types.contains(QLatin1Char(',')) ? QStringLiteral("have it")
                                                                    : QStringLiteral("has it"))});
        }
    }
    // The values are read only where every option is one the symbology has.
    if (!symbology || !found.isEmpty()) {
        // With no option chosen the list is empty even for a type without a symbology, so an empty
        // list does not prove that the type exists.
        return found;
    }
    // A failing rule does not stop the others, so several problems can be returned together.
    for (std::size_t i = 0; i < symbology->optionRuleCount; ++i) {
        const OptionProblem problem = symbology->optionRules[i](*this);
        if (problem.kind != OptionProblem::NoProblem) {
            found.append(problem);
        }
    }
    return found;
}

// Gives the lacking option with the lowest flag, or else the first failing rule in the
// descriptor's order. Since an empty string means no problem, a rule that fails has to supply a
// message.
QString BarcodeOptions::check(BarcodeType type) const
{
    const QList<OptionProblem> found = problems(type);
    return found.isEmpty() ? QString() : found.first().message;
}

BarcodeOptions::OptionProblem Zolvar::unreadableOption(BarcodeOptions::Options options,
                                                       const QString &message)
{
    return {BarcodeOptions::OptionProblem::Unreadable, options, message};
}

// The limit counts UTF-16 units read, not characters written. An escape is longer than its unit,
// so the result can reach 32 * 6 + 3 + 2 = 197 characters.
QString Zolvar::shownOptionValue(const QString &value)
{
    enum {
        LongestShown = 32,
    };
    QString shown;
    for (int i = 0; i < value.size() && i < LongestShown; ++i) {
        const ushort u = value.at(i).unicode();
        // Covers the controls below 0x20, DEL and 0x80 to 0x9f; an escape character, 0x1b, comes
        // out as \x1b.
        if (u < 0x20 || (u >= 0x7f && u < 0xa0)) {
            shown += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
        } else if (QChar::isSurrogate(u)) {
            // A pair cut in two, or half of one, is shown by its code unit.
            const bool pair = QChar::isHighSurrogate(u) && i + 1 < value.size()
                && i + 1 < LongestShown && QChar::isLowSurrogate(value.at(i + 1).unicode());
            // The low half is copied with the high one and skipped, or the next round would escape
            // it as a lone half. A high half at index 31 is escaped, because its partner lies
            // beyond the limit.
            if (pair) {
                shown += value.mid(i, 2);
                ++i;
            } else {
                shown += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
            }
        } else {
            shown += QChar(u);
        }
    }
    // A value of exactly 32 units is shown whole; one of 33 loses its last unit and gains the
    // dots.
    if (value.size() > LongestShown) {
        shown += QStringLiteral("...");
    }
    return QLatin1Char('\'') + shown + QLatin1Char('\'');
}
