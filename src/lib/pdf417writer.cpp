#include "pdf417writer_p.h"

#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ZXVersion.h>

#include <QtGlobal>

#include <memory>
#include <stdexcept>

using namespace Zolvar;

#if (ZXING_VERSION_MAJOR == 1 && ZXING_VERSION_MINOR == 4)                                         \
    || (ZXING_VERSION_MAJOR == 2 && ZXING_VERSION_MINOR == 3)
#define ZOLVAR_PDF417_WRITER_DIMENSIONS 1

// ZXing 1.4 and 2.3 export their PDF417 writer, which takes the symbol's dimensions, but install
// no header for it: this is its interface as both libraries export it (2.3 adds members this
// does not call). The general writer's margin and level, set inline there, are its first two
// fields; the constructor of both writes them so.
namespace ZXing {
namespace Pdf417 {

class Encoder;

class Writer
{
public:
    Writer();
    Writer(Writer &&other);
    ~Writer();

    Writer &setMargin(int margin)
    {
        m_margin = margin;
        return *this;
    }
    Writer &setErrorCorrectionLevel(int level)
    {
        m_level = level;
        return *this;
    }
    Writer &setDimensions(int minCols, int maxCols, int minRows, int maxRows);
    Writer &setEncoding(CharacterSet encoding);
    BitMatrix encode(const std::wstring &contents, int width, int height) const;

private:
    int m_margin;
    int m_level;
    std::unique_ptr<Encoder> m_encoder;
};
static_assert(sizeof(Writer) == 16, "the layout of ZXing's writer");

} // namespace Pdf417
} // namespace ZXing
#endif

#ifdef ZOLVAR_PDF417_WRITER_DIMENSIONS
namespace {

// Rows of the symbol in @p matrix, whose rows are each several cells high: no two adjacent rows
// look alike, since their row indicators are of different clusters.
int rowCount(const ZXing::BitMatrix &matrix)
{
    int rows = matrix.height() > 0 ? 1 : 0;
    for (int y = 1; y < matrix.height(); ++y) {
        for (int x = 0; x < matrix.width(); ++x) {
            if (matrix.get(x, y) != matrix.get(x, y - 1)) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

// The writer turns its symbol by 90° when the request's shape (wider or higher) differs from
// the symbol's: asked wider than high first, and for a symbol higher than wide asked again the
// other way round, it returns the symbol upright at its smallest size. Throws as encode().
ZXing::BitMatrix encodeUpright(const ZXing::Pdf417::Writer &writer, const std::wstring &content,
                               int width)
{
    ZXing::BitMatrix matrix = writer.encode(content, 4, 1);
    if (matrix.width() != width && matrix.height() == width) {
        matrix = writer.encode(content, 1, 4);
    }
    if (matrix.width() != width) {
        // Another build of the library than the one this was written against shows here first.
        throw std::invalid_argument("PDF417 writer ignored the columns");
    }
    return matrix;
}

} // namespace
#endif

bool Pdf417Writer::hasColumnChoice()
{
#ifdef ZOLVAR_PDF417_WRITER_DIMENSIONS
    return true;
#else
    return false;
#endif
}

ZXing::BitMatrix Pdf417Writer::encode(const std::wstring &content, const Settings &settings)
{
    if (settings.columns == 0) {
        // Smaller than any symbol, and wider than high: the writer returns its smallest symbol.
        ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::PDF417);
        writer.setMargin(settings.margin);
        writer.setEccLevel(settings.level);
        if (settings.encoding != ZXing::CharacterSet::Unknown) {
            writer.setEncoding(settings.encoding);
        }
        return writer.encode(content, 4, 1);
    }
#ifdef ZOLVAR_PDF417_WRITER_DIMENSIONS
    if (settings.columns < 1 || settings.columns > MostColumns) {
        throw std::invalid_argument("PDF417 columns out of range");
    }
    ZXing::Pdf417::Writer writer;
    writer.setMargin(settings.margin);
    writer.setErrorCorrectionLevel(settings.level);
    if (settings.encoding != ZXing::CharacterSet::Unknown) {
        writer.setEncoding(settings.encoding);
    }
    writer.setDimensions(settings.columns, settings.columns, LeastRows, MostRows);
    const int margin = settings.margin < 0 ? 0 : settings.margin;
    return encodeUpright(writer, content, symbolWidth(settings.columns) + 2 * margin);
#else
    throw std::invalid_argument("PDF417 columns need ZXing 1.4 or 2.3");
#endif
}

int Pdf417Writer::dataCodeWords(const std::wstring &content, ZXing::CharacterSet encoding)
{
#ifdef ZOLVAR_PDF417_WRITER_DIMENSIONS
    // One data column at level 0: a row for each data code word, one for the length descriptor
    // and two for the check words.
    enum { LevelZeroCheckWords = 2 };
    ZXing::Pdf417::Writer writer;
    writer.setMargin(0);
    writer.setErrorCorrectionLevel(0);
    if (encoding != ZXing::CharacterSet::Unknown) {
        writer.setEncoding(encoding);
    }
    writer.setDimensions(1, 1, 1, MostCodeWords);
    try {
        return rowCount(encodeUpright(writer, content, symbolWidth(1))) - 1 - LevelZeroCheckWords;
    } catch (const std::invalid_argument &) {
        return -1;
    }
#else
    Q_UNUSED(content)
    Q_UNUSED(encoding)
    return -1;
#endif
}
