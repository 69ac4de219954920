/*
 * Turns one named input (a regular file, standard input, a pipe or a device) into reported codes
 * and an outcome. The input is opened first: a regular file is read in place through its
 * descriptor, anything else is copied into memory. The content, not the name, then chooses the
 * path: PDF rendering, the checked SVG route, or frame-by-frame decoding. Each frame is measured
 * against the pixel budgets before it is decoded and again afterwards. A video is only recognised
 * on the image path; playing it is a separate call that opens the file again. Helpers that can
 * fail return an empty string for success and a one-line reason otherwise.
 */
#include "filescan_p.h"

#include "argumentbytes_p.h"
#include "imagecheck_p.h"
#include "pdfscan_p.h"
#include "pixelbudget_p.h"
#include "standardstreams_p.h"
#include "svgcheck_p.h"
#include "videofilescan_p.h"

#include <imagescan.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QMimeDatabase>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ZolvarTools {

namespace {

// Qt's SVG reader keeps the whole document and its tree in memory.
constexpr qint64 MaxSvgBytes = qint64(64) << 20;

ScanOutcome unreadable(const QString &error)
{
    return {ScanOutcome::Unreadable, error};
}

QString notScannable()
{
    return QStringLiteral("not an image, a PDF or a video");
}

QString systemError(int code)
{
    return code == ENOENT ? QStringLiteral("no such file")
                          : QString::fromLocal8Bit(std::strerror(code));
}

// An open file: a regular one is read in place, anything else (standard input, a pipe, a
// device) whole, within MaxStreamBytes.
struct Input
{
    // Used only for a regular file. It holds the descriptor, so the Input must outlive every
    // reader or player working on it.
    QFile file;
    QByteArray bytes;
    // Reads from bytes in this same struct rather than from a copy, so bytes must stay put and
    // unchanged while the buffer is open.
    QBuffer buffer;
    bool regular = false;

    QIODevice *device() { return regular ? static_cast<QIODevice *>(&file) : &buffer; }
};

// Appends everything up to the end of the stream to bytes. After an error, bytes may still hold
// what was read before it, so callers must look at the returned string first.
QString readStream(int fd, QByteArray *bytes)
{
    char chunk[65536];
    for (;;) {
        const ssize_t count = ::read(fd, chunk, sizeof chunk);
        // A signal interrupted the read before any data arrived; nothing is lost by asking again.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return systemError(errno);
        }
        if (count == 0) {
            return bytes->isEmpty() ? QStringLiteral("empty input") : QString();
        }
        // Tested before appending, so bytes never grows past the limit. With chunks of 65536
        // bytes, 8192 full ones make exactly 512 MiB and pass; one byte more is refused.
        if (bytes->size() + count > MaxStreamBytes) {
            return QStringLiteral("more than %1 MiB of input").arg(MaxStreamBytes >> 20);
        }
        bytes->append(chunk, int(count));
    }
}

