#ifndef ZOLVAR_ZINTENGINE_P_H
#define ZOLVAR_ZINTENGINE_P_H

#include "abstractbarcode_p.h"
#include "symbol_p.h"
#include "symbologydescriptor_p.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace Zolvar {

class DataCheck;

/** How libzint's module rows become a Symbol. */
enum class ZintShape : std::uint8_t {
    // One row of bars, as high as the barcode is drawn.
    Linear,
    // Rows of bars of their own heights (a stacked code, a 4-state postal code): each of
    // libzint's rows becomes as many matrix rows as libzint makes it high.
    Rows,
    // Square modules: one matrix row for each of libzint's rows.
    Matrix,
};

/** What libzint is told the data is. */
enum class ZintInput : std::uint8_t {
    // A text as UTF-8 (UNICODE_MODE), a byte array as its bytes (DATA_MODE).
    Plain,
    // A GS1 element string with its AIs in brackets, "(01)09506000134352".
    Gs1,
};

/** A symbology that libzint writes, as the library hands it over. */
struct ZintSymbology
{
    int id; // zint's BARCODE_ number
    ZintShape shape;
    ZintInput input;
    int quietZone; // light modules on every side of the natural image
    int capacity; // the most bytes of data handed to libzint: more are refused unseen
    int option1; // zint's option_1..3, as libzint's documentation has them; 0 or -1: its default
    int option2;
    int option3;
};

namespace ZintEngine {

/** What libzint made of some data. */
struct Encoded
{
    Symbol symbol; // null when libzint refused the data
    QString problem; // one printable line on why; empty when the symbol was made
};

/**
 * The symbol of @p data in @p symbology, named @p name in the problem. A text is given as
 * UTF-8 with @p text set. A new zint_symbol is made for the call, so that threads never share one.
 */
Encoded encode(const ZintSymbology &symbology, const char *name, const QByteArray &data, bool text);

/** The symbol of @p barcode's data; the one of a check just made of the same data is taken over. */
Symbol symbolOf(const ZintSymbology &symbology, const AbstractBarcode &barcode);

/**
 * The data rule of every libzint symbology: libzint decides what it takes. The symbol it made
 * is kept for the encoder, which is asked for the same data next.
 */
bool check(const ZintSymbology &symbology, DataCheck &check);

/** @p text of libzint (its errtxt) as one printable line: no control character, ASCII only. */
QString printable(const char *text, std::size_t size);

} // namespace ZintEngine

template<const ZintSymbology &S>
Symbol zintEncoder(const AbstractBarcode &barcode)
{
    return ZintEngine::symbolOf(S, barcode);
}

template<const ZintSymbology &S>
bool zintDataRule(DataCheck &data)
{
    return ZintEngine::check(S, data);
}

/** What the descriptor of a libzint symbology says beyond its names. */
struct ZintNames
{
    BarcodeType type;
    const char *enumName;
    const char *name;
    const char *key;
    const char *const *aliases;
    const char *summary;
    const char *takes;
};

/** The descriptor of a libzint symbology: no options, no text, libzint's data check. */
constexpr SymbologyDescriptor zintDescriptor(const ZintNames &names,
                                             AbstractBarcode::Dimensions dimensions,
                                             DataRule dataRule, SymbolEncoder encode)
{
    return SymbologyDescriptor {
        names.type,
        names.enumName,
        names.name,
        names.key,
        names.aliases,
        names.summary,
        dimensions,
        BarcodeOptions::NoOption,
        nullptr,
        0,
        dataRule,
        names.takes,
        "",
        "bytes of UTF-8",
        "bytes",
        nullptr,
        encode,
        nullptr,
        TextDefault::NoText,
        {},
        4,
        2,
    };
}

} // namespace Zolvar

/**
 * Defines the descriptor NAME##Symbology of the libzint symbology NAME##Zint (a ZintSymbology),
 * with the names of ZintNames and the dimensions of the barcode.
 */
#define ZOLVAR_ZINT_DESCRIPTOR(NAME, DIMENSIONS, ...)                                              \
    namespace Zolvar {                                                                             \
    extern const SymbologyDescriptor NAME##Symbology;                                              \
    constexpr SymbologyDescriptor NAME##Symbology =                                                \
        zintDescriptor(ZintNames {__VA_ARGS__}, AbstractBarcode::DIMENSIONS,                       \
                       zintDataRule<NAME##Zint>, zintEncoder<NAME##Zint>);                         \
    }

#endif
