#ifndef ZOLVAR_SVGCHECK_P_H
#define ZOLVAR_SVGCHECK_P_H

#include <QByteArray>
#include <QString>

namespace ZolvarTools {

/**
 * Why the SVG document @p svg may not be rendered, in a few words; empty when it may. Qt's SVG
 * reader follows references (an image's href, a style's url()) to files and devices, so only
 * references within the document (#id) and data: URLs pass; images in data: URLs count against
 * @p maxPixels together, and may not be SVG themselves. Entity declarations and style sheets by
 * processing instruction are refused too.
 */
QString svgRefusal(const QByteArray &svg, qint64 maxPixels);

} // namespace ZolvarTools

#endif
