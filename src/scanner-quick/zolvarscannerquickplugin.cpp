// The QML module org.orvane.zolvar.scanner: the "VideoScanner" filter and the "Format" flags.
#include <format.h>
#include <videoscanner.h>

#include <QQmlExtensionPlugin>
#include <qqml.h>

class ZolvarScannerQuickPlugin : public QQmlExtensionPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.orvane.zolvar.scanner" FILE "metadata.json")

public:
    explicit ZolvarScannerQuickPlugin(QObject *parent = nullptr)
        : QQmlExtensionPlugin(parent)
    { }

    void registerTypes(const char *uri) override
    {
        // Checked only where assertions are compiled in; otherwise the types register under
        // whatever URI is passed.
        Q_ASSERT(QLatin1String(uri) == QLatin1String("org.orvane.zolvar.scanner"));
        // A namespace has nothing to instantiate: QML gets just its enumerators, such as
        // Format.QRCode, and creating a Format element is an error.
        qmlRegisterUncreatableMetaObject(Zolvar::Format::staticMetaObject, uri, 1, 0, "Format",
                                         QString());
        qmlRegisterType<Zolvar::VideoScanner>(uri, 1, 0, "VideoScanner");
    }
};

#include "zolvarscannerquickplugin.moc"
