#include "symbolfont_p.h"

#include "logging_p.h"

#include <QFile>
#include <QFileInfo>
#include <QRectF>
#include <QString>
#include <QVector>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

using namespace Zolvar;

namespace {

const char *const family_name = "DejaVu Sans Mono";

// DejaVu Sans Mono is some 340 KB; no monospaced font for digits comes near.
constexpr qint64 LargestFontFile = 64 * 1024 * 1024;

// ZOLVAR_FONT_FILE when set (a packager's own copy; the tests name a missing one), else
// Debian's path; fontconfig finds the font where another system keeps it.
QByteArray fontFile()
{
    if (qEnvironmentVariableIsSet("ZOLVAR_FONT_FILE")) {
        // A regular file of a font's size only: FreeType would wait for ever on a FIFO, and read
        // a device without end.
        const QByteArray chosen = qgetenv("ZOLVAR_FONT_FILE");
        const QFileInfo info(QFile::decodeName(chosen));
        return info.isFile() && info.size() <= LargestFontFile ? chosen : QByteArray();
    }
    const char *const debian = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    if (QFile::exists(QString::fromLatin1(debian))) {
        return debian;
    }
    QByteArray found;
    if (!FcInit()) {
        return found;
    }
    FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>(family_name));
    if (!pattern) {
        return found;
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    FcChar8 *family = nullptr;
    FcChar8 *file = nullptr;
    // fontconfig always offers some font; only the one asked for keeps the layout's measures.
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch
        && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch
        && qstrcmp(reinterpret_cast<const char *>(family), family_name) == 0) {
        found = reinterpret_cast<const char *>(file);
    }
    if (match) {
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

// A glyph as drawn at one size: its pixels, one byte each, and where they go from the pen.
struct Glyph
{
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    qreal advance = 0;
    std::vector<std::uint8_t> pixels;
};

// One face for the process; FreeType's face is not to be used from two threads at once. The
// glyphs it drew are kept: hinting a glyph costs far more than drawing a whole barcode.
class Face
{
public:
    Face()
    {
        const QByteArray file = fontFile();
        if (file.isEmpty() || FT_Init_FreeType(&m_library) != 0) {
            qCWarning(Log, "The font %s is missing: barcodes are drawn without their text",
                      family_name);
            return;
        }
        if (FT_New_Face(m_library, file.constData(), 0, &m_face) != 0) {
            qCWarning(Log, "The font file %s cannot be read: barcodes are drawn without their text",
                      file.constData());
            m_face = nullptr;
        }
    }
    ~Face()
    {
        if (m_face) {
            FT_Done_Face(m_face);
        }
        if (m_library) {
            FT_Done_FreeType(m_library);
        }
    }
    Face(const Face &) = delete;
    Face &operator=(const Face &) = delete;

    static Face &instance()
    {
        static Face face;
        return face;
    }

    FT_Face face() const { return m_face; }
    std::mutex &lock() { return m_lock; }

    /** The hinted monochrome glyph of @p c at @p size (26.6 pixels an em); under lock(). */
    const Glyph &glyph(char16_t c, FT_F26Dot6 size)
    {
        const std::uint64_t key = std::uint64_t(size) << 16 | c;
        const auto found = m_glyphs.find(key);
        if (found != m_glyphs.end()) {
            return found->second;
        }
        // Sizes follow the modules' scale: a bounded few in practice, but not by contract.
        if (m_glyphs.size() >= MaxGlyphs) {
            m_glyphs.clear();
        }
        Glyph &glyph = m_glyphs[key];
        setSize(size);
        if (FT_Load_Char(m_face, c, FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) {
            return glyph;
        }
        const FT_GlyphSlot slot = m_face->glyph;
        // A glyph far beyond its em (a font made so, whose units per em are few) would take its
        // size in memory, squared, when rendered: it is left out, as a missing one is.
        const FT_Pos largest = 4 * size + 16 * 64;
        if (slot->metrics.width > largest || slot->metrics.height > largest
            || std::abs(slot->metrics.horiAdvance) > largest
            || FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) {
            return glyph;
        }
        const FT_Bitmap &bitmap = slot->bitmap;
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.width = int(bitmap.width);
        glyph.rows = int(bitmap.rows);
        glyph.advance = slot->advance.x / 64.0;
        glyph.pixels.resize(std::size_t(bitmap.width) * bitmap.rows);
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            const unsigned char *bits = bitmap.buffer + std::ptrdiff_t(row) * bitmap.pitch;
            for (unsigned column = 0; column < bitmap.width; ++column) {
                glyph.pixels[std::size_t(row) * bitmap.width + column] =
                    (bits[column / 8] >> (7 - column % 8)) & 1;
            }
        }
        return glyph;
    }

    /** Sets the face to @p size (26.6 pixels an em); under lock(). */
    void setSize(FT_F26Dot6 size)
    {
        if (size != m_size) {
            FT_Set_Char_Size(m_face, 0, size, 72, 72);
            m_size = size;
        }
    }

private:
    enum : std::size_t { MaxGlyphs = 4096 };
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
    FT_F26Dot6 m_size = 0;
    std::unordered_map<std::uint64_t, Glyph> m_glyphs;
    std::mutex m_lock;
};

} // namespace

QString SymbolFont::family()
{
    return QString::fromLatin1(family_name);
}

qreal SymbolFont::emSize(const QString &text, const QRectF &box)
{
    const qreal byHeight = box.height() / DigitHeightEm;
    if (text.isEmpty()) {
        return byHeight;
    }
    return std::min(byHeight, box.width() / (text.size() * AdvanceEm));
}

bool SymbolFont::draw(QImage &image, const QString &text, const QRectF &box, QRgb colour)
{
    Face &shared = Face::instance();
    if (!shared.face() || image.depth() != 32) {
        return false;
    }
    const qreal em = emSize(text, box);
    // Below a few pixels no digit can be told from another; the band stays empty.
    if (!(em >= 4) || text.isEmpty()) {
        return true;
    }
    auto size = FT_F26Dot6(std::lround(em * 64));
    const std::lock_guard<std::mutex> locker(shared.lock());
    const auto advanceAt = [&](FT_F26Dot6 at) {
        qreal advance = 0;
        for (const QChar c : text) {
            advance += shared.glyph(c.unicode(), at).advance;
        }
        return advance;
    };
    qreal advance = advanceAt(size);
    // Hinting rounds each advance to whole pixels: a text that the em fits exactly can come out
    // wider than its box. A few steps down make it fit.
    for (int step = 0; step < 4 && advance > box.width() && size > 4 * 64; ++step) {
        size = std::max<FT_F26Dot6>(4 * 64, FT_F26Dot6(size * box.width() / advance) - 16);
        advance = advanceAt(size);
    }
    qreal pen = box.center().x() - advance / 2;
    const int baseline = int(std::lround(box.bottom()));
    // One detach, then lines by address: scanLine() checks for sharing on every call.
    auto *const bits = reinterpret_cast<QRgb *>(image.bits());
    const std::ptrdiff_t stride = image.bytesPerLine() / 4;
    const int width = image.width();
    const int height = image.height();
    for (const QChar c : text) {
        const Glyph &glyph = shared.glyph(c.unicode(), size);
        const int left = int(std::lround(pen)) + glyph.left;
        const int top = baseline - glyph.top;
        const int first = std::max(0, -left);
        const int last = std::min(glyph.width, width - left);
        for (int row = 0; row < glyph.rows; ++row) {
            const int y = top + row;
            if (y < 0 || y >= height) {
                continue;
            }
            QRgb *line = bits + y * stride + left;
            const std::uint8_t *pixels = glyph.pixels.data() + std::size_t(row) * glyph.width;
            for (int column = first; column < last; ++column) {
                if (pixels[column]) {
                    line[column] = colour;
                }
            }
        }
        pen += glyph.advance;
    }
    return true;
}

namespace {

struct OutlineTarget
{
    QPainterPath *path;
    qreal x;
    qreal y;
    qreal scale;

