#ifndef ZOLVAR_SCANNERFOREIGNTYPES_P_H
#define ZOLVAR_SCANNERFOREIGNTYPES_P_H

// The scanner library's types, named to Qt 6's QML tools: the library itself does not depend on
// Qt Qml, so these declarations stand in for it. Qt's type registrar writes the module's
// registration and its plugins.qmltypes from them.
#include <format.h>
#include <scanresult.h>
#include <videoscanner.h>

#include <qqml.h>

namespace ZolvarScannerQuick {

struct VideoScannerForeign
{
    Q_GADGET
    QML_FOREIGN(Zolvar::VideoScanner)
    QML_NAMED_ELEMENT(VideoScanner)
};

// The result as a value type without a name of its own: QML reaches it through the scanner's
// property and signals only.
struct ScanResultForeign
{
    Q_GADGET
    QML_FOREIGN(Zolvar::ScanResult)
    QML_ANONYMOUS
};

namespace FormatForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(Zolvar::Format)
QML_NAMED_ELEMENT(Format)
} // namespace FormatForeign

} // namespace ZolvarScannerQuick

#endif
