#pragma once
// The weighbridge indicator's reader: opens the serial port from the settings
// row, and on every tick takes what the receive buffer holds, assembles it
// into frames (the newest shown in LBL1) and cuts the weight out of the
// newest frame (LBL2). No widgets: the entry windows drive it from their
// timer (see WeightPoller).
#include "FrameAssembler.h"
#include "WeightCut.h"

#include <QElapsedTimer>

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QSerialPort;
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

    // Opens the port, then applies each setting; a step that fails is noted in
    // setupNotes() and the next one runs. A port that cannot be opened leaves
    // the reader ticking without effect.
    void setUp(const ReaderConfig& config);
    void close();

    // One poll: every byte the port holds goes into the frame assembly (see
    // FrameAssembler: frames end at CR, LF or ETX, or at InputLen bytes); the
    // newest complete frame becomes the raw text, and its cut the weight text
    // when the cut is a weight. A partial frame waits for the next tick, so
    // the weight never depends on how the bytes were split over ticks. A
    // read error or a port that went away makes the indicator not connected.
    // Never waits for the port.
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

    // The port is open and has not failed since.
    bool isConnected() const;

    const ReaderConfig& config() const { return m_config; }
    bool isOpen() const;
    QString deviceName() const { return m_device; }
    QStringList setupNotes() const { return m_notes; }
    qint64 bytesWaiting() const; // received and not yet taken by a tick

private:
    void check(bool ok, const QString& what);
    void openPort();
    bool portFailed() const;

    std::unique_ptr<QSerialPort> m_port;
    ReaderConfig m_config;
    QString m_device;
    QStringList m_notes;
    FrameAssembler m_frames;
    QElapsedTimer m_sinceOpen; // the last attempt to open the port
    QString m_raw;
    QString m_weight = initialWeightText();
    bool m_fresh = false; // the weight was cut from the newest frame
    QElapsedTimer m_readAt; // when that frame was read
};
