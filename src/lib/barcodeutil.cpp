/*
 * Stores the modules of a linear symbol and converts texts and table patterns for encoding. A
 * ModuleRow gets its memory once, on construction, so isNull() has to be checked before anything
 * is written to it.
 */
#include "barcodeutil_p.h"

#include "abstractbarcode.h"
#include "symbol_p.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <climits>
#include <new>

using namespace Zolvar;

ModuleRow::ModuleRow(std::int64_t size)
{
    // The size stays 0, so isNull() is false for an empty row.
    if (size <= 0) {
        return;
    }
    // Set before the row can fail, because isNull() tells a failed row from an empty one by its
    // nonzero size.
    m_size = int(std::min<std::int64_t>(size, INT_MAX));
    if (!fitsImage(size)) {
        return; // null: the row could never become an image
    }
    // Rounds up to whole words: 65 modules take (65 + 63) / 64 = 2. The final parentheses zero
    // them, making every module a space.
    m_words.reset(new (std::nothrow) std::uint64_t[std::size_t((size + 63) / 64)]());
}

bool ModuleRow::fitsImage(std::int64_t size)
{
    return Symbol::fitsImage(size + 2 * BarCodeUtil::QuietZone, 1);
}

QList<bool> BarCodeUtil::barSequence(const char *str)
{
    QList<bool> bars;
    bars.reserve(9);
    for (int i = 0; i < 9; ++i) {
        bars.append(str[i] == '1');
    }
    return bars;
}

QString BarCodeUtil::asciiOnly(const QString &text)
{
    QString ascii;
    ascii.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            ascii += c;
        }
    }
    return ascii;
}

QString BarCodeUtil::linearText(const AbstractBarcode &barcode)
{
    const QString text = barcode.data();
    if (!text.isEmpty()) {
        return text;
    }
    const QByteArray bytes = barcode.byteArrayData();
    // The length is passed on so that a NUL byte stays a character.
    return QString::fromLatin1(bytes.constData(), bytes.size());
}

BarCodeUtil::TextSpan BarCodeUtil::trimmedSpan(const QString &text)
{
    int first = 0;
    int last = text.size();
    while (first < last && text.at(first).isSpace()) {
        ++first;
    }
    while (last > first && text.at(last - 1).isSpace()) {
        --last;
    }
    return {first, last};
}

QString BarCodeUtil::trimmedText(const QString &text)
{
    const TextSpan span = trimmedSpan(text);
    return text.mid(span.first, span.last - span.first);
}
