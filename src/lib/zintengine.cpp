#include "zintengine_p.h"

#include "barcodeoptions.h"
#include "barcodeutil_p.h"
#include "encodecheck_p.h"

#include <QVariant>

#include <zint.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

using namespace Zolvar;

namespace {

using ZintPointer = std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)>;

// libzint keeps a row's modules packed eight to a byte, the leftmost in bit 0 of the first.
constexpr int RowBytes = int(sizeof(zint_symbol::encoded_data[0]));
constexpr int MaxRows =
    int(sizeof(zint_symbol::encoded_data) / sizeof(zint_symbol::encoded_data[0]));
constexpr int MaxWidth = RowBytes * 8;
// Rows of their own heights are drawn at most this many modules high in all: libzint makes them
// a few hundred high at most, and a wrong height must not become a huge image.
constexpr int MaxHeight = 4096;

// Row @p y of libzint into @p words, which are clear: eight modules a byte, as the symbol
// keeps them from its first bit on.
void copyRow(const zint_symbol &zint, int y, Symbol::Word *words, int width)
{
    const int bytes = (width + 7) / 8;
    for (int i = 0; i < bytes; ++i) {
        words[i / 8] |= Symbol::Word(zint.encoded_data[y][i]) << (8 * (i % 8));
    }
    if (width % Symbol::WordBits != 0) {
        // What libzint may leave beyond the width is no module.
        words[(width - 1) / Symbol::WordBits] &=
            (Symbol::Word(1) << (width % Symbol::WordBits)) - 1;
    }
}

// The modules that each of libzint's rows is high: its own height, or a share of what the
// symbol's height leaves to the rows without one.
std::vector<int> rowHeights(const zint_symbol &zint)
{
    float fixed = 0;
    int shared = 0;
    for (int y = 0; y < zint.rows; ++y) {
        if (zint.row_height[y] > 0) {
            fixed += zint.row_height[y];
        } else {
            ++shared;
        }
    }
    const float share = shared > 0 ? (zint.height - fixed) / float(shared) : 0;
    std::vector<int> heights(std::size_t(zint.rows));
    for (int y = 0; y < zint.rows; ++y) {
        const float height = zint.row_height[y] > 0 ? zint.row_height[y] : share;
        // A NaN or a huge height stays within the bound below.
        heights[std::size_t(y)] =
            height >= 1 && height < float(MaxHeight) ? int(std::lround(height)) : 1;
    }
    return heights;
}

Symbol linearSymbol(const zint_symbol &zint, int quietZone)
{
    ModuleRow row(zint.width);
    if (row.isNull()) {
        return Symbol();
    }
    {
        ModuleRow::Writer out(row);
        for (int x = 0; x < zint.width; x += 8) {
            const int count = std::min(8, zint.width - x);
            out.append(std::uint32_t(zint.encoded_data[0][x / 8]) & ((1u << count) - 1), count);
        }
    }
    return Symbol::row(std::move(row), quietZone);
}

// Dark modules over [from, to) of the symbol's row @p y, a word at a time.
void darken(Symbol &symbol, int y, int from, int to)
{
    Symbol::Word *words = symbol.rowWords(y);
    for (int x = from; x < to;) {
        const int bit = x % Symbol::WordBits;
        const int count = std::min(int(Symbol::WordBits) - bit, to - x);
        const Symbol::Word run =
            count == int(Symbol::WordBits) ? ~Symbol::Word(0) : (Symbol::Word(1) << count) - 1;
        words[x / Symbol::WordBits] |= run << bit;
        x += count;
    }
}

