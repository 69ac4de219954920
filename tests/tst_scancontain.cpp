// zolvar-scan's reader processes: a reader that aborts, faults, is killed, allocates without end
// or hangs costs its file one line and nothing else, in the same output whatever -j says; the
// readers are as many as the processors the program may run on, inherit no file descriptor but
// their socket, and do not outlive the program; pipes and devices are one budget for the run.
// The faults are made from outside: a library preloaded into the program (readerfaults.cpp)
// fails a reader when it opens a file whose name asks for it. The exchange with the readers is
// checked in-process.
#include "pixelbudget_p.h"
#include "readerloop_p.h"
#include "readerprotocol_p.h"
#include "scanarguments_p.h"
#include "testutil.h"
#include "videoclip.h"

#include <scanresult_p.h>

#include <zolvar.h>

#include <QFile>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

using namespace Zolvar;
using namespace ZolvarTools;

namespace {

struct Run
{
    bool exited = false;
    int exitCode = -1;
    QStringList output;
    QStringList errors;
    long peakKilobytes = 0; // the largest resident size of the program or any reader
};

QStringList lines(const QByteArray &bytes)
{
    QStringList result = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    if (!result.isEmpty() && result.last().isEmpty()) {
        result.removeLast();
    }
    return result;
}

// The environment of a run: the faults preloaded, the readers' log, and for a sanitizer build
// the preloaded library allowed before its runtime and a fault left to end the process as it
// would without a sanitizer (whose report would be lines of its own).
std::vector<QByteArray> environment(const QString &log)
{
    std::vector<QByteArray> variables;
    for (char **variable = environ; *variable; ++variable) {
        const QByteArray entry(*variable);
        if (!entry.startsWith("LD_PRELOAD=") && !entry.startsWith("ASAN_OPTIONS=")
            && !entry.startsWith("TSAN_OPTIONS=")) {
            variables.push_back(entry);
        }
    }
    variables.push_back("LD_PRELOAD=" ZOLVAR_READER_FAULTS);
    variables.push_back("ZOLVAR_READER_LOG=" + QFile::encodeName(log));
    const QByteArray asan = qgetenv("ASAN_OPTIONS");
    variables.push_back("ASAN_OPTIONS=" + asan + (asan.isEmpty() ? "" : ":")
                        + "verify_asan_link_order=0:handle_segv=0");
    const QByteArray tsan = qgetenv("TSAN_OPTIONS");
    variables.push_back("TSAN_OPTIONS=" + tsan + (tsan.isEmpty() ? "" : ":") + "handle_segv=0");
    return variables;
}

class Spawn
{
public:
    // The program with @p prefix (taskset ...) before it, its output to @p output (or a file of
    // its own), standard input from @p input.
    Spawn(const QStringList &prefix, const QStringList &arguments, const QString &log,
          const QString &input = QStringLiteral("/dev/null"), const QString &output = QString())
    {
        if (!m_output.open() || !m_errors.open()) {
            return;
        }
        QList<QByteArray> line;
        for (const QString &word : prefix) {
            line.append(QFile::encodeName(word));
        }
        line.append(QByteArray(ZOLVAR_SCAN_TOOL));
        for (const QString &argument : arguments) {
            line.append(QFile::encodeName(argument));
        }
        std::vector<char *> argv;
        for (QByteArray &word : line) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        std::vector<QByteArray> variables = environment(log);
        std::vector<char *> envp;
        for (QByteArray &variable : variables) {
            envp.push_back(variable.data());
        }
        envp.push_back(nullptr);
        const QByteArray inputName = QFile::encodeName(input);
        const QByteArray outputName = QFile::encodeName(output);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, inputName.constData(), O_RDONLY, 0);
        if (output.isEmpty()) {
            posix_spawn_file_actions_adddup2(&actions, m_output.handle(), 1);
        } else {
            posix_spawn_file_actions_addopen(&actions, 1, outputName.constData(), O_WRONLY, 0);
        }
        posix_spawn_file_actions_adddup2(&actions, m_errors.handle(), 2);
        const int failed =
            posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (failed) {
            m_pid = -1;
        }
    }