// On success input->device() is open for reading. The descriptor opened here is closed on each
// path except one: for a regular file, input->file keeps it.
QString openInput(const QString &name, Input *input)
{
    if (name == QLatin1String("-")) {
        // Standard input once at a time, should it be named twice.
        static std::mutex standardInput;
        const std::lock_guard<std::mutex> lock(standardInput);
        const QString error = readStream(STDIN_FILENO, &input->bytes);
        // Attached only after the stream has been read, since the buffer must not be open while
        // its array is growing.
        input->buffer.setBuffer(&input->bytes);
        input->buffer.open(QIODevice::ReadOnly);
        return error;
    }
    // The name's own bytes, whatever the locale makes of them. Not blocking in open(): a FIFO
    // that no one writes to would wait there forever; read, it ends at once.
    const int fd =
        ::open(encodeArgument(name).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return systemError(errno);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    struct stat status;
    if (::fstat(fd, &status) != 0) {
        // Saved first, because close() may overwrite errno.
        const int code = errno;
        ::close(fd);
        return systemError(code);
    }
    if (S_ISDIR(status.st_mode)) {
        ::close(fd);
        return QStringLiteral("is a directory (use -r to read the files in it)");
    }
    // Decides what device() returns from here on, so it is set before either way of reading
    // begins.
    input->regular = S_ISREG(status.st_mode);
    if (input->regular) {
        // AutoCloseHandle makes the QFile close the descriptor when the Input goes. Until then
        // scanVideoFile() can hand its number to the player.
        if (!input->file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return input->file.errorString();
        }
        return status.st_size == 0 ? QStringLiteral("empty file") : QString();
    }
    const QString error = readStream(fd, &input->bytes);
    ::close(fd);
    input->buffer.setBuffer(&input->bytes);
    input->buffer.open(QIODevice::ReadOnly);
    return error;
}

// Video and audio-visual containers by their content, whatever the file is called.
bool isVideo(QIODevice *device)
{
    const QMimeType type = QMimeDatabase().mimeTypeForData(device);
    const QString name = type.name();
    return name.startsWith(QLatin1String("video/")) || name == QLatin1String("application/ogg")
        || name == QLatin1String("application/x-matroska")
        || type.inherits(QStringLiteral("video/x-matroska"));
}

// The word in what completes the sentence: "is" for a declared size, "decodes as" for one found
// after decoding.
QString pixelsOverBudget(const QSize &size, qint64 budget, const char *what)
{
    return QStringLiteral("the image %1 %2 × %3 pixels, over the budget of %4 (--max-pixels)")
        .arg(QLatin1String(what))
        .arg(size.width())
        .arg(size.height())
        .arg(budget);
}

// Qt's TIFF reader gives its first page again on every read(): each further page is jumped to,
// and the size it declares is held to the budgets (@p left of all frames) before it is decoded.
QString nextPage(QImageReader *reader, int page, qint64 maxPixels, qint64 left, qint64 *pixels)
{
    // Returns the reason for refusing the page, or an empty string with the page's area in pixels.
    // The size must be read after the jump, as it then belongs to this page and not to the first.
    QSize size;
    {
        const QuietStandardError quiet;
        if (!reader->jumpToImage(page)) {
            return QStringLiteral("cannot read frame %1: %2").arg(page).arg(reader->errorString());
        }
        size = reader->size();
    }
    if (size.isEmpty()) {
        return QStringLiteral("cannot read frame %1: it declares no size").arg(page);
    }
    *pixels = qint64(size.width()) * size.height();
    if (*pixels > maxPixels) {
        return QStringLiteral("frame %1 of the image is %2 × %3 pixels, over the budget of %4 "
                              "(--max-pixels)")
            .arg(page)
            .arg(size.width())
            .arg(size.height())
            .arg(maxPixels);
    }
    // A page may pass its own limit and fail here. With maxPixels at 100 million and 950 million
    // of 1000 million already decoded, a page of 60 million fits the first budget but not the 50
    // million left.
    if (*pixels > left) {
        return QStringLiteral("frame %1 of the image is %2 × %3 pixels, over what is left of the "
                              "budget for all frames")
            .arg(page)
            .arg(size.width())
            .arg(size.height());
    }
    return QString();
}

// Decodes and scans the frames that @p reader declares, within the budgets.
ScanOutcome scanFrames(const QString &file, QImageReader *reader, const ScanArguments &arguments,
                       PixelBudget *budget, const ScanReport &report)
{
    QSize declared;
    int count = 0;
    {
        // The count first: asked after the size, a TIFF reader may know of one page only.
        const QuietStandardError quiet;
        count = reader->imageCount();
        declared = reader->size();
    }
    // The header is read separately from Qt's handler, and the larger value of each dimension
    // counts below: 100 × -200 declared and 150 × 150 in the header are budgeted as 150 × 200.
    const ImageHeader header = readImageHeader(reader->device(), reader->format());
    if (!header.refusal.isEmpty()) {
        return unreadable(header.refusal);
    }
    // A BMP's may be negative.
    const QSize size =
        QSize(qAbs(declared.width()), qAbs(declared.height())).expandedTo(header.size);
    if (size.isEmpty()) {
        return unreadable(QStringLiteral("cannot read the image: it declares no size"));
    }
    // Widened before multiplying: 50000 × 50000 is 2500000000, more than an int holds.
    const qint64 pixels = qint64(size.width()) * size.height();
    if (pixels > arguments.maxPixels) {
        return unreadable(pixelsOverBudget(size, arguments.maxPixels, "is"));
    }
    // Ten times the budget of one image, capped at the largest qint64 where the multiplication
    // would overflow.
    const qint64 allFrames =
        arguments.maxPixels > std::numeric_limits<qint64>::max() / FramePixelsFactor
        ? std::numeric_limits<qint64>::max()
        : arguments.maxPixels * FramePixelsFactor;
    if (count > MaxFrames) {
        return unreadable(
            QStringLiteral("the image has %1 frames, more than %2").arg(count).arg(MaxFrames));
    }
    // Dividing gives the same answer as pixels * count > allFrames without the overflow. With 1000
    // million for all frames, 20 frames may have 50 million pixels each. For a TIFF this knows the
    // first page's size only; nextPage() checks the others.
    if (count > 1 && pixels > allFrames / count) {
        return unreadable(QStringLiteral("the image's %1 frames of %2 × %3 pixels are over the "
                                         "budget of %4 pixels for all frames")
                              .arg(count)
                              .arg(size.width())
                              .arg(size.height())
                              .arg(allFrames));
    }
    const bool frames = count > 1;
    const Zolvar::ImageScanOptions options = imageScanOptions(arguments);
    bool found = false;
    qint64 decoded = 0;
    // Only TIFF pages are jumped to; in other formats each read() is relied on to move to the next
    // frame.
    const bool paged = count > 1 && reader->format() == "tiff";
    // A handler that gives no count, or zero, still gets one read.
    for (int frame = 0; frame < std::max(count, 1); ++frame) {
        qint64 framePixels = pixels;
        if (paged && frame > 0) {
            const QString refusal =
                nextPage(reader, frame, arguments.maxPixels, allFrames - decoded, &framePixels);
            if (!refusal.isEmpty()) {
                return unreadable(refusal);
            }
        }
        // Lives to the end of the loop body, so it covers both decoding and scanning. The image is
        // declared after it and so is destroyed before it; the next frame takes a new share once
        // this one is gone.
        const PixelBudget::Share share(budget, framePixels);
        QImage image;
        QString error;
        {
            const QuietStandardError quiet;
            image = readImage(reader, header, &error);
        }
        // Codes of earlier frames have already been reported by now, so an Unreadable outcome does
        // not mean that report was never called.
        if (image.isNull()) {
            return unreadable(
                frame == 0 ? QStringLiteral("cannot read the image: %1").arg(error)
                           : QStringLiteral("cannot read frame %1: %2").arg(frame).arg(error));
        }
        // A handler may decode more than it declared; it stops here, not in the scanner.
        const qint64 imagePixels = qint64(image.width()) * image.height();
        // Counts what was really decoded, not what was declared; nextPage() gets the remainder as
        // its budget.
        decoded += imagePixels;
        if (imagePixels > arguments.maxPixels || decoded > allFrames) {
            return unreadable(pixelsOverBudget(image.size(), arguments.maxPixels, "decodes as"));
        }
        const QVector<Zolvar::ScanResult> results =
            Zolvar::scanImage(image, arguments.formats, options);
        for (const Zolvar::ScanResult &result : results) {
            // The -1 in third place stands where a video has its seconds. Frames are numbered from
            // 0, and a single image has -1 there too.
            report({file, result, -1, frames ? frame : -1});
        }
        // With arguments.first the loop stops after the first frame that has a code, but all codes
        // of that frame have been reported.
        found = found || !results.isEmpty();
        if (found && arguments.first) {
            break;
        }
    }
    return {found ? ScanOutcome::Found : ScanOutcome::NothingFound, QString()};
}

ScanOutcome scanImage(const QString &file, Input *input, const ScanArguments &arguments,
                      PixelBudget *budget, const ScanReport &report)
{
    // Set before the reader exists, so that it already holds for the first decoding.
    limitImageAllocation(arguments.maxPixels);
    QImageReader reader(input->device());
    QByteArray format;
    {
        // Reading a header may print already.
        const QuietStandardError quiet;
        format = reader.format();
    }
    // Qt's own PDF plugin, where there is one, is not asked: pages are rendered here.
    if (format.isEmpty() || format == "pdf") {
        if (isPdf(input->device())) {
            return scanPdf(file, input->device(), arguments, budget, report);
        }
        // Only a regular file can be a video here, as the player needs a descriptor it can open
        // again by name.
        if (input->regular && isVideo(input->device())) {
            return {ScanOutcome::Video, QString()};
        }
        // A directory's walk passes over Unrecognised. A stream was named by the user, so below it
        // is an error with the reader's own reason.
        if (input->regular) {
            return {ScanOutcome::Unrecognised, notScannable()};
        }
        return unreadable(QStringLiteral("cannot read the image: %1").arg(reader.errorString()));
    }
    if (format == "svgz") {
        return unreadable(QStringLiteral("compressed SVG is not read; decompress it first"));
    }
    if (format != "svg") {
        return scanFrames(file, &reader, arguments, budget, report);
    }
    // What is checked is what is rendered: the bytes in memory, not the file again.
    QIODevice *device = input->device();
    if (device->size() > MaxSvgBytes) {
        return unreadable(
            QStringLiteral("an SVG of more than %1 MiB is not read").arg(MaxSvgBytes >> 20));
    }
    // Detecting the format may have moved the position, and readAll() starts from wherever it
    // stands.
    device->seek(0);
    QByteArray svg = device->readAll();
    const QString refusal = svgRefusal(svg, arguments.maxPixels);
    if (!refusal.isEmpty()) {
        return unreadable(QStringLiteral("refusing the SVG: %1").arg(refusal));
    }
    // Refers to svg without copying it. Declared in this order, the reader goes first, then the
    // buffer, then the bytes.
    QBuffer buffer(&svg);
    buffer.open(QIODevice::ReadOnly);
    QImageReader svgReader(&buffer, "svg");
    return scanFrames(file, &svgReader, arguments, budget, report);
}

} // namespace