Symbol matrixSymbol(const zint_symbol &zint, const ZintSymbology &symbology)
{
    std::vector<int> heights(std::size_t(zint.rows), 1);
    if (symbology.shape != ZintShape::Matrix) {
        heights = rowHeights(zint);
    }
    // libzint leaves the bars that bind a stack of rows (Code 16K, Code 49, Codablock-F) to its
    // drawing: a bar above and below, and a separator over the first module row of each row
    // after the first.
    const bool bound =
        symbology.shape == ZintShape::Rows && (zint.output_options & BARCODE_BIND) && zint.rows > 1;
    const int binding = bound ? std::max(1, std::min(zint.border_width, 16)) : 0;
    int total = 2 * binding;
    for (const int height : heights) {
        total += height;
        if (total > MaxHeight) {
            return Symbol();
        }
    }
    Symbol symbol = Symbol::matrix(zint.width, total, symbology.quietZone);
    if (symbol.isNull()) {
        return symbol;
    }
    int at = binding;
    for (int y = 0; y < zint.rows; ++y) {
        copyRow(zint, y, symbol.rowWords(at), zint.width);
        for (int copy = 1; copy < heights[std::size_t(y)]; ++copy) {
            std::memcpy(symbol.rowWords(at + copy), symbol.rowWords(at),
                        sizeof(Symbol::Word) * std::size_t(symbol.wordsPerRow()));
        }
        if (bound && y > 0) {
            // Codablock-F's separators leave out its start and stop patterns.
            const int inset = symbology.id == BARCODE_CODABLOCKF ? 11 : 0;
            darken(symbol, at, inset, std::max(inset, zint.width - inset));
        }
        at += heights[std::size_t(y)];
    }
    for (int y = 0; y < binding; ++y) {
        darken(symbol, y, 0, zint.width);
        darken(symbol, total - 1 - y, 0, zint.width);
    }
    return symbol;
}

Symbol symbolFrom(const zint_symbol &zint, const ZintSymbology &symbology)
{
    if (zint.rows < 1 || zint.rows > MaxRows || zint.width < 1 || zint.width > MaxWidth) {
        return Symbol();
    }
    if (symbology.shape == ZintShape::Linear && zint.rows == 1) {
        return linearSymbol(zint, symbology.quietZone);
    }
    return matrixSymbol(zint, symbology);
}

// libzint's own words on a refusal, without its "Error 123: " in front.
QString zintWords(const zint_symbol &zint)
{
    QString words = ZintEngine::printable(zint.errtxt, sizeof(zint.errtxt));
    const int colon = int(words.indexOf(QLatin1String(": ")));
    if (colon > 0
        && (words.startsWith(QLatin1String("Error "))
            || words.startsWith(QLatin1String("Warning ")))) {
        words = words.mid(colon + 2);
    }
    return words.isEmpty() ? QStringLiteral("no reason given") : words;
}

QString refusal(int status, const char *name, const zint_symbol &zint)
{
    const QString symbology = QString::fromLatin1(name);
    const QString words = zintWords(zint);
    switch (status) {
    case ZINT_ERROR_TOO_LONG:
        return QStringLiteral("the data is too long for %1 (libzint: %2)").arg(symbology, words);
    case ZINT_ERROR_INVALID_DATA:
        return QStringLiteral("%1 cannot encode the data (libzint: %2)").arg(symbology, words);
    case ZINT_ERROR_INVALID_CHECK:
        return QStringLiteral("the check digit of the data is not the one %1 has (libzint: %2)")
            .arg(symbology, words);
    case ZINT_ERROR_INVALID_OPTION:
        return QStringLiteral("%1 cannot take these options (libzint: %2)").arg(symbology, words);
    case ZINT_WARN_NONCOMPLIANT:
        return QStringLiteral("%1 of this data would break the GS1 rules (libzint: %2)")
            .arg(symbology, words);
    case ZINT_ERROR_MEMORY:
        return QStringLiteral("there was no memory to encode %1").arg(symbology);
    default:
        return QStringLiteral("libzint could not encode %1 (libzint: %2)").arg(symbology, words);
    }
}

// The symbol that the last check on this thread made, for the encoder that comes next; its
// data as the barcode holds it, so that finding it costs no conversion.
struct LastCheck
{
    const ZintSymbology *symbology = nullptr;
    QString text;
    QByteArray bytes;
    bool isText = false;
    Symbol symbol;

    bool holds(const ZintSymbology &of, const QVariant &data) const
    {
        if (symbology != &of) {
            return false;
        }
        if (data.userType() == QMetaType::QString) {
            return isText && data.toString() == text;
        }
        return !isText && data.userType() == QMetaType::QByteArray && data.toByteArray() == bytes;
    }
    void forget()
    {
        symbology = nullptr;
        text.clear();
        bytes.clear();
    }
};

LastCheck &lastCheck()
{
    thread_local LastCheck last;
    return last;
}

} // namespace

QString ZintEngine::printable(const char *text, std::size_t size)
{
    QString shown;
    for (std::size_t i = 0; i < size && text[i] != '\0'; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f) {
            shown += QLatin1Char(char(c));
        } else {
            shown += QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
        }
    }
    return shown;
}