    // A test that failed half-way leaves no program behind (its readers end with it).
    ~Spawn()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    Spawn(const Spawn &) = delete;
    Spawn &operator=(const Spawn &) = delete;

    pid_t pid() const { return m_pid; }

    Run wait()
    {
        Run run;
        int status = 0;
        struct rusage usage = {};
        if (m_pid <= 0 || ::wait4(m_pid, &status, 0, &usage) != m_pid) {
            return run;
        }
        m_pid = -1;
        run.exited = WIFEXITED(status);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        // The child's own peak, or the largest of the readers it waited for.
        run.peakKilobytes = usage.ru_maxrss;
        m_output.seek(0);
        run.output = lines(m_output.readAll());
        m_errors.seek(0);
        run.errors = lines(m_errors.readAll());
        return run;
    }

private:
    QTemporaryFile m_output;
    QTemporaryFile m_errors;
    pid_t m_pid = -1;
};

Run runTool(const QStringList &arguments, const QString &log, const QStringList &prefix = {},
            const QString &input = QStringLiteral("/dev/null"))
{
    return Spawn(prefix, arguments, log, input).wait();
}

// The readers' lines in the log: "reader PID fds 0 1 2 3".
QStringList readers(const QString &log)
{
    QByteArray bytes;
    TestUtil::readFile(log, &bytes);
    return lines(bytes).filter(QRegularExpression(QStringLiteral("^reader ")));
}

bool gone(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return true;
    }
    // A zombie is dead too; whoever adopted it reaps it.
    return QString::fromLatin1(stat.readAll())
        .section(QLatin1Char(')'), -1)
        .trimmed()
        .startsWith(QLatin1Char('Z'));
}

QImage qrCode(const QString &text)
{
    std::unique_ptr<AbstractBarcode> barcode(createBarcode(QRCode));
    barcode->setData(text);
    const QImage symbol = barcode->toImage(barcode->trueMinimumSize() * 4);
    QImage image(symbol.size() + QSize(80, 80), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).drawImage(40, 40, symbol);
    return image;
}

} // namespace

class TestScanContain : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void faults_data();
    void faults();
    void databarPhoto();
    void video();
    void pixelBudget();
    void streams_data();
    void streams();
    void affinity_data();
    void affinity();
    void supervisorKilled();
    void lostOutput();
    void results_data();
    void results();
    void brokenMessages_data();
    void brokenMessages();
    void jobMessage();
    void addressSpace();
    void ledger();
    void timeoutOption_data();
    void timeoutOption();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString newLog() { return m_dir.filePath(QStringLiteral("log%1").arg(++m_logs)); }
    // Good files 1 to @p count, @p bad after the third.
    QStringList files(int count, const QString &bad = QString()) const;
    QStringList goodLines(int count) const;

    QTemporaryDir m_dir;
    int m_logs = 0;
};

void TestScanContain::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (int i = 1; i <= 6; ++i) {
        QVERIFY(qrCode(QStringLiteral("GOOD %1").arg(i))
                    .save(path(QStringLiteral("good%1.png").arg(i))));
    }
    // A file that the preloaded library fails a reader on; read, it would be a good one.
    for (const char *fault :
         {"abort", "segv", "kill", "alloc", "hang", "exit", "protocol", "late"}) {
        QVERIFY(QFile::copy(path(QStringLiteral("good1.png")),
                            path(QStringLiteral("fault-%1.png").arg(QLatin1String(fault)))));
    }
}

QStringList TestScanContain::files(int count, const QString &bad) const
{
    QStringList result;
    for (int i = 1; i <= count; ++i) {
        result.append(path(QStringLiteral("good%1.png").arg(i)));
        if (i == 3 && !bad.isEmpty()) {
            result.append(path(bad));
        }
    }
    return result;
}

QStringList TestScanContain::goodLines(int count) const
{
    QStringList result;
    for (int i = 1; i <= count; ++i) {
        result.append(path(QStringLiteral("good%1.png: QRCode: GOOD %1").arg(i)));
    }
    return result;
}

