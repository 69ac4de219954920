#ifndef ZOLVAR_VIDEOSCANNER_H
#define ZOLVAR_VIDEOSCANNER_H

#include "format.h"
#include "scanresult.h"
#include "zolvarscanner_export.h"

#include <QAbstractVideoFilter>

#include <memory>

namespace Zolvar {

class VideoScannerPrivate;

/**
 * A video filter that reads barcodes from the frames passing through a video output, on a
 * worker thread of its own, and publishes the latest result. The video is not changed. While a
 * frame is being decoded, further frames are dropped.
 */
class VAMOZOLVARSCANNER_EXPORT VideoScanner : public QAbstractVideoFilter
{
    Q_OBJECT
    Q_PROPERTY(Zolvar::ScanResult result READ result NOTIFY resultChanged)
    Q_PROPERTY(
        Zolvar::Format::BarcodeFormats formats READ formats WRITE setFormats NOTIFY formatsChanged)

public:
    explicit VideoScanner(QObject *parent = nullptr);
    /** Waits for a frame being decoded; results not yet delivered are dropped. */
    ~VideoScanner() override;

    /** The latest result; the empty result while no barcode is in the picture. */
    ScanResult result() const;

    /** The symbologies looked for; the empty set (the default) means all. */
    Format::BarcodeFormats formats() const;
    void setFormats(Format::BarcodeFormats formats);

    QVideoFilterRunnable *createFilterRunnable() override;

Q_SIGNALS:
    /** Anything in the result changed: content, position or format. */
    void resultChanged(const Zolvar::ScanResult &scanResult);
    /** The content differs from the content last announced (also when a barcode leaves). */
    void resultContentChanged(const Zolvar::ScanResult &scanResult);
    void formatsChanged();

private:
    Q_DISABLE_COPY(VideoScanner)
    friend class VideoScannerPrivate;
    std::unique_ptr<VideoScannerPrivate> const d;
};

} // namespace Zolvar

#endif