    QPointF at(const FT_Vector *v) const { return QPointF(x + v->x * scale, y - v->y * scale); }
};

OutlineTarget *targetOf(void *user)
{
    return static_cast<OutlineTarget *>(user);
}

} // namespace

QPainterPath SymbolFont::outline(const QString &text, const QRectF &box)
{
    QPainterPath path;
    Face &shared = Face::instance();
    FT_Face face = shared.face();
    if (!face || text.isEmpty()) {
        return path;
    }
    // Outlines at a fixed 64 pixels an em, scaled: the box may be a fraction of a unit.
    const qreal em = emSize(text, box);
    if (!(em > 0)) {
        return path;
    }
    enum { Design = 64 };
    const qreal scale = em / Design / 64;
    const std::lock_guard<std::mutex> locker(shared.lock());
    shared.setSize(Design * 64);
    qreal advance = 0; // in 26.6 units at the design size
    for (const QChar c : text) {
        if (FT_Load_Char(face, c.unicode(), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
            advance += face->glyph->advance.x;
        }
    }
    qreal x = box.center().x() - advance * scale / 2;
    FT_Outline_Funcs funcs {};
    funcs.move_to = [](const FT_Vector *to, void *user) {
        targetOf(user)->path->moveTo(targetOf(user)->at(to));
        return 0;
    };
    funcs.line_to = [](const FT_Vector *to, void *user) {
        targetOf(user)->path->lineTo(targetOf(user)->at(to));
        return 0;
    };
    funcs.conic_to = [](const FT_Vector *control, const FT_Vector *to, void *user) {
        targetOf(user)->path->quadTo(targetOf(user)->at(control), targetOf(user)->at(to));
        return 0;
    };
    funcs.cubic_to = [](const FT_Vector *c1, const FT_Vector *c2, const FT_Vector *to, void *user) {
        targetOf(user)->path->cubicTo(targetOf(user)->at(c1), targetOf(user)->at(c2),
                                      targetOf(user)->at(to));
        return 0;
    };
    for (const QChar c : text) {
        if (FT_Load_Char(face, c.unicode(), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) {
            continue;
        }
        OutlineTarget target {&path, x, box.bottom(), scale};
        FT_Outline_Decompose(&face->glyph->outline, &funcs, &target);
        if (path.elementCount() > 0) {
            path.closeSubpath();
        }
        x += face->glyph->advance.x * scale;
    }
    return path;
}
