// indicator_sim: plays a weighbridge indicator on a serial device or a
// pseudo-terminal, for the tests and for trying the program without a
// weighbridge. It writes a chosen number of frames (or frames for a chosen
// time) and stops by itself.
//
// Its default frame, STX, five digits, CR ("\x0208520\r" for 8520 kg), is
// the one the serial settings of a new database read: the weight is the five
// characters from the second (ResultLen 5, LblMidStart 2, LessVal 0).
//
//   socat -d -d pty,raw,echo=0,link=/tmp/wb/a pty,raw,echo=0,link=/tmp/wb/b &
//   indicator_sim --device /tmp/wb/a --weight 12340 --step 20 --count 50 --pause 200
//   (Serial/CommPort1=/tmp/wb/b in Registry.ini of the data folder)
#include "Frames.h"
#include "weighbridge/serial/LineSettings.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSerialPort>
#include <QThread>
#include <QTextStream>
#include <algorithm>
#include <memory>

namespace {

// The stream is built on first use and shared by the whole program. It buffers: a "\n" does not
// flush it, so text may wait until flush() is called, the buffer fills or the stream is destroyed
// at normal exit.
QTextStream& err()
{
    static QTextStream s(stderr);
    return s;
}

// Returns 2 for main to pass on as the exit status, which keeps a wrong command line apart from
// status 1, a device that cannot be opened or written.
int usage(const QString& message)
{
    err() << "indicator_sim: " << message << "\n";
    err().flush();
    return 2;
}

// The device written to: a serial port (or pseudo-terminal) with the given
// settings, else a plain file or FIFO, or "-" for standard output.
std::unique_ptr<QIODevice> openDevice(const QString& path, const QString& settings, bool verbose)
{
    if (path == QLatin1String("-")) {
        auto f = std::make_unique<QFile>();
        // A QFile opened on an existing FILE* does not take it over: closing the QFile flushes
        // standard output but leaves it open.
        if (!f->open(stdout, QIODevice::WriteOnly))
            return nullptr;
        return f;
    }
    // The serial port is tried first, since only a path that opens as one can take line settings.
    // Any path it refuses falls through to the plain file below.
    auto port = std::make_unique<QSerialPort>(path);
    if (port->open(QIODevice::WriteOnly)) {
        // Settings that do not parse are no error here: the port is still returned, and only
        // --verbose tells of it. With --line-speed main has already refused such settings before
        // this call.
        if (const auto s = parseLineSettings(settings)) {
            const QStringList notes = applyLineSettings(*port, *s);
            if (verbose && !notes.isEmpty())
                err() << notes.join(QStringLiteral("; ")) << "\n";
        } else if (verbose) {
            err() << "settings \"" << settings << "\" not understood; the port keeps its own\n";
        }
        return port;
    }
    auto f = std::make_unique<QFile>(path);
    // Append keeps what an existing file holds, so repeated runs add their frames to its end.
    if (!f->open(QIODevice::WriteOnly | QIODevice::Append)) {
        err() << "cannot open " << path << ": " << port->errorString() << "\n";
        return nullptr;
    }
    return f;
}

// Returns true only once the bytes have left this program's buffers. The pacing depends on that:
// bytes left in a buffer would go out together later, and the pauses between them would be lost.
bool writeAll(QIODevice& dev, const QByteArray& bytes)
{
    if (dev.write(bytes) != bytes.size())
        return false;
    if (auto* port = qobject_cast<QSerialPort*>(&dev)) {
        // QSerialPort::write only queues the bytes, and no event loop runs here to send them, so
        // waitForBytesWritten does the sending. The 5000 ms apply to each wait, not to the whole
        // text; a reader that stalls longer ends the run as a failed write.
        while (port->bytesToWrite() > 0)
            if (!port->waitForBytesWritten(5000))
                return false;
        return true;
    }
    // The cast holds because openDevice returns either a QSerialPort, handled above, or a QFile.
    // Another kind of device would need its own branch before this line.
    return static_cast<QFile&>(dev).flush();
}

// How the bytes of the stream reach the device: all at once, one at a time
// at the speed of the line, or in chunks of random sizes (frames split
// anywhere) with a pause after each.
struct Pacing {
    // When this is above 0 it wins over maxChunk: writePaced then sends single bytes and never
    // reaches the chunks.
    qint64 microsPerByte = 0; // line speed; 0: not paced by bytes
    int maxChunk = 0;         // chunks of 1..maxChunk bytes; 0: no chunks
    int chunkPauseMs = 0;
};

// The time one character takes on the line: a start bit, the data bits, the
// parity bit and the stop bits.
qint64 microsPerCharacter(const LineSettings& s)
{
    // For 2400,N,8,1 this is 1 + 8 + 0 + 1 = 10 bits. Any stop setting other than One counts as
    // two bits.
    const int bits = 1 + s.dataBits + (s.parity == LineSettings::Parity::None ? 0 : 1) +
                     (s.stopBits == LineSettings::StopBits::One ? 1 : 2);
    // 10 bits at 2400 baud give 10000000 / 2400 = 4166 microseconds, the fraction dropped. The
    // qMax keeps a baud of 0 from dividing by zero. A result of 0, as for 10 bits above 10000000
    // baud, means "not paced" to writePaced.
    return qint64(bits) * 1000000 / qMax<qint32>(1, s.baud);
}

// Sends one frame with its noise and returns false at the first failed write, with the rest
// unsent. The clock and bytesOnLine belong to the caller, because the line's timing must run on
// from one frame to the next; resetting either alone would break the due times.
bool writePaced(QIODevice& dev, const QByteArray& bytes, const Pacing& pacing, QRandomGenerator& random,
                QElapsedTimer& line, qint64& bytesOnLine)
{
    if (pacing.microsPerByte > 0) {
        for (const char c : bytes) {
            // Each byte leaves when the line is free, without drift; a line
            // that stood idle (a pause) starts again from now.
            const qint64 now = line.nsecsElapsed() / 1000;
            // bytesOnLine counts character times since the clock started, idle ones included, not
            // bytes sent. With 4166 microseconds a byte, a count of 1 and now = 10000, 4166 lies
            // in the past, so the count becomes (10000 + 4165) / 4166 = 3. The byte is due at
            // 12498 and the sleep is 2498. Without this step, the bytes after a pause would rush
            // out to catch up.
            if (bytesOnLine * pacing.microsPerByte < now)
                bytesOnLine = (now + pacing.microsPerByte - 1) / pacing.microsPerByte;
            const qint64 due = bytesOnLine * pacing.microsPerByte;
            if (due > now)
                QThread::usleep(ulong(due - now));
            if (!writeAll(dev, QByteArray(1, c)))
                return false;
            ++bytesOnLine;
        }
        return true;
    }
    if (pacing.maxChunk > 0) {
        for (qsizetype at = 0; at < bytes.size();) {
            // bounded(n) gives 0 to n - 1, so the 1 added makes the chunk 1 to maxChunk bytes and
            // the loop always moves on. The last chunk is cut to what is left: with maxChunk 3 and
            // 7 bytes, draws of 3, 3 and 2 send 3, 3 and 1.
            const qsizetype n = qMin<qsizetype>(1 + random.bounded(pacing.maxChunk), bytes.size() - at);
            if (!writeAll(dev, bytes.mid(at, n)))
                return false;
            at += n;
            // The pause follows the last chunk too, so it adds to the --pause that main makes
            // between frames.
            if (pacing.chunkPauseMs > 0)
                QThread::msleep(ulong(pacing.chunkPauseMs));
        }
        return true;
    }
    return writeAll(dev, bytes);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("indicator_sim"));

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Writes weighbridge indicator frames to a serial device or pseudo-terminal, then stops."));
    p.addHelpOption();
    const QCommandLineOption device(QStringLiteral("device"), QStringLiteral("Device to write to, or - for standard output."),
                                    QStringLiteral("path"));
    const QCommandLineOption settings(QStringLiteral("settings"), QStringLiteral("Line settings (default 2400,N,8,1)."),
                                      QStringLiteral("baud,parity,data,stop"), QStringLiteral("2400,N,8,1"));
    // The default is written with its backslashes, just as a user would type it; unescape turns it
    // into bytes further down, on the same path as a template from the command line.
    const QCommandLineOption frame(QStringLiteral("frame"),
                                   QStringLiteral("Frame template: %w digits, %r reversed digits, %s sign (+/-), "
                                                  "%b sign (blank/-), %% percent; escapes \\xHH \\r \\n \\t \\0 \\\\ "
                                                  "(default \\x02%w\\r)."),
                                   QStringLiteral("template"), QStringLiteral("\\x02%w\\r"));
    const QCommandLineOption digits(QStringLiteral("digits"), QStringLiteral("Width of the weight's digits (default 5)."),
                                    QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption weight(QStringLiteral("weight"), QStringLiteral("Weight of the first frame in kg (default 0)."),
                                    QStringLiteral("kg"), QStringLiteral("0"));
    const QCommandLineOption step(QStringLiteral("step"), QStringLiteral("Added to the weight after each frame (default 0)."),
                                  QStringLiteral("kg"), QStringLiteral("0"));
    const QCommandLineOption count(QStringLiteral("count"),
                                   QStringLiteral("Frames to send (default 1); 0 sends until --duration ends."),
                                   QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption duration(QStringLiteral("duration"),
                                      QStringLiteral("Stop after this many milliseconds (default: no limit)."),
                                      QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption pause(QStringLiteral("pause"), QStringLiteral("Pause after each frame (default 0)."),
                                   QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption noise(QStringLiteral("noise"), QStringLiteral("Random bytes sent before each frame."),
                                   QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption noiseText(QStringLiteral("noise-text"),
                                       QStringLiteral("Fixed bytes sent before each frame (escapes as in --frame)."),
                                       QStringLiteral("text"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the random noise (default 1)."),
                                  QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption lineSpeed(QStringLiteral("line-speed"),
                                       QStringLiteral("Write one byte at a time, as fast as the line's baud rate "
                                                      "allows (a pseudo-terminal has no speed of its own)."));
    const QCommandLineOption chunk(QStringLiteral("chunk"),
                                   QStringLiteral("Write in chunks of 1 to n bytes (random, by --seed), splitting "
                                                  "frames anywhere."),
                                   QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption chunkPause(QStringLiteral("chunk-pause"),
                                        QStringLiteral("Pause after each chunk (default 3)."), QStringLiteral("ms"),
                                        QStringLiteral("3"));
    const QCommandLineOption verbose(QStringLiteral("verbose"), QStringLiteral("Report each frame on standard error."));
    p.addOptions({device, settings, frame, digits, weight, step, count, duration, pause, noise, noiseText, seed,
                  lineSpeed, chunk, chunkPause, verbose});
    // Handles --help and unknown options by itself and ends the program there, so the code below
    // sees only options that parsed.
    p.process(app);

    if (!p.isSet(device))
        return usage(QStringLiteral("--device is required"));
    // The conversions return 0 on bad text, which is a valid value for most of these options. Only
    // the flags tell a typed 0 from a typing error.
    bool ok1 = false, ok2 = false, ok3 = false, ok4 = false, ok5 = false, ok6 = false, ok7 = false, ok8 = false;
    const int nDigits = p.value(digits).toInt(&ok1);
    qint64 kg = p.value(weight).toLongLong(&ok2);
    const qint64 kgStep = p.value(step).toLongLong(&ok3);
    const qint64 frames = p.value(count).toLongLong(&ok4);
    const qint64 limitMs = p.value(duration).toLongLong(&ok5);
    const int pauseMs = p.value(pause).toInt(&ok6);
    const int noiseBytes = p.value(noise).toInt(&ok7);
    const quint32 seedValue = p.value(seed).toUInt(&ok8);
    bool ok9 = false, ok10 = false;
    Pacing pacing;
    pacing.maxChunk = p.value(chunk).toInt(&ok9);
    pacing.chunkPauseMs = p.value(chunkPause).toInt(&ok10);
    // Weight and step may be negative, as the template can show a sign; the other figures may not.
    // Eighteen digits is the widest number of which every value fits a qint64.
    if (!(ok1 && ok2 && ok3 && ok4 && ok5 && ok6 && ok7 && ok8 && ok9 && ok10) || nDigits < 0 || nDigits > 18
        || frames < 0 || limitMs < 0 || pauseMs < 0 || noiseBytes < 0 || pacing.maxChunk < 0 || pacing.chunkPauseMs < 0)
        return usage(QStringLiteral("a numeric option is not a valid number"));
    if (p.isSet(lineSpeed)) {
        const std::optional<LineSettings> line = parseLineSettings(p.value(settings));
        if (!line)
            return usage(QStringLiteral("--line-speed needs valid --settings"));
        pacing.microsPerByte = microsPerCharacter(*line);
    }
    // A 0 in either option means "no limit", so with both at 0 the loop below would never end.
    if (frames == 0 && limitMs == 0)
        return usage(QStringLiteral("--count 0 needs --duration, so that the run ends"));
    // Both texts are checked before the device is opened, so a broken escape leaves the device
    // untouched.
    const std::optional<QByteArray> pattern = unescape(p.value(frame));
    const std::optional<QByteArray> fixedNoise = unescape(p.value(noiseText));
    if (!pattern || !fixedNoise)
        return usage(QStringLiteral("broken escape in --frame or --noise-text"));

    const std::unique_ptr<QIODevice> dev = openDevice(p.value(device), p.value(settings), p.isSet(verbose));
    if (!dev)
        return 1;
    // One generator serves both the random noise and the chunk sizes. A run repeats byte for byte
    // with the same seed and options, but turning on --chunk also changes the noise of the later
    // frames.
    QRandomGenerator random(seedValue);
    // This clock measures --duration and is also the line clock of writePaced. It starts after the
    // device is open, so a slow open takes nothing from the duration.
    QElapsedTimer clock;
    clock.start();
    qint64 bytesOnLine = 0;
    qint64 sent = 0;
    // The time limit is tested only between frames: a frame once begun is sent whole, even if that
    // runs past the limit.
    while ((frames == 0 || sent < frames) && (limitMs == 0 || clock.elapsed() < limitMs)) {
        QByteArray bytes = *fixedNoise;
        // Every byte value from 0 to 255 can come up, including those the template uses to begin
        // or end a frame.
        for (int i = 0; i < noiseBytes; ++i)
            bytes += char(random.bounded(256));
        // Kept apart from the noise so that --verbose reports the frame alone.
        const QByteArray f = buildFrame(*pattern, kg, nDigits);
        bytes += f;
        if (!writePaced(*dev, bytes, pacing, random, clock, bytesOnLine)) {
            err() << "write failed: " << dev->errorString() << "\n";
            return 1;
        }
        if (p.isSet(verbose))
            err() << "frame " << sent + 1 << ": " << f.toHex(' ') << "\n";
        ++sent;
        kg += kgStep;
        // No pause follows the last frame of a counted run, so the program ends at once.
        if (pauseMs > 0 && (frames == 0 || sent < frames)) {
            // The pause is cut to the time left: with a limit of 1000, 950 gone and a pause of
            // 200, it sleeps 50. Past the limit the rest is negative and the clamp makes it 0;
            // cast to ulong as it stood, it would become a huge sleep.
            const qint64 left = limitMs > 0 ? limitMs - clock.elapsed() : pauseMs;
            QThread::msleep(ulong(std::clamp<qint64>(left, 0, pauseMs)));
        }
    }
    dev->close();
    return 0;
}
