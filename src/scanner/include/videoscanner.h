#ifndef ZOLVAR_VIDEOSCANNER_H
#define ZOLVAR_VIDEOSCANNER_H

#include "format.h"
#include "scanresult.h"
#include "zolvarscanner_export.h"

#include <QtGlobal>

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
#include <QObject>
#include <QVideoSink>
#else
#include <QAbstractVideoFilter>
#endif

#include <memory>

namespace Zolvar {

class VideoScannerPrivate;

/**
 * Reads barcodes from the frames of a video, on a worker thread of its own, and publishes the
 * latest result. The video is not changed. While a frame is being decoded, further frames are
 * dropped. On Qt 5 it is a video filter of a video output; on Qt 6 it watches a video sink.
 */
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
class VAMOZOLVARSCANNER_EXPORT VideoScanner : public QObject
#else
class VAMOZOLVARSCANNER_EXPORT VideoScanner : public QAbstractVideoFilter
#endif
{
    Q_OBJECT
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    Q_PROPERTY(QVideoSink *videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)
#endif
    Q_PROPERTY(Zolvar::ScanResult result READ result NOTIFY resultChanged)
    Q_PROPERTY(
        Zolvar::Format::BarcodeFormats formats READ formats WRITE setFormats NOTIFY formatsChanged)
    Q_PROPERTY(bool code39Extended READ code39Extended WRITE setCode39Extended NOTIFY
                   code39ExtendedChanged)
    Q_PROPERTY(EanAddOn eanAddOn READ eanAddOn WRITE setEanAddOn NOTIFY eanAddOnChanged)
    Q_PROPERTY(bool secondReader READ secondReader WRITE setSecondReader NOTIFY secondReaderChanged)

public:
    /** What EAN/UPC codes do with a 2- or 5-digit add-on symbol beside them. */
    enum EanAddOn {
        IgnoreAddOn, ///< read the main symbol alone (the default)
        ReadAddOn, ///< read the add-on too, when there is one
        RequireAddOn, ///< report EAN/UPC codes only with an add-on
    };
    Q_ENUM(EanAddOn)

    explicit VideoScanner(QObject *parent = nullptr);
    /** Waits for a frame being decoded; results not yet delivered are dropped. */
    ~VideoScanner() override;

    /** The latest result; the empty result while no barcode is in the picture. */
    ScanResult result() const;

    /** The symbologies looked for; the empty set (the default) means all. */
    Format::BarcodeFormats formats() const;
    void setFormats(Format::BarcodeFormats formats);

    /** Code 39 read in full-ASCII (extended) mode; off by default. */
    bool code39Extended() const;
    void setCode39Extended(bool extended);

    /** EAN/UPC add-on symbols; IgnoreAddOn by default. */
    EanAddOn eanAddOn() const;
    void setEanAddOn(EanAddOn addOn);

    /**
     * A second reader (zbar) asked on every other frame in which ZXing finds nothing, for the
     * symbologies it reads; off by default.
     */
    bool secondReader() const;
    void setSecondReader(bool enabled);

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    /**
     * The sink whose frames are read: a video output's, a capture session's or one of the
     * application's own; none by default. The scanner does not own it, and lets go of it when it
     * is destroyed (videoSinkChanged then tells). Frames may arrive on any thread.
     */
    QVideoSink *videoSink() const;
    void setVideoSink(QVideoSink *sink);
#else
    QVideoFilterRunnable *createFilterRunnable() override;
#endif

Q_SIGNALS:
    /** Anything in the result changed: content, position or format. */
    void resultChanged(const Zolvar::ScanResult &scanResult);
    /** The content differs from the content last announced (also when a barcode leaves). */
    void resultContentChanged(const Zolvar::ScanResult &scanResult);
    void formatsChanged();
    void code39ExtendedChanged();
    void eanAddOnChanged();
    void secondReaderChanged();
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    void videoSinkChanged();
#endif

private:
    Q_DISABLE_COPY(VideoScanner)
    friend class VideoScannerPrivate;
    std::unique_ptr<VideoScannerPrivate> const d;
};

} // namespace Zolvar

#endif
