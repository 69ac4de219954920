/*
 * Turns a PDF into page images, one at a time, and passes each to the image scanner, sending every
 * code to the report callback as soon as its page is scanned. The whole file is held in memory,
 * and its size, password and page count are checked before the first page is rendered. Each page
 * is then measured, takes its share of the pixel budget, and is rendered against a deadline. A
 * page that fails ends the scan as unreadable, though codes of earlier pages have been reported by
 * then.
 */
#include "pdfscan_p.h"

#include "pixelbudget_p.h"

#include <imagescan.h>

#include <QDeadlineTimer>
#include <QIODevice>
#include <QVariant>

#if QT_VERSION_MAJOR >= 6
#include <poppler-qt6.h>
#else
#include <poppler-qt5.h>
#endif

#include <cmath>
#include <memory>
#include <mutex>

namespace ZolvarTools {

namespace {

ScanOutcome unreadable(const QString &error)
{
    return {ScanOutcome::Unreadable, error};
}

// Poppler's Qt 5 binding hands out raw pointers that the caller owns, Qt 6's unique_ptrs.
template<class T>
std::unique_ptr<T> owned(T *object)
{
    return std::unique_ptr<T>(object);
}
template<class T>
std::unique_ptr<T> owned(std::unique_ptr<T> object)
{
    return object;
}

// Poppler reports what it finds wrong through one process-wide function. Its words go to the
// thread that is loading a document, for the file's own line, and never to standard error.
thread_local QString *popplerError = nullptr;

// A message that trims to nothing leaves the string empty, so the next one can still fill it. With
// no catcher on this thread the message is dropped.
void keepPopplerError(const QString &message, const QVariant &)
{
    if (popplerError && popplerError->isEmpty()) {
        *popplerError = message.trimmed();
    }
}

// Catches Poppler's first complaint while it lives.
class PopplerErrors
{
public:
    PopplerErrors()
    {
        // The handler is installed once for the process; what differs between threads is the
        // thread-local pointer it writes through.
        static std::once_flag installed;
        std::call_once(installed, [] { Poppler::setDebugErrorFunction(keepPopplerError, {}); });
        // Kept so that the destructor can restore an outer catcher on the same thread; catchers
        // must therefore end in the reverse order of their creation.
        m_previous = popplerError;
        popplerError = &m_first;
    }
    ~PopplerErrors() { popplerError = m_previous; }
    PopplerErrors(const PopplerErrors &) = delete;
    PopplerErrors &operator=(const PopplerErrors &) = delete;

    QString first() const { return m_first; }

private:
    QString m_first;
    QString *m_previous = nullptr;
};

// Poppler asks this while it renders and stops on true. The deadline travels in the QVariant as
// milliseconds of QDeadlineTimer's own clock, so the two numbers compare directly.
bool pastDeadline(const QVariant &deadline)
{
    return QDeadlineTimer::current().deadline() > deadline.toLongLong();
}

// The pixels of a page of @p points at @p dpi, as Poppler rounds them; in double, for a page
// that claims to be miles wide.
double renderedPixels(const QSizeF &points, int dpi)
{
    // Each side is rounded up by itself: 595 × 842 points at 300 dpi are 2479.2 × 3508.3, so 2480
    // × 3509, or 8702320 pixels.
    return std::ceil(points.width() * dpi / 72.0) * std::ceil(points.height() * dpi / 72.0);
}

} // namespace

bool isPdf(QIODevice *device)
{
    if (!device->seek(0)) {
        return false;
    }
    // Peeking leaves the position at the start, and the search allows for other bytes ahead of the
    // marker.
    return device->peek(1024).contains("%PDF-");
}

ScanOutcome scanPdf(const QString &file, QIODevice *device, const ScanArguments &arguments,
                    PixelBudget *budget, const ScanReport &report)
{
    if (device->size() > MaxPdfBytes) {
        return unreadable(
            QStringLiteral("a PDF of more than %1 MiB is not read").arg(MaxPdfBytes >> 20));
    }
    device->seek(0);
    // From the bytes in memory: the document cannot be opened again by a name it gives.
    const QByteArray bytes = device->readAll();
    // Has to exist before the document is loaded, or the reason for a failure would be lost.
    const PopplerErrors errors;
    const std::unique_ptr<Poppler::Document> document =
        owned(Poppler::Document::loadFromData(bytes));
    if (!document) {
        return unreadable(
            QStringLiteral("cannot read the PDF: %1")
                .arg(errors.first().isEmpty() ? QStringLiteral("it is damaged") : errors.first()));
    }
    // A document that needs a password still loads, so a non-null pointer alone does not mean its
    // pages can be read.
    if (document->isLocked()) {
        return unreadable(QStringLiteral("the PDF is encrypted"));
    }
    const int pages = document->numPages();
    if (pages < 1) {
        return unreadable(QStringLiteral("cannot read the PDF: it has no pages"));
    }
    if (pages > MaxPdfPages) {
        return unreadable(
            QStringLiteral("the PDF has %1 pages, more than %2").arg(pages).arg(MaxPdfPages));
    }
    // Smooth edges keep the bars' widths in proportion at any resolution.
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);

