#pragma once
// What an entry window owns for the indicator: the reader and its timer.
// start() reads the settings row (the defaults when it is missing, stored
// nowhere), sets the slip heading, has the port opened on its own thread and
// runs the timer at the row's interval; every tick that changes LBL1 or LBL2
// emits textsChanged. An entry window reads the row with its opening
// (settingsRead), off the window's thread, and the poller starts once the
// row is in.
#include "WeightReader.h"
#include "core/entry/BoxFeed.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

class Connection;

class WeightPoller : public QObject {
    Q_OBJECT
public:
    explicit WeightPoller(QObject* parent = nullptr);
    ~WeightPoller() override;

    // The online windows pass CnMain, the offline window CnLocal. The inward
    // window passes withRemark false: it leaves SlipAdd3 as it was.
    void start(Connection& settingsDb, bool withRemark = true);
    // The same as a read of a window's opening (EntryWindow::readAtOpening
    // on the settings' database): the row read on the read's thread, the
    // heading set and the poller started on the window's thread once it is
    // in. A read that fails starts nothing (it is read again with the
    // window's other reads).
    entry::BoxFeed::Read settingsRead(bool withRemark = true);
    // Starts from a given configuration (no settings row, no slip heading).
    void startWith(const ReaderConfig& config);
    void stop();

    // Consulted before a timer tick; false skips the reading (the inward
    // window reads only while the computer has an internet connection). Its
    // answer is kept for recheckMs and asked again after that, so a slow
    // gate does not run on every tick.
    void setGate(std::function<bool()> gate, int recheckMs = 0);

    // One reading now (the Add button runs one before add mode).
    void tick();

    QString rawText() const { return m_reader.rawText(); }
    QString weightText() const { return m_reader.weightText(); }
    qint64 capture() const { return m_reader.capture(); }
    std::optional<qint64> takeWeight(QString* refusal = nullptr) const { return m_reader.takeWeight(refusal); }
    bool isConnected() const { return m_reader.isConnected(); }
    bool isCurrent() const { return m_reader.isCurrent(); }
    bool isPolling() const { return m_timer.isActive(); }
    const WeightReader& reader() const { return m_reader; }

signals:
    void textsChanged(const QString& raw, const QString& weight);
    // The gate's answer, when it changes.
    void gateChanged(bool open);
    // The indicator was found or went away (first sent once the port's
    // thread has tried the port after start()).
    void connectedChanged(bool connected);
    // The reading's age as shown beside the weight, and whether the weight
    // is current; sent on every tick that changes them.
    void ageChanged(const QString& text, bool current);

private:
    void onTimer();
    void tellConnected();
    void tellAge();

    WeightReader m_reader;
    QTimer m_timer;
    std::function<bool()> m_gate;
    int m_gateRecheckMs = 0;
    QElapsedTimer m_gateAsked;
    int m_gateState = -1; // unknown
    int m_connected = -1; // unknown
    QString m_ageText;
    int m_current = -1; // unknown
};
