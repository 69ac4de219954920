#ifndef ZOLVAR_READERPROTOCOL_P_H
#define ZOLVAR_READERPROTOCOL_P_H

#include "filescan_p.h"
#include "scanarguments_p.h"
#include "scanoutput_p.h"

#include <QByteArray>
#include <QString>

namespace ZolvarTools {

/**
 * What zolvar-scan and its reader processes say to each other over a socket: messages of a
 * 4-byte length (little-endian, of what follows), a 1-byte type and a payload that QDataStream
 * wrote. Both ends are the same program, so the payloads need no versions; a length over the
 * reading end's bound, or a payload that does not parse to its end, breaks the exchange.
 */
namespace ReaderProtocol {

enum Type : quint8 {
    // To a reader.
    Setup = 1, // the reader options: setupPayload()
    Job, // one file: jobPayload()
    Grant, // the pixels asked for with Take are the reader's; no payload
    // From a reader.
    Found = 16, // one code: foundPayload()
    Take, // a share of the pixel budget past the allowance, which it gives up: pixelsPayload()
    Give, // the share taken with Take is given back: pixelsPayload()
    Video, // the file is a video and is played now; no payload
    Done, // the file's outcome: donePayload()
};

/** Messages from a reader carry one code or one line; a stream's bytes go the other way. */
constexpr quint32 MaxFromReader = quint32(16) << 20;
constexpr quint32 MaxToReader = quint32(MaxStreamBytes + (qint64(1) << 20));

struct Message
{
    Type type = Setup;
    QByteArray payload;
};

/**
 * Writes the whole message, waiting as needed; false when the other end is gone. Its payload is
 * @p payload and then @p tail, sent as they are (a stream's bytes are not copied once more).
 */
bool write(int fd, Type type, const QByteArray &payload = QByteArray(),
           const QByteArray &tail = QByteArray());

/**
 * Reads one message, waiting for it; false at the end of the stream, on an error or for a
 * message longer than @p bound.
 */
bool read(int fd, quint32 bound, Message *message);

/** Messages taken out of bytes as they arrive, for a reader that must not wait. */
class Receiver
{
public:
    explicit Receiver(quint32 bound)
        : m_bound(bound)
    { }

    enum Result { Incomplete, Ready, Broken };

    void append(const char *bytes, qsizetype count) { m_bytes.append(bytes, int(count)); }
    /** The next whole message, Incomplete while it is not all there. */
    Result next(Message *message);
    void clear() { m_bytes.clear(); }

private:
    quint32 m_bound;
    QByteArray m_bytes;
};

QByteArray setupPayload(const ScanArguments &arguments);
/** Sets the reader options of @p arguments; false for a payload that is not a setup. */
bool parseSetup(const QByteArray &payload, ScanArguments *arguments);

/**
 * The start of a job's payload; the stream's bytes, which the reader scans instead of opening
 * @p file, follow it as the message's tail. @p allowance: pixels of the budget the reader holds
 * for this file already, so that an image within them needs no Take (0: none).
 */
QByteArray jobPayload(const QString &file, bool stream, qint64 bytes, qint64 allowance = 0);
/** Takes the stream's bytes out of the message's payload, which is left empty, without a copy. */
bool parseJob(QByteArray *payload, QString *file, bool *stream, QByteArray *bytes,
              qint64 *allowance);

/** The code, its time and frame; the file is the one the receiving end sent. */
QByteArray foundPayload(const ScanFound &found);
bool parseFound(const QByteArray &payload, ScanFound *found);

QByteArray pixelsPayload(qint64 pixels);
bool parsePixels(const QByteArray &payload, qint64 *pixels);

QByteArray donePayload(const ScanOutcome &outcome);
bool parseDone(const QByteArray &payload, ScanOutcome *outcome);

} // namespace ReaderProtocol

} // namespace ZolvarTools

#endif
