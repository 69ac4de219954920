// Reads barcodes from the first camera (Qt 6): the decoded content below, a frame over the code.
// Run from the source tree after building:
// QML_IMPORT_PATH=build/qml /usr/lib/qt6/bin/qml examples/scanner-qt6.qml
import QtQuick
import QtMultimedia
import org.orvane.zolvar.scanner 1.0

Rectangle {
    width: 800
    height: 600
    color: "black"

    CaptureSession {
        camera: Camera {
            id: camera
            active: true
            focusMode: Camera.FocusModeAuto
        }
        videoOutput: output
    }

    VideoOutput {
        id: output
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectFit

        // The result's rectangle is in frame pixels; contentRect is where the output shows the
        // frame, sourceRect the frame's own size.
        Rectangle {
            visible: scanner.result.hasContent && output.sourceRect.width > 0
            readonly property real scale: output.contentRect.width / output.sourceRect.width
            x: output.contentRect.x + scanner.result.boundingRect.x * scale
            y: output.contentRect.y + scanner.result.boundingRect.y * scale
            width: scanner.result.boundingRect.width * scale
            height: scanner.result.boundingRect.height * scale
            color: "transparent"
            border.color: "#00e676"
            border.width: 3
        }
    }

    VideoScanner {
        id: scanner
        objectName: "scanner"
        // The frames the output shows, read as they arrive.
        videoSink: output.videoSink
        // Empty (the default): every symbology. Here: the common ones.
        formats: Format.QRCode | Format.DataMatrix | Format.Aztec | Format.Code128 | Format.EAN13
        onResultContentChanged: scanResult => {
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