ZintEngine::Encoded ZintEngine::encode(const ZintSymbology &symbology, const char *name,
                                       const QByteArray &data, bool text)
{
    Encoded encoded;
    if (data.isEmpty()) {
        encoded.problem = QStringLiteral("there is no data to encode");
        return encoded;
    }
    if (data.size() > symbology.capacity) {
        encoded.problem = QStringLiteral("the data is too long for %1: %2 bytes, and it holds at "
                                         "most %3")
                              .arg(QString::fromLatin1(name))
                              .arg(data.size())
                              .arg(symbology.capacity);
        return encoded;
    }
    const ZintPointer zint(ZBarcode_Create(), ZBarcode_Delete);
    if (!zint) {
        encoded.problem =
            QStringLiteral("there was no memory to encode %1").arg(QLatin1String(name));
        return encoded;
    }
    zint->symbology = symbology.id;
    if (symbology.input == ZintInput::Gs1) {
        zint->input_mode = GS1_MODE | GS1PARENS_MODE;
    } else {
        zint->input_mode = text ? UNICODE_MODE : DATA_MODE;
    }
    zint->option_1 = symbology.option1;
    zint->option_2 = symbology.option2;
    zint->option_3 = symbology.option3;
    const int status = ZBarcode_Encode(
        zint.get(), reinterpret_cast<const unsigned char *>(data.constData()), data.size());
    // An element string that libzint only warns is not what GS1 allows (a wrong check digit)
    // is refused too. Other warnings leave a symbol that readers read: a Han Xin text in GB 18030
    // without an ECI to say so, as its readers take it by default.
    if (status >= ZINT_ERROR
        || (status == ZINT_WARN_NONCOMPLIANT && symbology.input == ZintInput::Gs1)) {
        encoded.problem = refusal(status, name, *zint);
        return encoded;
    }
    encoded.symbol = symbolFrom(*zint, symbology);
    if (encoded.symbol.isNull()) {
        encoded.problem =
            QStringLiteral("the symbol of %1 is too large to draw").arg(QLatin1String(name));
    }
    return encoded;
}

Symbol ZintEngine::symbolOf(const ZintSymbology &symbology, const AbstractBarcode &barcode)
{
    const AbstractBarcodePrivate *d = AbstractBarcodePrivate::get(&barcode);
    LastCheck &last = lastCheck();
    if (last.holds(symbology, d->m_data)) {
        last.forget();
        return std::move(last.symbol);
    }
    const bool text = d->m_data.userType() == QMetaType::QString;
    const QByteArray data = text                        ? d->m_data.toString().toUtf8()
        : d->m_data.userType() == QMetaType::QByteArray ? d->m_data.toByteArray()
                                                        : QByteArray();
    const char *name = d->m_symbology ? d->m_symbology->name : "";
    return encode(symbology, name, data, text).symbol;
}

bool ZintEngine::check(const ZintSymbology &symbology, DataCheck &check)
{
    EncodeCheckPrivate *d = check.d;
    d->capacity = symbology.capacity;
    const DataUnits &units = check.units;
    // A UTF-16 unit is at least a byte of UTF-8: a longer text is not looked at.
    if (units.size() > symbology.capacity) {
        d->length = units.size();
        return true;
    }
    QByteArray data;
    if (units.isText()) {
        data = units.text().toUtf8();
    } else {
        data.resize(units.size());
        for (int i = 0; i < units.size(); ++i) {
            data[i] = char(units.at(i));
        }
    }
    d->length = data.size();
    if (data.size() > symbology.capacity) {
        return true;
    }
    const char *name = d->symbology ? d->symbology->name : "";
    Encoded encoded = encode(symbology, name, data, units.isText());
    if (encoded.symbol.isNull()) {
        d->problem = EncodeCheck::Unencodable;
        if (symbology.input == ZintInput::Gs1) {
            // On an element string the library's own words are the clearer ones.
            d->gs1Problem = gs1Problem(units.isText() ? units.text() : QString::fromLatin1(data));
        }
        d->refusal = encoded.problem;
        return false;
    }
    LastCheck &last = lastCheck();
    last.symbology = &symbology;
    last.isText = units.isText();
    if (last.isText) {
        last.text = units.text();
        last.bytes.clear();
    } else {
        last.bytes = data;
        last.text.clear();
    }
    last.symbol = std::move(encoded.symbol);
    return true;
}
