#ifndef ZOLVAR_SYMBOLTEXT_P_H
#define ZOLVAR_SYMBOLTEXT_P_H

#include "barcodeoptions.h"

class QString;

namespace Zolvar {

class AbstractBarcode;
class Symbol;

/**
 * The human-readable text under a linear code: its measures in modules, shared by the
 * symbologies that lay out their own (the retail codes) and those that centre it.
 */
namespace SymbolTextLayout {

enum : int {
    TextGap = 1, // between the bars and the top of the digits
    DigitHeight = 8, // a digit of DejaVu Sans Mono then advances 6.6 modules, inside EAN's 7
    SmallDigitHeight = 6, // UPC's number system and check digit outside the bars
    TextBand = TextGap + DigitHeight + 1,
    // Text that is not digits alone: letters reach above a digit and below the baseline.
    CentredTextTop = 3, // hinted, an ascender is a pixel higher than the digits at small sizes
    CentredTextBand = CentredTextTop + DigitHeight + 3,
    GuardExtension = 5, // how far the retail codes' guard bars reach into the text
};

/**
 * Whether the text of @p barcode is drawn: as its options ask, else as its symbology's text rule
 * (SymbologyDescriptor::text) has it.
 */
bool shown(const AbstractBarcode &barcode);

/** The text as drawn: a character that no font shows (a control character) becomes a space. */
QString printable(const QString &text);

/**
 * The bar height in modules of a decorated row whose standard gives none: 15 % of the width,
 * which Code 128's standard asks for at least, and never less than 24; never more than 96 either,
 * so that the natural image of a long code stays of a size that an image can have.
 */
int linearBarHeight(const Symbol &symbol);

/**
 * Gives @p symbol its bars' height and @p text centred under the bars, in the band under
 * them; nothing for an empty text.
 */
void addCentredText(Symbol &symbol, const QString &text);

/**
 * The decoration of the linear codes whose text is their data as given, centred under the
 * bars, when the barcode's options ask for it (off by default): ITF and Codabar, which draw
 * nothing for data they cannot take whole.
 */
void addDataText(const AbstractBarcode &barcode, Symbol &symbol);

/** The characters that a linear code's bars hold, as its human-readable text shows them. */
using HeldText = QString (*)(const AbstractBarcode &barcode);

/**
 * The same decoration for the codes that leave characters out of their data or fold them to
 * others (Code 128, Code 39, Code 93): the text is @p heldText's, so that it shows what the
 * bars hold.
 */
void addHeldText(const AbstractBarcode &barcode, Symbol &symbol, HeldText heldText);

} // namespace SymbolTextLayout
} // namespace Zolvar

#endif
