#ifndef ZOLVAR_ZINTSYMBOL_H
#define ZOLVAR_ZINTSYMBOL_H

// Symbols of the symbologies the library does not write (GS1 DataBar, Micro QR, ...), drawn by
// zint for the reader's tests.

#include <QByteArray>
#include <QImage>

namespace TestUtil {

struct ZintOptions
{
    int option1 = -1; // zint's option_1 (an error correction level), -1: its default
    int option2 = 0; // zint's option_2 (a version, columns or segments a row), 0: its default
    bool gs1 = false; // the data is a GS1 element string with bracketed AIs
};

/**
 * The symbol of @p data in zint's symbology @p type, black on white, @p scale pixels a module;
 * a null image when zint refuses the data.
 */
QImage zintSymbol(int type, const QByteArray &data, int scale, const ZintOptions &options = {});

} // namespace TestUtil

#endif
