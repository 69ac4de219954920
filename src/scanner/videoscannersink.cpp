// The scanner on Qt 6: fed by the frames a video sink announces, on whichever thread it does.

#include "videoscanner_p.h"

#include <QVideoFrameFormat>
#include <QVideoSink>

namespace Zolvar {

VideoScanner::VideoScanner(QObject *parent)
    : QObject(parent)
    , d(new VideoScannerPrivate)
{
    d->startWorker(this);
}

QVideoSink *VideoScanner::videoSink() const
{
    return d->m_sink;
}

void VideoScanner::setVideoSink(QVideoSink *sink)
{
    if (sink == d->m_sink) {
        return;
    }
    QObject::disconnect(d->m_frameConnection);
    QObject::disconnect(d->m_sinkGoneConnection);
    d->m_sink = sink;
    if (sink) {
        VideoScannerPrivate *state = d.get();
        // Direct: the frame is taken (or dropped) on the thread that announces it, as a video
        // output's render thread did on Qt 5; queuing every frame here would only pile them up.
        d->m_frameConnection = connect(
            sink, &QVideoSink::videoFrameChanged, this,
            [state](const QVideoFrame &frame) {
                state->newFrame(frame,
                                frame.surfaceFormat().scanLineDirection()
                                    == QVideoFrameFormat::BottomToTop);
            },
            Qt::DirectConnection);
        d->m_sinkGoneConnection =
            connect(sink, &QObject::destroyed, this, &VideoScanner::videoSinkChanged);
    }
    Q_EMIT videoSinkChanged();
}

} // namespace Zolvar
