// Every property, signal and enumeration of org.orvane.zolvar.scanner, for qmllint: the scanner,
// its result and the Format flags must be known to Qt's QML tools with their types
// (tests/qml/qmllint.sh).
import QtQuick
import QtMultimedia
import org.orvane.zolvar.scanner 1.0

Item {
    id: root

    property int changes: 0
    readonly property var formats: [Format.NoFormat, Format.Aztec, Format.Codabar, Format.Code39,
        Format.Code93, Format.Code128, Format.DataBar, Format.DataBarExpanded, Format.DataMatrix,
        Format.EAN8, Format.EAN13, Format.ITF, Format.MaxiCode, Format.PDF417, Format.QRCode,
        Format.UPCA, Format.UPCE, Format.MicroQRCode, Format.RMQRCode, Format.DXFilmEdge,
        Format.DataBarLimited]
    readonly property bool hasContent: scanner.result.hasContent
    readonly property var content: scanner.result.content
    readonly property string text: scanner.result.hasText ? scanner.result.text : ""
    readonly property int bytes: scanner.result.hasBinaryData ? scanner.result.binaryData.byteLength : 0
    readonly property bool isQRCode: scanner.result.format === Format.QRCode
    // A QRect, which QML's tools do not take for a rect (a QRectF): read by its parts.
    readonly property int boxArea: scanner.result.boundingRect.width * scanner.result.boundingRect.height

    VideoOutput {
        id: output
        anchors.fill: parent
    }

    VideoScanner {
        id: scanner
        videoSink: output.videoSink
        formats: Format.QRCode | Format.DataMatrix | Format.EAN13
        code39Extended: true
        eanAddOn: VideoScanner.ReadAddOn
        secondReader: true

        onResultChanged: scanResult => root.changes += scanResult.hasContent ? 1 : 0
        onResultContentChanged: scanResult => console.log(scanResult.text, scanResult.binaryData)
        onFormatsChanged: root.changes++
        onCode39ExtendedChanged: root.changes++
        onEanAddOnChanged: console.log(scanner.eanAddOn === VideoScanner.IgnoreAddOn,
                                       scanner.eanAddOn === VideoScanner.RequireAddOn)
        onSecondReaderChanged: root.changes++
        onVideoSinkChanged: console.log(scanner.videoSink === output.videoSink)
    }
}
