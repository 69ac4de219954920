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

BarcodeType Zolvar::barcodeTypeFromKey(const QString &key)
{
    const auto same = [&key](const char *name) {
        return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    for (auto it = symbologies().begin; it != symbologies().end; ++it) {
        if (same((*it)->key)) {
            return (*it)->type;
        }
        for (const char *const *alias = (*it)->aliases; alias && *alias; ++alias) {
            if (same(*alias)) {
                return (*it)->type;
            }
        }
    }
    return Null;
}

QString Zolvar::barcodeTypeSummary(BarcodeType type)
{
    const SymbologyDescriptor *descriptor = symbology(type);
    return descriptor ? QString::fromLatin1(descriptor->summary) : QString();
}
