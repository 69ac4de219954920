/*
 * Decides whether a linear code shows its text and lays that text out, in modules, on its Symbol.
 * addDataText goes through addHeldText, which asks shown() before it fetches the text and hands it
 * to addCentredText. A hidden or empty text leaves the symbol untouched, its row height included.
 */
#include "symboltext_p.h"

#include "abstractbarcode.h"
#include "abstractbarcode_p.h"
#include "barcodeutil_p.h"
#include "symbol_p.h"
#include "symbologydescriptor_p.h"

#include <QString>

#include <algorithm>
#include <cstdint>

using namespace Zolvar;

bool SymbolTextLayout::shown(const AbstractBarcode &barcode)
{
    switch (barcode.options().humanReadableText()) {
    case BarcodeOptions::ShowText:
        return true;
    case BarcodeOptions::HideText:
        return false;
    case BarcodeOptions::DefaultText:
        break;
    }
    const SymbologyDescriptor *symbology = AbstractBarcodePrivate::get(&barcode)->m_symbology;
    return symbology && symbology->text == TextDefault::Shown;
}

QString SymbolTextLayout::printable(const QString &text)
{
    QString shown = text;
    for (QChar &c : shown) {
        if (!c.isPrint()) {
            c = QLatin1Char(' ');
        }
    }
    return shown;
}

int SymbolTextLayout::linearBarHeight(const Symbol &symbol)
{
    // Adding 99 rounds the 15 % up: a width of 200 gives 30, 201 gives 31, while 100 is raised to
    // 24 and 700 cut to 96.
    return std::min(96, std::max(24, int((std::int64_t(symbol.width()) * 15 + 99) / 100)));
}

void SymbolTextLayout::addCentredText(Symbol &symbol, const QString &text)
{
    if (symbol.kind() != Symbol::Row || text.isEmpty()) {
        return;
    }
    if (!symbol.isDecorated()) {
        symbol.setRowHeight(linearBarHeight(symbol));
    }
    // With a bearer frame the bars start further in, so the text must shift by the bearer's width
    // to stay centred under them.
    const int side = symbol.bearerFrame() ? symbol.bearer() : 0;
    symbol.setTextBand(CentredTextBand);
    symbol.addText(
        {printable(text),
         QRectF(side + symbol.quietZone(), CentredTextTop, symbol.width(), DigitHeight)});
}

void SymbolTextLayout::addDataText(const AbstractBarcode &barcode, Symbol &symbol)
{
    addHeldText(barcode, symbol, BarCodeUtil::linearText);
}

void SymbolTextLayout::addHeldText(const AbstractBarcode &barcode, Symbol &symbol,
                                   HeldText heldText)
{
    if (shown(barcode)) {
        addCentredText(symbol, heldText(barcode));
    }
}
