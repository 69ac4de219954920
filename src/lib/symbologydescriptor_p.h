#ifndef ZOLVAR_SYMBOLOGYDESCRIPTOR_P_H
#define ZOLVAR_SYMBOLOGYDESCRIPTOR_P_H

#include "abstractbarcode.h"
#include "abstractbarcode_p.h"
#include "barcodeoptions.h"
#include "zolvar.h"

#include <QImage>

#include <cstddef>
#include <cstdint>

namespace Zolvar {

class DataCheck;

/** How a symbology stores one of its two colours in its image. */
enum class ColourAlpha : std::uint8_t {
    Kept, // the colour's own alpha
    Opaque, // alpha forced to 255
    BlendedOverSpace, // drawn over the space colour into an image without alpha
};

/**
 * The colours a symbology draws in: the symbologies differ on purpose (opaque bars, opaque
 * everything, an image without alpha), and each image has always come so.
 */
struct ColourRule
{
    QImage::Format format = QImage::Format_ARGB32;
    ColourAlpha bars = ColourAlpha::Kept;
    ColourAlpha spaces = ColourAlpha::Kept;
};

/**
 * Why the values of @p options cannot be read, as far as one option (or a pair that only fails
 * together) is concerned: a problem of kind Unreadable naming the options it blames, or NoProblem.
 * Only options that the symbology has reach it.
 */
using OptionRule = BarcodeOptions::OptionProblem (*)(const BarcodeOptions &options);

/**
 * Whether the data of @p check can be encoded: fills in its length, capacity and the first
 * problem. True when the length is then to be weighed against the capacity (a problem of too
 * long outweighing a lost character), false when a refusal is final.
 */
using DataRule = bool (*)(DataCheck &check);

/** Whether the human-readable text is drawn when the options leave it to the symbology. */
enum class TextDefault : std::uint8_t {
    NoText, // the symbology has no human-readable text
    Hidden,
    Shown,
};

/**
 * All that the library knows of one symbology, in one place beside its encoder: the factory, the
 * option checks, the data check, the renderer, the QML item and zolvar read it from here. A new
 * symbology is a file with its encoder and its descriptor, and one line in the registry
 * (symbologyregistry.cpp).
 */
struct SymbologyDescriptor
{
    BarcodeType type;
    const char *enumName; // "QRCode": the enumerator in BarcodeType and the QML item
    const char *name; // "QR Code": barcodeTypeName()
    const char *key; // "qrcode": zolvar's --type and --list-types
    const char *const *aliases; // more names --type takes, null-terminated; or null
    const char *summary; // the line of zolvar --help
    AbstractBarcode::Dimensions dimensions;

    // The options it has, and the rules that read their values, in the order check() reports.
    BarcodeOptions::Options options;
    const OptionRule *optionRules;
    std::size_t optionRuleCount;

    // The data: the rule, what it takes and which lengths, for reasons naming a character or a
    // length, and what length and capacity count by default.
    DataRule dataRule;
    const char *takes;
    const char *lengths;
    const char *textUnit;
    const char *bytesUnit;

    // The encoder. An own class of the library comes from its factory function; a symbology of
    // a generic engine (another library's writer) leaves it null and gives the encoder, which
    // then draws through a DescribedBarcode.
    AbstractBarcode *(*create)();
    SymbolEncoder encode;
    SymbolDecorator decorate; // its human-readable text and bearer bars; may be null
    TextDefault text;
    ColourRule colours;
    // The factors of preferredSize() of a two-dimensional symbol at a low and a high device
    // pixel ratio.
    std::uint8_t preferredLow;
    std::uint8_t preferredHigh;
};

/** The descriptors of every symbology, in the order of BarcodeType. */
struct SymbologyList
{
    const SymbologyDescriptor *const *begin;
    const SymbologyDescriptor *const *end;
};
SymbologyList symbologies();

/** The descriptor of @p type; null for Null and for values outside the enumeration. */
const SymbologyDescriptor *symbology(BarcodeType type);

/** Whether @p key is the key or an alias of @p descriptor, in any case. */
bool isNamed(const SymbologyDescriptor &descriptor, const QString &key);

/** The factory function of a symbology with the class @p Barcode of its own. */
template<typename Barcode>
AbstractBarcode *createOf()
{
    return new Barcode;
}

} // namespace Zolvar

#endif
