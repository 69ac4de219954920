// Every property, signal and enumeration of org.orvane.zolvar's Barcode, for qmllint: each
// binding and handler must be known to Qt's QML tools with its type (tests/qml/qmllint.sh).
import QtQuick
import org.orvane.zolvar 1.0

Column {
    id: root

    property int changes: 0
    readonly property var types: [Barcode.Null, Barcode.QRCode, Barcode.DataMatrix, Barcode.Aztec,
        Barcode.Code39, Barcode.Code93, Barcode.Code128, Barcode.PDF417, Barcode.EAN13,
        Barcode.EAN8, Barcode.UPCA, Barcode.UPCE, Barcode.ITF, Barcode.ITF14, Barcode.Codabar]
    readonly property bool drawn: code.dimensions !== Barcode.NoDimensions
    readonly property bool linear: code.dimensions === Barcode.OneDimension
    readonly property bool matrix: code.dimensions === Barcode.TwoDimensions
    readonly property size smallest: Qt.size(code.minimumWidth, code.minimumHeight)

    Barcode {
        id: code
        barcodeType: Barcode.QRCode
        content: "https://example.org"
        foregroundColor: "darkblue"
        backgroundColor: "#fffde7"
        errorCorrection: "H"
        symbolSize: "4"
        columns: 0
        encodation: "ascii"
        rectangle: false
        eci: true
        checkCharacter: false
        fullAscii: false
        gs1: false
        humanReadableText: Barcode.DefaultText

        onContentChanged: root.changes++
        onBarcodeTypeChanged: root.changes++
        onForegroundColorChanged: root.changes++
        onBackgroundColorChanged: root.changes++
        onDimensionsChanged: root.changes++
        onErrorCorrectionChanged: root.changes++
        onSymbolSizeChanged: root.changes++
        onColumnsChanged: root.changes++
        onEncodationChanged: root.changes++
        onRectangleChanged: root.changes++
        onEciChanged: root.changes++
        onCheckCharacterChanged: root.changes++
        onFullAsciiChanged: root.changes++
        onGs1Changed: root.changes++
        onHumanReadableTextChanged: console.log(code.humanReadableText === Barcode.ShowText,
                                                code.humanReadableText === Barcode.HideText)
        onOptionErrorChanged: console.log("options:", code.optionError)
        onDataErrorChanged: console.log("data:", code.dataError)
    }

    Text {
        text: code.optionError !== "" ? code.optionError : code.dataError
        visible: text !== ""
    }
}
