// The QML module org.orvane.zolvar: registers the barcode item as "Barcode".
#include "barcodequickitem.h"

#include <QQmlExtensionPlugin>
#include <qqml.h>

// QML finds the module by the org.orvane.zolvar name, which the IID, the assertion and the import
// all share.
class ZolvarQuickPlugin : public QQmlExtensionPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.orvane.zolvar")

public:
    explicit ZolvarQuickPlugin(QObject *parent = nullptr)
        : QQmlExtensionPlugin(parent)
    { }

    void registerTypes(const char *uri) override
    {
        // The uri is the name the module was loaded under; debug builds stop if it differs, and
        // builds with QT_NO_DEBUG drop the check.
        Q_ASSERT(QLatin1String(uri) == QLatin1String("org.orvane.zolvar"));
        qmlRegisterType<Zolvar::BarcodeQuickItem>(uri, 1, 0, "Barcode");
    }
};

#include "zolvarquickplugin.moc"
