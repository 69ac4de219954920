#include "filescan.h"

#include "videofilescan.h"

#include <imagescan.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace ScanTool {

namespace {

FileOutcome unreadable(const QString &error)
{
    return {FileOutcome::Unreadable, error};
}

// libpng prints its errors straight to standard error, past Qt's message handling; while an
// image is decoded, standard error goes nowhere, and the file's own line says what failed.
class SilentStandardError
{
public:
    SilentStandardError()
        : m_saved(::dup(STDERR_FILENO))
    {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (m_saved >= 0 && null >= 0) {
            std::fflush(stderr);
            ::dup2(null, STDERR_FILENO);
        }
        if (null >= 0) {
            ::close(null);
        }
    }
    ~SilentStandardError()
    {
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
        }
    }
    SilentStandardError(const SilentStandardError &) = delete;
    SilentStandardError &operator=(const SilentStandardError &) = delete;

private:
    int m_saved;
};

FileOutcome scanImage(const QString &file, QIODevice *device, const Arguments &arguments,
                      const std::function<void(const Found &)> &report)
{
    QImageReader reader(device);
    QImage image;
    {
        const SilentStandardError silent;
        image = reader.read();
    }
    if (image.isNull()) {
        return unreadable(QStringLiteral("cannot read the image: %1").arg(reader.errorString()));
    }
    const Zolvar::ImageScanOptions options =
        arguments.first ? Zolvar::ImageScanOption::FirstOnly : Zolvar::ImageScanOption::NoOption;
    const QVector<Zolvar::ScanResult> results =
        Zolvar::scanImage(image, arguments.formats, options);
    for (const Zolvar::ScanResult &result : results) {
        report({file, result, -1});
    }
    return {results.isEmpty() ? FileOutcome::NothingFound : FileOutcome::Found, QString()};
}

// Video and audio-visual containers by their content, whatever the file is called.
bool isVideo(const QString &path)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchContent);
    const QString name = type.name();
    return name.startsWith(QLatin1String("video/")) || name == QLatin1String("application/ogg")
        || name == QLatin1String("application/x-matroska")
        || type.inherits(QStringLiteral("video/x-matroska"));
}

FileOutcome scanVideo(const QString &file, const Arguments &arguments,
                      const std::function<void(const Found &)> &report)
{
    bool found = false;
    VideoFileScan video(arguments.formats, arguments.first,
                        [&](const Zolvar::ScanResult &result, double seconds) {
                            found = true;
                            report({file, result, seconds});
                        });
    QString error;
    if (!video.run(QFileInfo(file).absoluteFilePath(), &error)) {
        return unreadable(QStringLiteral("cannot play the video: %1").arg(error));
    }
    return {found ? FileOutcome::Found : FileOutcome::NothingFound, QString()};
}

} // namespace

FileOutcome scanFile(const QString &file, const Arguments &arguments,
                     const std::function<void(const Found &)> &report)
{
    if (file == QLatin1String("-")) {
        QFile input;
        if (!input.open(stdin, QIODevice::ReadOnly)) {
            return unreadable(input.errorString());
        }
        QByteArray bytes = input.readAll();
        if (bytes.isEmpty()) {
            return unreadable(QStringLiteral("empty input"));
        }
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        return scanImage(file, &buffer, arguments, report);
    }

    const QFileInfo info(file);
    if (!info.exists()) {
        return unreadable(QStringLiteral("no such file"));
    }
    if (info.isDir()) {
        return unreadable(QStringLiteral("is a directory"));
    }
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly)) {
        return unreadable(input.errorString());
    }
    if (info.isFile() && info.size() == 0) {
        return unreadable(QStringLiteral("empty file"));
    }
    // An image when one of Qt's image readers recognises it, a video when its content says so.
    if (!QImageReader::imageFormat(&input).isEmpty()) {
        return scanImage(file, &input, arguments, report);
    }
    if (info.isFile() && isVideo(file)) {
        input.close();
        return scanVideo(file, arguments, report);
    }
    return unreadable(QStringLiteral("not an image or a video"));
}

} // namespace ScanTool
