#include "batchpattern_p.h"

#include "printable_p.h"

namespace ZolvarTools {
namespace BatchPattern {

namespace {

struct Field
{
    enum Kind { Percent, Number, Data, Bad } kind = Bad;
    int width = 0; // digits of a padded number; 0 for none
    int length = 0; // characters of the pattern it takes, '%' included
};

// The field that starts with the '%' at @p at.
Field fieldAt(const QString &pattern, int at)
{
    const auto charAt = [&pattern](int i) { return i < pattern.size() ? pattern.at(i) : QChar(); };
    const QChar next = charAt(at + 1);
    if (next == QLatin1Char('%')) {
        return {Field::Percent, 0, 2};
    }
    if (next == QLatin1Char('n')) {
        return {Field::Number, 0, 2};
    }
    if (next == QLatin1Char('s')) {
        return {Field::Data, 0, 2};
    }
    const QChar width = charAt(at + 2);
    if (next == QLatin1Char('0') && width >= QLatin1Char('1') && width <= QLatin1Char('9')
        && charAt(at + 3) == QLatin1Char('n')) {
        return {Field::Number, width.unicode() - '0', 4};
    }
    return {};
}

} // namespace

QString problem(const QString &pattern)
{
    bool varies = false;
    for (int i = 0; i < pattern.size(); ++i) {
        if (pattern.at(i) != QLatin1Char('%')) {
            continue;
        }
        const Field field = fieldAt(pattern, i);
        if (field.kind == Field::Bad) {
            // Joined, not arg(): "%0W" would be taken for a placeholder.
            return QStringLiteral("--output ") + quoted(pattern)
                + QStringLiteral(": a pattern takes %n (the line number), %0Wn (the line number "
                                 "in W digits, 1 to 9), %s (the data) and %% only");
        }
        varies = varies || field.kind != Field::Percent;
        i += field.length - 1;
    }
    if (!varies) {
        return QStringLiteral("--batch writes one file per line; give --output a pattern with "
                              "%n (the line number) or %s (the data), such as 'label-%n.png'");
    }
    return QString();
}

QString outputName(const QString &pattern, int lineNumber, const QByteArray &line)
{
    QString name;
    for (int i = 0; i < pattern.size(); ++i) {
        const Field field =
            pattern.at(i) == QLatin1Char('%') ? fieldAt(pattern, i) : Field {Field::Bad, 0, 0};
        switch (field.kind) {
        case Field::Percent:
            name += QLatin1Char('%');
            break;
        case Field::Number:
            name += QStringLiteral("%1").arg(lineNumber, field.width, 10, QLatin1Char('0'));
            break;
        case Field::Data:
            name += safeName(line);
            break;
        case Field::Bad:
            name += pattern.at(i);
            continue;
        }
        i += field.length - 1;
    }
    return name;
}

QString safeName(const QByteArray &line, int longest)
{
    QString name;
    for (const char c : line.left(longest)) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == '.' || c == '-' || c == '_';
        name += safe ? QLatin1Char(c) : QLatin1Char('_');
    }
    // A name of dots alone would be this directory or its parent, and one that begins with '-'
    // an option to the next command that is handed it.
    if (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char('-'))) {
        name[0] = QLatin1Char('_');
    }
    return name;
}

} // namespace BatchPattern
} // namespace ZolvarTools