// A reader that fails on a file costs that file one line on standard error, status 2; every
// other file is read and printed in order, the same for one reader and for four, and a new
// reader takes the files after it.
void TestScanContain::faults_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("error");

    const QString aborted = QStringLiteral("the reader ended with signal 6 (Aborted)");
    for (const char *jobs : {"-j1", "-j4"}) {
        const QStringList j = {QLatin1String(jobs)};
        const QByteArray row = QByteArray(jobs) + ", ";
        QTest::newRow(row + "abort") << "fault-abort.png" << j << aborted;
        QTest::newRow(row + "SIGSEGV")
            << "fault-segv.png" << j
            << QStringLiteral("the reader ended with signal 11 (Segmentation fault)");
        QTest::newRow(row + "SIGKILL")
            << "fault-kill.png" << j << QStringLiteral("the reader ended with signal 9 (Killed)");
        QTest::newRow(row + "exit without an answer")
            << "fault-exit.png" << j
            << QStringLiteral("the reader ended with exit status 7 before it answered");
        QTest::newRow(row + "runaway allocation") << "fault-alloc.png" << j << aborted;
        // What the reader found before it ended is not printed.
        QTest::newRow(row + "abort after codes were sent") << "fault-late.png" << j << aborted;
        QTest::newRow(row + "broken protocol")
            << "fault-protocol.png" << j << QStringLiteral("the reader broke the protocol");
        QTest::newRow(row + "hang")
            << "fault-hang.png" << (j + QStringList {QStringLiteral("--timeout=2")})
            << QStringLiteral("reading took longer than 2 s (--timeout)");
    }
}

void TestScanContain::faults()
{
    QFETCH(QString, file);
    QFETCH(QStringList, options);
    QFETCH(QString, error);
    const bool allocation = file == QLatin1String("fault-alloc.png");
#ifdef ZOLVAR_SCAN_SANITIZED
    if (allocation) {
        QSKIP("A sanitizer's shadow memory leaves no room for an address-space limit: a "
              "sanitizer build sets none, and a runaway allocation would take the machine");
    }
#endif
    const QString log = newLog();
    const Run run = runTool(options + files(6, file), log);
    QVERIFY(run.exited);
    QCOMPARE(run.output, goodLines(6));
    QCOMPARE(
        run.errors,
        QStringList {QStringLiteral("zolvar-scan: ") + path(file) + QStringLiteral(": ") + error});
    QCOMPARE(run.exitCode, 2);
    if (options.first() == QLatin1String("-j1")) {
        // The first reader ended with the bad file; a second one read the rest.
        QCOMPARE(readers(log).size(), 2);
    }
    if (allocation) {
        // The limit stopped it, not the kernel's count of mappings after terabytes.
        QByteArray bytes;
        QVERIFY(TestUtil::readFile(log, &bytes));
        const QStringList allocated =
            lines(bytes).filter(QRegularExpression(QStringLiteral("^allocated ")));
        QCOMPARE(allocated.size(), 1);
        const qint64 total = allocated.first().section(QLatin1Char(' '), 1).toLongLong();
        QVERIFY2(total < (qint64(64) << 30), qPrintable(allocated.first()));
    }
}

