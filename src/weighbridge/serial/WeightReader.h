#pragma once
// The weighbridge indicator's reader: has the serial port of the settings
// row opened on a thread of its own (PortThread: opened, and tried again
// while it does not open or after it went away, there), and on every tick
// takes what the port's thread has handed over, assembles it into frames
// (the newest shown in LBL1) and cuts the weight out of the newest frame
// (LBL2). No widgets: the entry windows drive it from their timer (see
// WeightPoller). Nothing of it waits on the port.
#include "FrameAssembler.h"
#include "WeightCut.h"

#include <QElapsedTimer>

#include <QString>
#include <QByteArray>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class PortThread;
class PortWorker;
struct PortNews;
class QObject;
struct MsCommRow;

// The values a window keeps from the settings row for its lifetime. Without a
// row the port keeps the serial control's own defaults and the timer stays
// stopped.
struct ReaderConfig {
    qint64 commPort = 1;
    QString setting = QStringLiteral("9600,n,8,1");
    qint64 inBufferSize = 1024;
    qint64 outBufferSize = 512;
    qint64 rThreshold = 0;
    qint64 inputLen = 0; // the longest frame; 0 or less: frames end at their end marks
    QString parityReplace = QStringLiteral("?");
    int interval = 0; // timer interval in milliseconds; 0 or less: the timer stays stopped
    CutRule cut;      // less preset 1, not reversed
    // A reading older than this is not current: shown so and not taken.
    // The setting Serial/ReadingMaxAgeSeconds (default 3).
    int maxAgeMs = 3000;

    // Port values from the row's columns (an empty column keeps the default);
    // reader values from the row, an empty column as 0.
    static ReaderConfig fromRow(const std::optional<MsCommRow>& row);
};

// The setting Serial/ReadingMaxAgeSeconds in milliseconds: how old the last
// weight read may be and still count as current (default 3 s; a value that
// is not a positive number keeps the default).
int readingMaxAgeMs();

// The device of port number n: the setting Serial/CommPort<n> taken as it is
// (for example /dev/ttyUSB0), else /dev/ttyS<n-1>.
QString devicePathForPort(qint64 commPort);

class WeightReader {
public:
    // What LBL2 shows until a first reading.
    static QString initialWeightText() { return QStringLiteral("000000"); }
    // While the indicator is not connected, the port is opened again this
    // often (a device plugged in again is found by itself).
    static constexpr int ReopenMs = 2000;

    WeightReader();
    ~WeightReader();
    WeightReader(const WeightReader&) = delete;
    WeightReader& operator=(const WeightReader&) = delete;

    // Has the port opened on its thread, then each setting applied; a step
    // that fails is noted in setupNotes() and the next one runs. Returns at
    // once: the port is open once the thread has told so (isOpen, the change
    // handler). A port that cannot be opened is tried again every ReopenMs;
    // meanwhile the reader ticks without effect.
    void setUp(const ReaderConfig& config);
    // Lets the port go: its thread closes it and ends by itself, nothing of
    // it is waited for here and nothing it still tells arrives.
    void close();
    // Called on the reader's thread when the port opened, did not open or
    // went away.
    void setChangeHandler(std::function<void()> changed) { m_changed = std::move(changed); }
    // Told on the port's thread with the device before every attempt to
    // open it (for the tests: an opening held there).
    static void setOpeningObserver(std::function<void(const QString& device)> observer);

    // One poll: every byte the port holds goes into the frame assembly (see
    // FrameAssembler: frames end at CR, LF or ETX, or at InputLen bytes); the
    // newest complete frame becomes the raw text, and its cut the weight text
    // when the cut is a weight. A partial frame waits for the next tick, so
    // the weight never depends on how the bytes were split over ticks. A
    // read error or a port that went away makes the indicator not connected.
    // Never waits for the port: it takes the bytes the port's thread handed
    // over.
    void tick();

    QString rawText() const { return m_raw; }       // LBL1: the newest frame
    QString weightText() const { return m_weight; } // LBL2
    // The numeric value of the weight shown (capturedWeight of the text).
    qint64 capture() const { return capturedWeight(m_weight); }
    // The weight a capture button may take: the weight shown, when the
    // indicator is connected, the weight was cut from its newest frame and
    // that frame is current; nullopt otherwise, with the reason in *refusal.
    std::optional<qint64> takeWeight(QString* refusal = nullptr) const;
    static QString notConnectedText();
    static QString noNewWeightText();
    static QString notCurrentText(qint64 ageMs);

    // Milliseconds since the weight shown was read from a frame; -1 before
    // the first. An indicator that goes quiet (its cable out, the adapter
    // still there) keeps the port open and sends nothing: the age grows.
    qint64 readingAgeMs() const;
    // The weight shown is connected, cut from the newest frame and no older
    // than the configured age.
    bool isCurrent() const;
    // The state and what the window shows beside the weight (the reading's
    // age, or that it is not current) for an age read once (readingAgeMs),
    // so that the text and the state agree when the age passes the limit
    // between them.
    bool isCurrentAt(qint64 ageMs) const;
    QString ageTextAt(qint64 ageMs) const;

    // The port is open and has not failed since (as its thread last told).
    bool isConnected() const;
    // Set up, and its thread has not yet told how the first attempt to open
    // the port went.
    bool opening() const { return m_thread && !m_told; }

    const ReaderConfig& config() const { return m_config; }
    bool isOpen() const;
    QString deviceName() const { return m_device; }
    QStringList setupNotes() const { return m_notes; }
    qint64 bytesWaiting() const { return m_received.size(); } // received and not yet taken by a tick

private:
    void takeNews();
    void opened(bool open, const QStringList& notes);
    void lost();

    // Where the port's thread's results arrive (on the reader's thread);
    // gone with the port, so that nothing it tells after arrives.
    std::unique_ptr<QObject> m_link;
    PortWorker* m_worker = nullptr; // lives on m_thread
    std::shared_ptr<PortNews> m_news;
    PortThread* m_thread = nullptr;
    bool m_open = false;
    bool m_told = false; // the first attempt's outcome is in
    QByteArray m_received; // handed over and not yet taken by a tick
    std::function<void()> m_changed;
    ReaderConfig m_config;
    QString m_device;
    QStringList m_notes;
    FrameAssembler m_frames;
    QString m_raw;
    QString m_weight = initialWeightText();
    bool m_fresh = false; // the weight was cut from the newest frame
    QElapsedTimer m_readAt; // when that frame was read
};
