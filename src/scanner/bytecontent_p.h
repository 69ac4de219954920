#ifndef ZOLVAR_BYTECONTENT_P_H
#define ZOLVAR_BYTECONTENT_P_H

// The content of a code read by a reader other than ZXing, classified as ZXing classifies its
// own, so that a code reads the same whichever reader found it.

#include <QByteArray>
#include <QVariant>

namespace Zolvar {
namespace ByteContent {

/**
 * @p bytes as a result's content: the bytes themselves when @p binary (GS1 data) or when they
 * hold control characters other than line feed and carriage return (ZXing 1.4 counts a tab among
 * them too); otherwise text, in the first of UTF-8, Shift_JIS and ISO-8859-1 that decodes them.
 */
QVariant fromBytes(const QByteArray &bytes, bool binary);

} // namespace ByteContent
} // namespace Zolvar

#endif