// The photo on which ZXing 1.4 asserts, among good files: it is read or it costs its own line,
// but the files after it are printed.
void TestScanContain::databarPhoto()
{
    const QString photo = QStringLiteral(ZOLVAR_FIXTURES_DIR "/reader/databar-photo.png");
    if (!QFile::exists(photo)) {
        QSKIP("The reader fixtures (/work/shared/fixtures/reader) are not on this machine");
    }
    QStringList arguments = files(5);
    arguments.insert(2, photo);
    for (const char *jobs : {"-j1", "-j4"}) {
        Run run = runTool(QStringList {QLatin1String(jobs)} + arguments, newLog());
        QVERIFY(run.exited);
#ifdef ZOLVAR_SCAN_SANITIZED
        // A sanitizer build lets a reader's own words through, ZXing's assertion's too.
        run.errors = run.errors.filter(QRegularExpression(QStringLiteral("^(?!.*Assertion `)")));
#endif
        QStringList output = run.output;
        // The photo's own codes, where it is read, come between the second and the third file.
        const QString photoLine = photo + QLatin1String(": ");
        const QStringList photoLines = output.filter(photoLine);
        for (const QString &line : photoLines) {
            QCOMPARE(output.indexOf(line), 2 + photoLines.indexOf(line));
        }
        for (const QString &line : photoLines) {
            output.removeOne(line);
        }
        QCOMPARE(output, goodLines(5));
        const QStringList contained = {
            QStringLiteral("zolvar-scan: ") + photo
            + QStringLiteral(": the reader ended with signal 6 (Aborted)")};
        if (photoLines.isEmpty()) {
            QCOMPARE(run.errors, contained);
            QCOMPARE(run.exitCode, 2);
        } else {
            QCOMPARE(run.errors, QStringList());
            QCOMPARE(run.exitCode, 0);
        }
    }
}

// A video is played in a reader too, in real time: the files after it wait for it, within
// --timeout.
void TestScanContain::video()
{
    QImage frame(320, 240, QImage::Format_RGB32);
    frame.fill(Qt::white);
    QPainter(&frame).drawImage(40, 0, qrCode(QStringLiteral("VIDEO")).scaled(240, 240));
    // Four seconds of the code.
    const QString clip = path(QStringLiteral("clip.webm"));
    const QString failure = VideoClip::write(clip, {{40, frame, {0, 0}}}, frame.size());
    if (!failure.isEmpty()) {
        QSKIP(qPrintable(QStringLiteral("No clip to play: ") + failure));
    }
    QStringList arguments = files(4);
    arguments.insert(2, clip);
    const Run played = runTool(QStringList {QStringLiteral("-j2")} + arguments, newLog());
    QVERIFY(played.exited);
    QStringList expected = goodLines(4);
    QCOMPARE(played.output.size(), 5);
    QVERIFY2(played.output.at(2).startsWith(clip + QLatin1Char('@'))
                 && played.output.at(2).endsWith(QLatin1String(": QRCode: VIDEO")),
             qPrintable(played.output.at(2)));
    expected.insert(2, played.output.at(2));
    QCOMPARE(played.output, expected);
    QCOMPARE(played.errors, QStringList());
    QCOMPARE(played.exitCode, 0);

    const Run cut = runTool(
        QStringList {QStringLiteral("-j2"), QStringLiteral("--timeout=1")} + arguments, newLog());
    QVERIFY(cut.exited);
    QCOMPARE(cut.output, goodLines(4));
    QCOMPARE(
        cut.errors,
        QStringList {QStringLiteral("zolvar-scan: ") + clip
                     + QStringLiteral(": playing the video took longer than 1 s (--timeout)")});
    QCOMPARE(cut.exitCode, 2);
}

// Images decoded at once in all readers hold no more than the budget together: with a budget
// of one image's pixels, four readers hold a share of it one after the other, never two at once.
void TestScanContain::pixelBudget()
{
    const QImage image(path(QStringLiteral("good1.png")));
    const qint64 pixels = qint64(image.width()) * image.height();
    const QString log = newLog();
    const QStringList options = {QStringLiteral("-j4"),
                                 QStringLiteral("--max-pixels=%1").arg(pixels)};
    const Run run = runTool(options + files(6), log);
    QVERIFY(run.exited);
    QCOMPARE(run.output, goodLines(6));
    QCOMPARE(run.exitCode, 0);
    QByteArray bytes;
    QVERIFY(TestUtil::readFile(log, &bytes));
    // Each reader's shares, from the grant to the give, in the order it logged them.
    QMap<QString, qint64> granted;
    std::vector<std::pair<qint64, qint64>> held;
    for (const QString &line : lines(bytes).filter(QRegularExpression(QStringLiteral("^share ")))) {
        const QStringList words = line.split(QLatin1Char(' '));
        QCOMPARE(words.size(), 4);
        if (words.at(2) == QLatin1String("grant")) {
            QVERIFY(!granted.contains(words.at(1)));
            granted.insert(words.at(1), words.at(3).toLongLong());
        } else {
            QVERIFY(granted.contains(words.at(1)));
            held.emplace_back(granted.take(words.at(1)), words.at(3).toLongLong());
        }
    }
    // Every image asked: a reader's allowance, a quarter of the budget, holds none of them.
    QCOMPARE(int(held.size()), 6);
    std::sort(held.begin(), held.end());
    for (size_t i = 1; i < held.size(); ++i) {
        QVERIFY2(held[i].first >= held[i - 1].second, qPrintable(QString::number(i)));
    }
}

