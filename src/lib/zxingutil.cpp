#include "zxingutil_p.h"

#include "symbol_p.h"
#include "symbolrenderer_p.h"

#include <QByteArray>
#include <QString>

#include <ZXing/BitMatrix.h>

#include <cstdint>
#include <type_traits>

std::wstring Zolvar::ZXingUtil::toStdWString(const QString &text)
{
    // One element per code point: surrogate pairs joined, a lone surrogate replaced, as
    // QString::toUcs4 does, without its intermediate vector.
    std::wstring result;
    result.reserve(std::size_t(text.size()));
    const QChar *c = text.constData();
    const QChar *const end = c + text.size();
    for (; c != end; ++c) {
        const ushort u = c->unicode();
        if (QChar::isHighSurrogate(u) && c + 1 != end && c[1].isLowSurrogate()) {
            result.push_back(wchar_t(QChar::surrogateToUcs4(u, c[1].unicode())));
            ++c;
        } else if (QChar::isSurrogate(u)) {
            result.push_back(wchar_t(QChar::ReplacementCharacter));
        } else {
            result.push_back(wchar_t(u));
        }
    }
    return result;
}

std::wstring Zolvar::ZXingUtil::toStdWString(const QByteArray &bytes)
{
    std::wstring result;
    result.reserve(std::size_t(bytes.size()));
    for (const char c : bytes) {
        // Through unsigned char, so that 0x80–0xFF do not become negative code points.
        result.push_back(wchar_t(static_cast<unsigned char>(c)));
    }
    return result;
}

std::wstring Zolvar::ZXingUtil::toStdWString(const QVariant &data)
{
    switch (data.userType()) {
    case QMetaType::QString:
        return toStdWString(data.toString());
    case QMetaType::QByteArray:
        return toStdWString(data.toByteArray());
    default:
        return {};
    }
}

Zolvar::Symbol Zolvar::ZXingUtil::toSymbol(const ZXing::BitMatrix &matrix, int margin)
{
    // The matrix keeps one byte per module, 0 for a light one.
    static_assert(std::is_same<decltype(matrix.row(0).begin()), const std::uint8_t *>::value,
                  "ZXing keeps its modules as bytes");
    const int width = matrix.width();
    const int height = matrix.height();
    if (width <= 0 || height <= 0) {
        return Symbol();
    }
    // Rows follow each other without a gap.
    const Symbol::Cells cells {matrix.row(0).begin(), width};
    return Symbol::fromCells(height == 1 ? Symbol::Row : Symbol::Matrix, width, height, margin,
                             cells);
}

QImage Zolvar::ZXingUtil::toImage(const ZXing::BitMatrix &matrix, const QColor &foreground,
                                  const QColor &background)
{
    // PDF417 and EAN-13, the codes of ZXing's writer, share their colour rule.
    return renderSymbol(toSymbol(matrix, 0),
                        symbolColours(symbology(PDF417)->colours, foreground, background));
}
