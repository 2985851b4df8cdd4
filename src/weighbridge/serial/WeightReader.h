#pragma once
// The weighbridge indicator's reader: opens the serial port from the settings
// row, and on every tick takes what the receive buffer holds (the raw text,
// shown in LBL1) and cuts the weight out of it (LBL2). No widgets: the entry
// windows drive it from their timer (see WeightPoller).
#include "WeightCut.h"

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
    qint64 inputLen = 0; // characters taken per tick; 0 or less takes the whole buffer
    QString parityReplace = QStringLiteral("?");
    int interval = 0; // timer interval in milliseconds; 0 or less: the timer stays stopped
    CutRule cut;      // less preset 1, not reversed

    // Port values from the row's columns (an empty column keeps the default);
    // reader values from the row, an empty column as 0.
    static ReaderConfig fromRow(const std::optional<MsCommRow>& row);
};

// The device of port number n: the setting Serial/CommPort<n> taken as it is
// (for example /dev/ttyUSB0), else /dev/ttyS<n-1>.
QString devicePathForPort(qint64 commPort);

class WeightReader {
public:
    // What LBL2 shows until a first reading.
    static QString initialWeightText() { return QStringLiteral("000000"); }

    WeightReader();
    ~WeightReader();
    WeightReader(const WeightReader&) = delete;
    WeightReader& operator=(const WeightReader&) = delete;

    // Opens the port, then applies each setting; a step that fails is noted in
    // setupNotes() and the next one runs. A port that cannot be opened leaves
    // the reader ticking without effect.
    void setUp(const ReaderConfig& config);
    void close();

    // One poll: the receive buffer's characters (at most inputLen of them)
    // become the raw text, an empty text when nothing came; a text longer
    // than the result length gives a new weight text. With the port closed
    // nothing changes. Never waits for the port.
    void tick();

    QString rawText() const { return m_raw; }       // LBL1
    QString weightText() const { return m_weight; } // LBL2
    // The weight a capture button takes (capturedWeight of the weight text).
    qint64 capture() const { return capturedWeight(m_weight); }

    const ReaderConfig& config() const { return m_config; }
    bool isOpen() const;
    QString deviceName() const { return m_device; }
    QStringList setupNotes() const { return m_notes; }
    qint64 bytesWaiting() const; // received and not yet taken by a tick

private:
    void check(bool ok, const QString& what);

    std::unique_ptr<QSerialPort> m_port;
    ReaderConfig m_config;
    QString m_device;
    QStringList m_notes;
    QString m_raw;
    QString m_weight = initialWeightText();
};