// Pipes and devices are read whole by the program, one at a time, and handed to a reader:
// however many readers, no more than one stream's 512 MiB is held at once. Standard input
// named twice is read once.
void TestScanContain::streams_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("output");
    QTest::addColumn<QStringList>("errors");

    const QString tooMuch = QStringLiteral(": more than 512 MiB of input");
    const QString zero = QStringLiteral("/dev/zero");
    QStringList four;
    for (int i = 0; i < 4; ++i) {
        four << QStringLiteral("zolvar-scan: /dev/zero") + tooMuch;
    }
    QTest::newRow("-j 4, four times /dev/zero")
        << QStringList {QStringLiteral("-j4"), zero, zero, zero, zero}
        << QStringLiteral("/dev/null") << QStringList() << four;
    QTest::newRow("standard input twice")
        << QStringList {QStringLiteral("-j2"), QStringLiteral("-"),
                        path(QStringLiteral("good2.png")), QStringLiteral("-")}
        << path(QStringLiteral("good1.png"))
        << QStringList {QStringLiteral("-: QRCode: GOOD 1"),
                        path(QStringLiteral("good2.png: QRCode: GOOD 2"))}
        << QStringList {QStringLiteral("zolvar-scan: -: empty input")};
}

void TestScanContain::streams()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, input);
    QFETCH(QStringList, output);
    QFETCH(QStringList, errors);
    const Run run = runTool(arguments, newLog(), {}, input);
    QVERIFY(run.exited);
    QCOMPARE(run.output, output);
    QCOMPARE(run.errors, errors);
    QCOMPARE(run.exitCode, 2);
    // One stream at a time holds 512 MiB, twice that while its buffer grows where a growing
    // buffer is copied (Qt 6, AddressSanitizer); four streams read at once hold 2 GiB and more.
    QVERIFY2(run.peakKilobytes < (3 << 19), qPrintable(QString::number(run.peakKilobytes)));
}

// Without -j, as many readers as the processors the program may run on (not the machine's).
void TestScanContain::affinity_data()
{
    QTest::addColumn<QString>("processors");
    QTest::addColumn<int>("count");
    QTest::newRow("one") << QStringLiteral("0") << 1;
    QTest::newRow("two") << QStringLiteral("0,1") << 2;
}

void TestScanContain::affinity()
{
    QFETCH(QString, processors);
    QFETCH(int, count);
    cpu_set_t set;
    CPU_ZERO(&set);
    QCOMPARE(::sched_getaffinity(0, sizeof set, &set), 0);
    for (int cpu = 0; cpu < count; ++cpu) {
        if (!CPU_ISSET(cpu, &set)) {
            QSKIP("This test may not run on the processors the row names");
        }
    }
    if (QStandardPaths::findExecutable(QStringLiteral("taskset")).isEmpty()) {
        QSKIP("taskset (util-linux) is needed");
    }
    const QString log = newLog();
    const Run run =
        runTool(files(6), log, {QStringLiteral("taskset"), QStringLiteral("-c"), processors});
    QVERIFY(run.exited);
    QCOMPARE(run.output, goodLines(6));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(readers(log).size(), count);
}

