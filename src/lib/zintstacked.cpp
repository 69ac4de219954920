/*
 * Describes codes built from several rows of bars, as data that the descriptors at the end bind to
 * barcode types. ZintShape::Rows applies to all of them, since their rows keep the heights libzint
 * gives them instead of being square modules. Input is plain except for GS1 DataBar Expanded
 * Stacked, whose content is a GS1 element string. Where a limit is larger than the character count
 * in a description, it is the figure for digits, which these codes pack more tightly.
 */
#include "zintengine_p.h"

#include <zint.h>

// Stacked codes that libzint writes: rows of bars, each as high as libzint makes it.
namespace {

using namespace Zolvar;

// The 366 is a count of digits. Numeric mode puts 44 digits into 15 codewords, so text and bytes
// fill the largest symbol well before that length.
constexpr ZintSymbology microPdf417Zint {
    BARCODE_MICROPDF417, ZintShape::Rows, ZintInput::Plain, 2, 366, -1, 0, 0};
constexpr const char *microPdf417Aliases[] = {"micro-pdf417", "barcode_micropdf417", nullptr};

// Code 16K uses the character sets of Code 128, where set C holds two digits in one symbol
// character. The 77 characters of the description thus become 77 × 2 = 154 digits.
constexpr ZintSymbology code16kZint {
    BARCODE_CODE16K, ZintShape::Rows, ZintInput::Plain, 10, 154, -1, 0, 0};
constexpr const char *code16kAliases[] = {"code-16k", "barcode_code16k", nullptr};

// Numeric mode packs five digits into three symbol characters, so 49 of them hold 49 × 5 / 3 = 81
// digits, rounded down.
constexpr ZintSymbology code49Zint {
    BARCODE_CODE49, ZintShape::Rows, ZintInput::Plain, 10, 81, -1, 0, 0};
constexpr const char *code49Aliases[] = {"code-49", "barcode_code49", nullptr};

constexpr ZintSymbology codablockFZint {
    BARCODE_CODABLOCKF, ZintShape::Rows, ZintInput::Plain, 10, 2725, -1, 0, 0};
constexpr const char *codablockFAliases[] = {"codablock-f", "codablock", "barcode_codablockf",
                                             nullptr};

// The 14 is 13 digits plus the check digit, which the content may include or leave out.
constexpr ZintSymbology dataBarStackedZint {
    BARCODE_DBAR_STK, ZintShape::Rows, ZintInput::Plain, 1, 14, -1, 0, 0};
// RSS is the former name of GS1 DataBar, hence the rss14 spellings. The omnidirectional list below
// has similar ones, so keep each name in one list only.
constexpr const char *dataBarStackedAliases[] = {
    "databar-stacked", "databarstacked", "rss14stacked", "dbar_stk", "barcode_dbar_stk", nullptr};

// Takes the same digits as the entry above. Only the identifier differs, and with it the symbol:
// its rows are taller, so that a scanner can read it from any direction.
constexpr ZintSymbology dataBarStackedOmniZint {
    BARCODE_DBAR_OMNSTK, ZintShape::Rows, ZintInput::Plain, 1, 14, -1, 0, 0};
constexpr const char *dataBarStackedOmniAliases[] = {
    "databar-stacked-omni", "databarstackedomni",  "rss14stackomni", "rss14stack_omni",
    "dbar_omnstk",          "barcode_dbar_omnstk", nullptr};

// Gs1 instead of Plain, because the content carries application identifiers in brackets, as in
// (01)...(10)..., which have to be told apart from the data after them.
constexpr ZintSymbology dataBarExpandedStackedZint {
    BARCODE_DBAR_EXPSTK, ZintShape::Rows, ZintInput::Gs1, 1, 200, -1, 0, 0};
constexpr const char *dataBarExpandedStackedAliases[] = {"databar-expanded-stacked",
                                                         "databarexpandedstacked",
                                                         "rssexpstack",
                                                         "rss_expstack",
                                                         "dbar_expstk",
                                                         "barcode_dbar_expstk",
                                                         nullptr};

} // namespace

ZOLVAR_ZINT_DESCRIPTOR(microPdf417, TwoDimensions, MicroPDF417, "MicroPDF417", "MicroPDF417",
                       "micropdf417", microPdf417Aliases,
                       "MicroPDF417: text and bytes, up to 366 digits", "it takes text and bytes")
ZOLVAR_ZINT_DESCRIPTOR(code16k, TwoDimensions, Code16K, "Code16K", "Code 16K", "code16k",
                       code16kAliases, "Code 16K: ASCII, up to 77 characters", "it takes ASCII")
ZOLVAR_ZINT_DESCRIPTOR(code49, TwoDimensions, Code49, "Code49", "Code 49", "code49", code49Aliases,
                       "Code 49: ASCII, up to 49 characters", "it takes ASCII")
ZOLVAR_ZINT_DESCRIPTOR(codablockF, TwoDimensions, CodablockF, "CodablockF", "Codablock-F",
                       "codablockf", codablockFAliases, "Codablock-F: ASCII in rows of Code 128",
                       "it takes ASCII")
ZOLVAR_ZINT_DESCRIPTOR(dataBarStacked, TwoDimensions, DataBarStacked, "DataBarStacked",
                       "GS1 DataBar Stacked", "databarstk", dataBarStackedAliases,
                       "GS1 DataBar Stacked: 13 digits, or 14 with the check digit",
                       "it takes 13 digits, or 14 with the check digit")
ZOLVAR_ZINT_DESCRIPTOR(dataBarStackedOmni, TwoDimensions, DataBarStackedOmni, "DataBarStackedOmni",
                       "GS1 DataBar Stacked Omnidirectional", "databarsto",
                       dataBarStackedOmniAliases,
                       "DataBar Stacked Omnidirectional: 13 digits, or 14 with the check",
                       "it takes 13 digits, or 14 with the check digit")
ZOLVAR_ZINT_DESCRIPTOR(dataBarExpandedStacked, TwoDimensions, DataBarExpandedStacked,
                       "DataBarExpandedStacked", "GS1 DataBar Expanded Stacked", "databarexs",
                       dataBarExpandedStackedAliases,
                       "GS1 DataBar Expanded Stacked: a GS1 element string, (01)...(10)...",
                       "it takes a GS1 element string with its AIs in brackets")
