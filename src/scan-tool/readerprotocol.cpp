/*
 * Frames messages as a header and a payload, and turns each kind of data into a payload and back.
 * Going out, write() sends a header and then the bytes that one of the payload functions built.
 * Coming in, read() waits on a blocking descriptor, while a Receiver cuts messages out of bytes
 * that its owner appends; both refuse an excessive length before they act on it. A payload holds
 * no field names, so each parse function must read the same fields, in the same order and widths,
 * as its counterpart writes.
 */
#include "readerprotocol_p.h"

#include <scanresult_p.h>

#include <QDataStream>
#include <QIODevice>

#include <cerrno>
#include <utility>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ZolvarTools::ReaderProtocol {

namespace {

// Four length bytes and one type byte; the length counts neither.
constexpr int HeaderBytes = 5;

// Puts the lowest byte first whatever the machine's own order: a length of 300 (0x12c) becomes 2c
// 01 00 00, and the type follows.
QByteArray header(quint32 length, Type type)
{
    QByteArray bytes(HeaderBytes, Qt::Uninitialized);
    for (int i = 0; i < 4; ++i) {
        bytes[i] = char((length >> (8 * i)) & 0xff);
    }
    bytes[4] = char(type);
    return bytes;
}

// Each byte goes through uchar first: where char is signed, a byte of 0x80 or more would otherwise
// extend its sign over the higher bytes of the length.
quint32 lengthOf(const char *bytes)
{
    quint32 length = 0;
    for (int i = 0; i < 4; ++i) {
        length |= quint32(uchar(bytes[i])) << (8 * i);
    }
    return length;
}

// Loops because send() may take only part of the bytes. A count of 0 succeeds without a call,
// which is how an empty payload or tail passes.
bool writeAll(int fd, const char *bytes, qint64 count)
{
    while (count > 0) {
        // No SIGPIPE for a reader that is gone: the caller hears of it.
        const ssize_t written = ::send(fd, bytes, size_t(count), MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The supervisor's end does not block otherwise; here it waits for room.
            pollfd room = {fd, POLLOUT, 0};
            ::poll(&room, 1, -1);
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes += written;
        count -= written;
    }
    return true;
}

// The end of the stream is a failure even halfway through the count. EAGAIN is one too, so the
// descriptor must be blocking; the supervisor's nonblocking end needs a Receiver instead.
bool readAll(int fd, char *bytes, qint64 count)
{
    while (count > 0) {
        const ssize_t got = ::read(fd, bytes, size_t(count));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        bytes += got;
        count -= got;
    }
    return true;
}

// Streams of one layout for both ends, whichever Qt the program was built with.
class Writing : public QDataStream
{
public:
    explicit Writing(QByteArray *bytes)
        : QDataStream(bytes, QIODevice::WriteOnly)
    {
        setVersion(QDataStream::Qt_5_15);
    }
};

class Reading : public QDataStream
{
public:
    explicit Reading(const QByteArray &bytes)
        : QDataStream(bytes)
    {
        setVersion(QDataStream::Qt_5_15);
    }
};

// Bytes left over are refused like missing ones: they would mean that the two ends disagree about
// the fields.
bool complete(const QDataStream &stream)
{
    return stream.status() == QDataStream::Ok && stream.atEnd();
}

// The first byte of a found code's payload: tells parseFound() which type, if any, to read next.
enum Content : quint8 { NoContent, TextContent, BytesContent };

} // namespace

// The parts go out in separate calls, so two threads must not write to one descriptor at once.
// After false, part of a message may have been sent and the stream cannot be taken up again.
bool write(int fd, Type type, const QByteArray &payload, const QByteArray &tail)
{
    return writeAll(fd, header(quint32(payload.size() + tail.size()), type).constData(),
                    HeaderBytes)
        && writeAll(fd, payload.constData(), payload.size())
        && writeAll(fd, tail.constData(), tail.size());
}

bool read(int fd, quint32 bound, Message *message)
{
    char head[HeaderBytes];
    if (!readAll(fd, head, HeaderBytes)) {
        return false;
    }
    const quint32 length = lengthOf(head);
    // Checked before the payload is allocated, so that a wrong length cannot ask for up to 4 GiB.
    if (length > bound) {
        return false;
    }
    message->type = Type(uchar(head[4]));
    message->payload = QByteArray(int(length), Qt::Uninitialized);
    return readAll(fd, message->payload.data(), length);
}

// Takes out at most one message, so call it until it no longer returns Ready: one append() may
// have brought several. Broken leaves the bytes in place, and later calls return it again until
// clear().
Receiver::Result Receiver::next(Message *message)
{
    if (m_bytes.size() < HeaderBytes) {
        return Incomplete;
    }
    const quint32 length = lengthOf(m_bytes.constData());
    if (length > m_bound) {
        return Broken;
    }
    // Added in 64 bits, where a length near the top of quint32 cannot wrap round.
    if (quint64(m_bytes.size()) < HeaderBytes + quint64(length)) {
        return Incomplete;
    }
    message->type = Type(uchar(m_bytes.at(4)));
    message->payload = m_bytes.mid(HeaderBytes, int(length));
    m_bytes.remove(0, HeaderBytes + int(length));
    return Ready;
}

QByteArray setupPayload(const ScanArguments &arguments)
{
    QByteArray bytes;
    Writing stream(&bytes);
    stream << qint32(arguments.formats) << arguments.first << arguments.code39Extended
           << qint32(arguments.eanAddOn) << arguments.thorough << arguments.maxPixels
           << qint32(arguments.dpi);
    return bytes;
}

bool parseSetup(const QByteArray &payload, ScanArguments *arguments)
{
    Reading stream(payload);
    qint32 formats = 0;
    qint32 eanAddOn = 0;
    qint32 dpi = 0;
    stream >> formats >> arguments->first >> arguments->code39Extended >> eanAddOn
        >> arguments->thorough >> arguments->maxPixels >> dpi;
    // The add-on mode is checked as a number before it is cast to the enumeration. On failure the
    // fields that were streamed directly, such as maxPixels, may already have changed.
    if (!complete(stream) || eanAddOn < ScanArguments::IgnoreAddOn
        || eanAddOn > ScanArguments::RequireAddOn || arguments->maxPixels < 1
        || dpi < ScanArguments::MinDpi || dpi > ScanArguments::MaxDpi) {
        return false;
    }
    arguments->dpi = dpi;
    arguments->formats = Zolvar::Format::BarcodeFormats(formats);
    arguments->eanAddOn = ScanArguments::EanAddOn(eanAddOn);
    return true;
}

QByteArray jobPayload(const QString &file, bool stream, qint64 bytes, qint64 allowance)
{
    QByteArray payload;
    Writing out(&payload);
    out << file << stream << allowance << bytes;
    return payload;
}

// Reads the leading fields, then cuts them off so that only the stream's bytes remain. For a file
// name of five characters the fields take 4 + 10 + 1 + 8 + 8 = 31 bytes; with a stream of 1000
// bytes the payload holds 1031, and the count must be 1000.
bool parseJob(QByteArray *payload, QString *file, bool *stream, QByteArray *bytes,
              qint64 *allowance)
{
    qint64 start = 0;
    qint64 count = 0;
    {
        // The stream shares the payload's data. It ends with this block, so that the remove()
        // below does not have to detach from it.
        Reading in(*payload);
        in >> *file >> *stream >> *allowance >> count;
        if (in.status() != QDataStream::Ok || *allowance < 0) {
            return false;
        }
        start = in.device()->pos();
    }
    // A negative count never matches, since the position is at most the payload's size. A job that
    // names a file to open must have no bytes after its fields.
    if (count != payload->size() - start || (!*stream && count != 0)) {
        return false;
    }
    payload->remove(0, int(start));
    *bytes = std::move(*payload);
    *payload = QByteArray();
    return true;
}

QByteArray foundPayload(const ScanFound &found)
{
    const Zolvar::ScanResult &result = found.result;
    QByteArray bytes;
    Writing stream(&bytes);
    const Content content = result.hasText() ? TextContent
        : result.hasBinaryData()             ? BytesContent
                                             : NoContent;
    stream << quint8(content);
    if (content == TextContent) {
        stream << result.text();
    } else if (content == BytesContent) {
        stream << result.binaryData();
    }
    stream << result.decodedText() << qint32(result.format()) << result.boundingRect()
           << result.reader() << result.isGs1() << found.time << qint32(found.frame);
    return bytes;
}

bool parseFound(const QByteArray &payload, ScanFound *found)
{
    Reading stream(payload);
    quint8 content = NoContent;
    stream >> content;
    Zolvar::ScanResult result;
    // Fields set through this pointer land in the local result, which reaches the caller only
    // after the checks below.
    Zolvar::ScanResultPrivate *d = Zolvar::ScanResultPrivate::get(result);
    if (content == TextContent) {
        QString text;
        stream >> text;
        d->content = text;
    } else if (content == BytesContent) {
        QByteArray data;
        stream >> data;
        d->content = data;
    } else if (content != NoContent) {
        return false;
    }
    // Read as a plain number and cast only once checked. 6 is refused because 6 & 5 is 4, two
    // flags at once; 4 passes because 4 & 3 is 0, if the table has that flag. 0 passes as no
    // format.
    qint32 format = 0;
    qint32 frame = -1;
    stream >> d->decodedText >> format >> d->boundingRect >> d->reader >> d->gs1 >> found->time
        >> frame;
    // One flag of the table or none: another value is no value of the type.
    if (!complete(stream) || format < 0 || (format & (format - 1)) != 0
        || (format && !(int(Zolvar::Format::allFormats()) & format))) {
        return false;
    }
    d->format = Zolvar::Format::BarcodeFormat(format);
    found->result = result;
    found->frame = frame;
    return true;
}

QByteArray pixelsPayload(qint64 pixels)
{
    QByteArray bytes;
    Writing stream(&bytes);
    stream << pixels;
    return bytes;
}

// The value is stored before it is checked, so it must not be used after false.
bool parsePixels(const QByteArray &payload, qint64 *pixels)
{
    Reading stream(payload);
    stream >> *pixels;
    return complete(stream) && *pixels >= 0;
}

QByteArray donePayload(const ScanOutcome &outcome)
{
    QByteArray bytes;
    Writing stream(&bytes);
    stream << qint32(outcome.status) << outcome.error;
    return bytes;
}

// On failure the status is left alone, though the error text may have been replaced.
bool parseDone(const QByteArray &payload, ScanOutcome *outcome)
{
    Reading stream(payload);
    qint32 status = 0;
    stream >> status >> outcome->error;
    // A video is played by the reader itself: its outcome is never Video.
    if (!complete(stream) || status < ScanOutcome::Found || status > ScanOutcome::Unrecognised
        || status == ScanOutcome::Video) {
        return false;
    }
    outcome->status = ScanOutcome::Status(status);
    return true;
}

} // namespace ZolvarTools::ReaderProtocol