// A reader ends with the program, also when the program is killed; and a reader inherits no
// file descriptor but its standard ones and its socket, not even one the program was given.
void TestScanContain::supervisorKilled()
{
    const int stray = ::open("/dev/null", O_RDONLY); // inherited by the program
    QVERIFY(stray > 3);
    const QString log = newLog();
    Spawn spawn({}, {QStringLiteral("--timeout=0"), path(QStringLiteral("fault-hang.png"))}, log);
    ::close(stray);
    QVERIFY(spawn.pid() > 0);
    QStringList started;
    for (int i = 0; i < 600 && started.isEmpty(); ++i) {
        QThread::msleep(50);
        started = readers(log);
    }
    QCOMPARE(started.size(), 1);
    QCOMPARE(started.first().section(QLatin1String(" fds "), 1), QStringLiteral("0 1 2 3"));
    const pid_t reader = pid_t(started.first().section(QLatin1Char(' '), 1, 1).toInt());
    QVERIFY(reader > 0);
    QVERIFY(!gone(reader));
    QCOMPARE(::kill(spawn.pid(), SIGKILL), 0);
    const Run run = spawn.wait();
    QCOMPARE(run.exitCode, -SIGKILL);
    // The kernel ends it at once; its new parent reaps it soon.
    bool ended = false;
    for (int i = 0; i < 600 && !ended; ++i) {
        ended = gone(reader);
        QThread::msleep(ended ? 0 : 50);
    }
    QVERIFY(ended);
}

// Output that cannot be written ends the run with status 3, and the readers with it.
void TestScanContain::lostOutput()
{
    const QString log = newLog();
    QStringList arguments = {QStringLiteral("-j3"), QStringLiteral("--timeout=0")};
    arguments += files(3);
    arguments += path(QStringLiteral("fault-hang.png"));
    arguments += files(3);
    const Run run =
        Spawn({}, arguments, log, QStringLiteral("/dev/null"), QStringLiteral("/dev/full")).wait();
    QVERIFY(run.exited);
    QCOMPARE(run.exitCode, 3);
    QCOMPARE(run.errors,
             QStringList {
                 QStringLiteral("zolvar-scan: cannot write the output: No space left on device")});
    const QStringList started = readers(log);
    QVERIFY(!started.isEmpty());
    for (const QString &line : started) {
        const pid_t reader = pid_t(line.section(QLatin1Char(' '), 1, 1).toInt());
        QVERIFY2(gone(reader), qPrintable(line));
    }
}

// What a reader sends of a code is what the program prints of it: content as text or bytes,
// the reader's own text, format, place, reader, time and frame.
void TestScanContain::results_data()
{
    QTest::addColumn<QVariant>("content");
    QTest::addColumn<QString>("decodedText");
    QTest::addColumn<double>("time");
    QTest::addColumn<int>("frame");
    QTest::addColumn<bool>("gs1");

    QTest::newRow("text") << QVariant(QStringLiteral("T\u00e9xt\n")) << QString() << -1.0 << -1
                          << false;
    QTest::newRow("bytes in a character set")
        << QVariant(QByteArray("\x00\xff\x80 b", 5)) << QStringLiteral("\u00ff text") << 1.25 << -1
        << false;
    QTest::newRow("bytes alone") << QVariant(QByteArray("\x01\x02", 2)) << QString() << -1.0 << 3
                                 << false;
    QTest::newRow("GS1 message") << QVariant(QByteArray("0104012345678901\x1d"
                                                        "10AB",
                                                        21))
                                 << QStringLiteral("0104012345678901\u001d10AB") << -1.0 << -1
                                 << true;
    QTest::newRow("no content") << QVariant() << QString() << -1.0 << -1 << false;
}