    const Zolvar::ImageScanOptions options = imageScanOptions(arguments);
    const int dpi = arguments.dpi;
    bool found = false;
    for (int number = 0; number < pages; ++number) {
        const std::unique_ptr<Poppler::Page> page = owned(document->page(number));
        if (!page) {
            return unreadable(QStringLiteral("cannot read page %1 of the PDF").arg(number));
        }
        const QSizeF points = page->pageSizeF();
        const double pixels = renderedPixels(points, dpi);
        // Written as a negation so that a NaN size is refused too; "pixels < 1" would let it
        // through.
        if (!(pixels >= 1)) {
            return unreadable(QStringLiteral("page %1 of the PDF has no size").arg(number));
        }
        // Compared as double, before the conversion to qint64 below, which is undefined for a
        // value out of range.
        if (pixels > double(arguments.maxPixels)) {
            return unreadable(QStringLiteral("page %1 of the PDF is %2 × %3 points, %4 × %5 "
                                             "pixels at %6 dpi, over the budget of %7 pixels "
                                             "(--max-pixels, --dpi)")
                                  .arg(number)
                                  .arg(points.width())
                                  .arg(points.height())
                                  .arg(std::ceil(points.width() * dpi / 72.0), 0, 'f', 0)
                                  .arg(std::ceil(points.height() * dpi / 72.0), 0, 'f', 0)
                                  .arg(dpi)
                                  .arg(arguments.maxPixels));
        }
        // Declared ahead of the image, so the image is freed before its pixels go back to the
        // budget, at the end of each round.
        const PixelBudget::Share share(budget, qint64(pixels));
        // Started only once the share is held: time spent waiting for other images does not count
        // against the page.
        const qint64 deadline = QDeadlineTimer(MaxPdfPageSeconds * 1000).deadline();
        // The four -1 stand for the whole page.
        const QImage image = page->renderToImage(dpi, dpi, -1, -1, -1, -1, Poppler::Page::Rotate0,
                                                 nullptr, nullptr, pastDeadline, deadline);
        // An abort and a failure both give a null image; the clock tells them apart.
        if (image.isNull()) {
            return unreadable(QDeadlineTimer::current().deadline() > deadline
                                  ? QStringLiteral("page %1 of the PDF took more than %2 seconds "
                                                   "to render")
                                        .arg(number)
                                        .arg(MaxPdfPageSeconds)
                                  : QStringLiteral("cannot render page %1 of the PDF").arg(number));
        }
        // What came out is held to the budget too, not only what was foreseen.
        if (qint64(image.width()) * image.height() > arguments.maxPixels) {
            return unreadable(QStringLiteral("page %1 of the PDF renders as %2 × %3 pixels, over "
                                             "the budget of %4 (--max-pixels)")
                                  .arg(number)
                                  .arg(image.width())
                                  .arg(image.height())
                                  .arg(arguments.maxPixels));
        }
        const QVector<Zolvar::ScanResult> results =
            Zolvar::scanImage(image, arguments.formats, options);
        for (const Zolvar::ScanResult &result : results) {
            report({file, result, -1, pages > 1 ? number : -1});
        }
        found = found || !results.isEmpty();
        // Checked after the page's results are all reported, so stopping early skips only later
        // pages.
        if (found && arguments.first) {
            break;
        }
    }
    return {found ? ScanOutcome::Found : ScanOutcome::NothingFound, QString()};
}

} // namespace ZolvarTools