ScanOutcome scanImageFile(const QString &file, const ScanArguments &arguments, PixelBudget *budget,
                          const ScanReport &report)
{
    Input input;
    const QString error = openInput(file, &input);
    if (!error.isEmpty()) {
        return unreadable(error);
    }
    return scanImage(file, &input, arguments, budget, report);
}

// For a regular file bytes is left empty and the caller opens the file itself. After an error it
// is empty as well, so a partly read stream is never handed on.
QString readInput(const QString &file, QByteArray *bytes, bool *regular)
{
    Input input;
    const QString error = openInput(file, &input);
    *regular = input.regular;
    *bytes = input.regular || !error.isEmpty() ? QByteArray() : input.bytes;
    return error;
}

ScanOutcome scanImageBytes(const QString &file, const QByteArray &bytes,
                           const ScanArguments &arguments, PixelBudget *budget,
                           const ScanReport &report)
{
    // regular stays false, so device() is the buffer and a video among these bytes is reported as
    // unreadable instead of being passed on for playing.
    Input input;
    input.bytes = bytes;
    input.buffer.setBuffer(&input.bytes);
    input.buffer.open(QIODevice::ReadOnly);
    return scanImage(file, &input, arguments, budget, report);
}

ScanOutcome scanVideoFile(const QString &file, const ScanArguments &arguments,
                          const ScanReport &report, const std::function<bool()> &stop)
{
    Input input;
    const QString error = openInput(file, &input);
    if (!error.isEmpty()) {
        return unreadable(error);
    }
    if (!input.regular) {
        return {ScanOutcome::Unrecognised, notScannable()};
    }
    // Set from the callback while the video runs; the outcome after run() depends on it.
    bool found = false;
    VideoFileScan video(arguments.formats, arguments.first,
                        [&](const Zolvar::ScanResult &result, double seconds) {
                            found = true;
                            report({file, result, seconds, -1});
                        });
    // Indexed by arguments.eanAddOn, so the order must follow its numbering: 0 ignores an add-on,
    // 1 reads it, 2 requires it.
    static const Zolvar::VideoScanner::EanAddOn addOns[] = {Zolvar::VideoScanner::IgnoreAddOn,
                                                            Zolvar::VideoScanner::ReadAddOn,
                                                            Zolvar::VideoScanner::RequireAddOn};
    video.setStopWhen(stop);
    video.setReaderOptions(arguments.code39Extended, addOns[arguments.eanAddOn],
                           arguments.thorough);
    // The player opens the file again by a name; this one is the file already open, whatever
    // bytes its own name has.
    QString playError;
    // The path names a descriptor of this process, so input must stay open until run() returns.
    if (!video.run(QStringLiteral("/proc/self/fd/%1").arg(input.file.handle()), &playError)) {
        return unreadable(QStringLiteral("cannot play the video: %1").arg(playError));
    }
    return {found ? ScanOutcome::Found : ScanOutcome::NothingFound, QString()};
}

ScanOutcome scanFile(const QString &file, const ScanArguments &arguments, const ScanReport &report)
{
    // Without a budget there is no waiting for pixels. A video is opened a second time by
    // scanVideoFile(), so the status Video does not reach the caller.
    const ScanOutcome outcome = scanImageFile(file, arguments, nullptr, report);
    return outcome.status == ScanOutcome::Video ? scanVideoFile(file, arguments, report) : outcome;
}

} // namespace ZolvarTools