void TestScanContain::results()
{
    QFETCH(QVariant, content);
    QFETCH(QString, decodedText);
    QFETCH(double, time);
    QFETCH(int, frame);
    QFETCH(bool, gs1);
    ScanFound sent;
    Zolvar::ScanResultPrivate *d = Zolvar::ScanResultPrivate::get(sent.result);
    d->content = content;
    d->gs1 = gs1;
    d->decodedText = decodedText;
    d->format = Format::DataMatrix;
    d->boundingRect = QRect(-3, 4, 50, 60);
    d->reader = QStringLiteral("zbar");
    sent.time = time;
    sent.frame = frame;
    ScanFound received;
    QVERIFY(ReaderProtocol::parseFound(ReaderProtocol::foundPayload(sent), &received));
    const ScanResult &a = sent.result;
    const ScanResult &b = received.result;
    QCOMPARE(b.content(), a.content());
    QCOMPARE(b.hasText(), a.hasText());
    QCOMPARE(b.hasBinaryData(), a.hasBinaryData());
    QCOMPARE(b.decodedText(), a.decodedText());
    QCOMPARE(b.format(), a.format());
    QCOMPARE(b.boundingRect(), a.boundingRect());
    QCOMPARE(b.reader(), a.reader());
    QCOMPARE(b.isGs1(), a.isGs1());
    QCOMPARE(received.time, time);
    QCOMPARE(received.frame, frame);
    for (const ScanArguments::Output output :
         {ScanArguments::Lines, ScanArguments::Raw, ScanArguments::Json}) {
        sent.file = received.file = QStringLiteral("f.png");
        QCOMPARE(formatFound(received, output), formatFound(sent, output));
    }
}

// A message longer than its bound, cut short or of a payload that does not parse is refused;
// nothing is read past what is there.
void TestScanContain::brokenMessages_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("result");

    ScanFound found;
    Zolvar::ScanResultPrivate::get(found.result)->content = QStringLiteral("X");
    const QByteArray payload = ReaderProtocol::foundPayload(found);
    QByteArray message(4, '\0');
    message[0] = char(payload.size());
    message += char(ReaderProtocol::Found);
    message += payload;
    QTest::newRow("whole") << message << int(ReaderProtocol::Receiver::Ready);
    QTest::newRow("cut short") << message.left(message.size() - 1)
                               << int(ReaderProtocol::Receiver::Incomplete);
    QTest::newRow("header only") << message.left(3) << int(ReaderProtocol::Receiver::Incomplete);
    QTest::newRow("over the bound")
        << QByteArray("\xff\xff\xff\x7f\x10", 5) << int(ReaderProtocol::Receiver::Broken);
    QTest::newRow("just over the bound")
        << QByteArray("\x01\x00\x00\x01\x10", 5) << int(ReaderProtocol::Receiver::Broken);
}

void TestScanContain::brokenMessages()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, result);
    ReaderProtocol::Receiver receiver(ReaderProtocol::MaxFromReader);
    receiver.append(bytes.constData(), bytes.size());
    ReaderProtocol::Message message;
    QCOMPARE(int(receiver.next(&message)), result);
    if (result == ReaderProtocol::Receiver::Ready) {
        ScanFound found;
        QVERIFY(ReaderProtocol::parseFound(message.payload, &found));
        QCOMPARE(found.result.text(), QStringLiteral("X"));
        QVERIFY(
            !ReaderProtocol::parseFound(message.payload.left(message.payload.size() - 1), &found));
        QVERIFY(!ReaderProtocol::parseFound(message.payload + 'x', &found));
        ScanOutcome outcome;
        QVERIFY(!ReaderProtocol::parseDone(message.payload, &outcome));
        QCOMPARE(int(receiver.next(&message)), int(ReaderProtocol::Receiver::Incomplete));
    }
}

