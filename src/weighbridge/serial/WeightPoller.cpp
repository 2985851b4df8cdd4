#include "WeightPoller.h"

#include "MsCommRow.h"
#include "core/LoginState.h"

#include <memory>

WeightPoller::WeightPoller(QObject* parent) : QObject(parent)
{
    m_timer.setInterval(500);
    connect(&m_timer, &QTimer::timeout, this, &WeightPoller::onTimer);
    // The port opens on a thread of its own: its coming and going is told
    // as it happens, ticking or not.
    m_reader.setChangeHandler([this] {
        tellConnected();
        tellAge();
    });
}

WeightPoller::~WeightPoller() = default;

void WeightPoller::start(Connection& settingsDb, bool withRemark)
{
    const ReaderSettingsRow s = loadReaderSettingsRow(settingsDb);
    setSlipHeading(ls(), s, withRemark);
    startWith(ReaderConfig::fromRow(s.row));
}

entry::BoxFeed::Read WeightPoller::settingsRead(bool withRemark)
{
    auto row = std::make_shared<ReaderSettingsRow>();
    return {[row](Connection& cn) {
                *row = loadReaderSettingsRow(cn);
                return row->row.has_value();
            },
            [this, row, withRemark] {
                setSlipHeading(ls(), *row, withRemark);
                startWith(ReaderConfig::fromRow(row->row));
            }};
}

void WeightPoller::setGate(std::function<bool()> gate, int recheckMs)
{
    m_gate = std::move(gate);
    m_gateRecheckMs = recheckMs;
    m_gateAsked.invalidate();
}

void WeightPoller::startWith(const ReaderConfig& config)
{
    m_timer.stop();
    m_reader.setUp(config);
    m_connected = -1;
    m_current = -1;
    tellConnected();
    // An interval of 0 leaves the timer stopped, as a disabled timer: it
    // never turns into a busy loop.
    if (config.interval > 0) {
        m_timer.setInterval(config.interval);
        m_timer.start();
    }
}

void WeightPoller::stop()
{
    m_timer.stop();
    m_reader.close();
    tellConnected();
    tellAge();
}

void WeightPoller::tellConnected()
{
    // Nothing is told before the port's thread has tried the port once.
    if (m_reader.opening())
        return;
    const bool now = m_reader.isConnected();
    if (int(now) == m_connected)
        return;
    m_connected = int(now);
    emit connectedChanged(now);
}

void WeightPoller::tellAge()
{
    // One reading of the clock for both: the text never says "Read" of a
    // weight the state calls not current.
    const qint64 age = m_reader.readingAgeMs();
    const QString text = m_reader.ageTextAt(age);
    const bool current = m_reader.isCurrentAt(age);
    if (text == m_ageText && int(current) == m_current)
        return;
    m_ageText = text;
    m_current = int(current);
    emit ageChanged(text, current);
}

void WeightPoller::tick()
{
    const QString raw = m_reader.rawText();
    const QString weight = m_reader.weightText();
    m_reader.tick();
    if (raw != m_reader.rawText() || weight != m_reader.weightText())
        emit textsChanged(m_reader.rawText(), m_reader.weightText());
    tellConnected();
    tellAge();
}

void WeightPoller::onTimer()
{
    if (m_gate) {
        if (m_gateState < 0 || !m_gateAsked.isValid() || m_gateAsked.elapsed() >= m_gateRecheckMs) {
            m_gateAsked.start();
            const bool open = m_gate();
            if (int(open) != m_gateState) {
                m_gateState = int(open);
                emit gateChanged(open);
            }
        }
        if (m_gateState == 0)
            return;
    }
    tick();
}
