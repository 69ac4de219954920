/*
 * Answers the library's public questions about barcode types from the table of descriptors, and
 * leaves the making of barcode objects to the factory.
 */
#include "zolvar.h"

#include "barcodefactory_p.h"
#include "symbologydescriptor_p.h"

using namespace Zolvar;

AbstractBarcode *Zolvar::createBarcode(BarcodeType type)
{
    return newBarcode(type);
}

QList<BarcodeType> Zolvar::barcodeTypes()
{
    QList<BarcodeType> types;
    for (auto it = symbologies().begin; it != symbologies().end; ++it) {
        types.append((*it)->type);
    }
    return types;
}

QString Zolvar::barcodeTypeKey(BarcodeType type)
{
    const SymbologyDescriptor *descriptor = symbology(type);
    return descriptor ? QString::fromLatin1(descriptor->key) : QString();
}

// Scans the table in order and stops at the first descriptor that answers to the name, so a name
// shared by two symbologies yields the earlier one. An unknown name gives Null.
BarcodeType Zolvar::barcodeTypeFromKey(const QString &key)
{
    for (auto it = symbologies().begin; it != symbologies().end; ++it) {
        if (isNamed(**it, key)) {
            return (*it)->type;
        }
    }
    return Null;
}

QString Zolvar::barcodeTypeSummary(BarcodeType type)
{
    const SymbologyDescriptor *descriptor = symbology(type);
    return descriptor ? QString::fromLatin1(descriptor->summary) : QString();
}
