// A few barcodes of the org.orvane.zolvar module, each at its implicit size.
// Run from the source tree after building: QML2_IMPORT_PATH=build/qml qmlscene examples/barcodes.qml
import QtQuick 2.15
import org.orvane.zolvar 1.0

Rectangle {
    width: grid.width + 48
    height: grid.height + 48
    color: "#eceff1"

    Grid {
        id: grid
        anchors.centerIn: parent
        columns: 3
        spacing: 24
        horizontalItemAlignment: Grid.AlignHCenter
        verticalItemAlignment: Grid.AlignVCenter

        Repeater {
            model: [
                { type: Barcode.QRCode, content: "https://example.org/zolvar", label: "QR Code" },
                { type: Barcode.DataMatrix, content: "Zolvar 1.0", label: "Data Matrix" },
                { type: Barcode.Aztec, content: "Zolvar in QML", label: "Aztec" },
                { type: Barcode.Code39, content: "ZOLVAR-39", label: "Code 39" },
                { type: Barcode.Code93, content: "Zolvar 93", label: "Code 93" },
                { type: Barcode.Code128, content: "Zolvar 128", label: "Code 128" },
                { type: Barcode.PDF417, content: "Zolvar PDF417", label: "PDF417" },
                { type: Barcode.EAN13, content: "5901234123457", label: "EAN-13" },
                { type: Barcode.QRCode, content: "Dark blue on amber", label: "QR Code, coloured",
                  foreground: "#0d1b3e", background: "#ffe082" }
            ]

            Column {
                id: cell
                // The model's entry, named so that the bindings below say whose it is.
                required property var modelData
                spacing: 6

                Barcode {
                    anchors.horizontalCenter: parent.horizontalCenter
                    barcodeType: cell.modelData.type
                    content: cell.modelData.content
                    foregroundColor: cell.modelData.foreground || "black"
                    backgroundColor: cell.modelData.background || "white"
                }

                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: cell.modelData.label
                    font.pixelSize: 13
                    color: "#37474f"
                }
            }
        }
    }
}