// A job carries a stream's bytes after its start, taken out without a copy; bytes that do not
// match the count the job declares, or bytes for a file that is not a stream, break it.
void TestScanContain::jobMessage()
{
    const QByteArray bytes("\x89PNG\r\n\x1a\n and more", 17);
    QByteArray payload =
        ReaderProtocol::jobPayload(QStringLiteral("-"), true, bytes.size()) + bytes;
    QString file;
    bool stream = false;
    QByteArray received;
    qint64 allowance = -1;
    QVERIFY(ReaderProtocol::parseJob(&payload, &file, &stream, &received, &allowance));
    QCOMPARE(file, QStringLiteral("-"));
    QVERIFY(stream);
    QCOMPARE(allowance, 0);
    QCOMPARE(received, bytes);
    QVERIFY(payload.isEmpty());

    payload = ReaderProtocol::jobPayload(QStringLiteral("a.png"), false, 0, 2500);
    QVERIFY(ReaderProtocol::parseJob(&payload, &file, &stream, &received, &allowance));
    QCOMPARE(allowance, 2500);
    QCOMPARE(file, QStringLiteral("a.png"));
    QVERIFY(!stream);
    QVERIFY(received.isEmpty());

    for (QByteArray broken : {ReaderProtocol::jobPayload(QStringLiteral("-"), true, 18) + bytes,
                              ReaderProtocol::jobPayload(QStringLiteral("-"), true, 16) + bytes,
                              ReaderProtocol::jobPayload(QStringLiteral("a"), false, 17) + bytes,
                              ReaderProtocol::jobPayload(QStringLiteral("-"), true, -1),
                              ReaderProtocol::jobPayload(QStringLiteral("a"), false, 0, -1),
                              QByteArray("\xff\xff\xff\xf0", 4)}) {
        QVERIFY(!ReaderProtocol::parseJob(&broken, &file, &stream, &received, &allowance));
    }
}

// The readers' address space follows the pixel budget, and a budget too large for any limit
// sets none rather than one that wrapped around.
void TestScanContain::addressSpace()
{
    const quint64 started = quint64(300) << 20;
    const quint64 small = readerAddressSpace(1000, started);
    const quint64 large = readerAddressSpace(ScanArguments::DefaultMaxPixels, started);
    QVERIFY(small > started);
    QVERIFY(large > small + quint64(ScanArguments::DefaultMaxPixels) * 4);
    QVERIFY(large < (quint64(8) << 30));
    QCOMPARE(readerAddressSpace(std::numeric_limits<qint64>::max(), started), quint64(0));
    QCOMPARE(readerAddressSpace(qint64(1) << 62, started), quint64(0));
}

// The run's one pixel budget as the program grants it to readers: a share waits while others
// hold too much, one larger than the whole is clamped and waits until it is alone.
void TestScanContain::ledger()
{
    PixelLedger ledger(100);
    QVERIFY(ledger.tryTake(60));
    QVERIFY(!ledger.tryTake(60));
    QVERIFY(ledger.tryTake(40));
    QCOMPARE(ledger.used(), 100);
    ledger.give(60);
    QVERIFY(!ledger.tryTake(1000));
    ledger.give(40);
    QVERIFY(ledger.tryTake(1000));
    QCOMPARE(ledger.used(), 100);
    ledger.give(1000);
    QCOMPARE(ledger.used(), 0);
}

void TestScanContain::timeoutOption_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("timeout"); // -2: refused
    QTest::newRow("none given") << QString() << -1;
    QTest::newRow("0, no limit") << QStringLiteral("0") << 0;
    QTest::newRow("5") << QStringLiteral("5") << 5;
    QTest::newRow("a year") << QString::number(ScanArguments::MaxTimeout)
                            << ScanArguments::MaxTimeout;
    QTest::newRow("over a year") << QString::number(ScanArguments::MaxTimeout + 1) << -2;
    QTest::newRow("-1") << QStringLiteral("-1") << -2;
    QTest::newRow("00") << QStringLiteral("00") << -2;
    QTest::newRow("1.5") << QStringLiteral("1.5") << -2;
    QTest::newRow("empty") << QStringLiteral("") << -2;
}

void TestScanContain::timeoutOption()
{
    QFETCH(QString, value);
    QFETCH(int, timeout);
    QList<QByteArray> line;
    if (!value.isNull()) {
        line.append("--timeout=" + value.toUtf8());
    }
    line.append("a.png");
    const ScanArguments arguments = parseScanArguments(line);
    if (timeout == -2) {
        QCOMPARE(arguments.action, ScanArguments::UsageError);
        QVERIFY2(arguments.error.startsWith(QLatin1String("--timeout takes")),
                 qPrintable(arguments.error));
    } else {
        QCOMPARE(arguments.action, ScanArguments::Scan);
        QCOMPARE(arguments.timeout, timeout);
    }
}

QTEST_GUILESS_MAIN(TestScanContain)
#include "tst_scancontain.moc"
