// Reads barcodes from the first camera: the decoded content below, a frame over the code.
// Run from the source tree after building: QML2_IMPORT_PATH=build/qml qmlscene examples/scanner.qml
import QtQuick 2.15
import QtMultimedia 5.15
import org.orvane.zolvar.scanner 1.0

Rectangle {
    width: 800
    height: 600
    color: "black"

    Camera {
        id: camera
        focus.focusMode: CameraFocus.FocusContinuous
    }

    VideoOutput {
        id: output
        anchors.fill: parent
        source: camera
        autoOrientation: true
        fillMode: VideoOutput.PreserveAspectFit
        filters: [scanner]

        // The result's rectangle is in frame pixels; the output maps it onto the picture shown.
        Rectangle {
            visible: scanner.result.hasContent
            property rect box: output.mapRectToItem(scanner.result.boundingRect)
            x: box.x
            y: box.y
            width: box.width
            height: box.height
            color: "transparent"
            border.color: "#00e676"
            border.width: 3
        }
    }

    VideoScanner {
        id: scanner
        objectName: "scanner"
        // Empty (the default): every symbology. Here: the common ones.
        formats: Format.QRCode | Format.DataMatrix | Format.Aztec | Format.Code128 | Format.EAN13
        onResultContentChanged: {
            if (scanResult.hasContent)
                console.log("read", scanResult.hasText ? scanResult.text : scanResult.binaryData)
        }
    }

    Text {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 16 }
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: "white"
        style: Text.Outline
        font.pixelSize: 24
        text: scanner.result.hasText ? scanner.result.text
            : scanner.result.hasBinaryData ? qsTr("%1 bytes").arg(scanner.result.binaryData.byteLength)
            : qsTr("Point the camera at a barcode")
    }
}
