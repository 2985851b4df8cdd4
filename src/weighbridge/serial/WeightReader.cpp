#include "WeightReader.h"

#include "LineSettings.h"
#include "MsCommRow.h"
#include "platform/AppEnv.h"

#include <QSerialPort>
#include <QSettings>
#include <algorithm>
#include <limits>

namespace {

int toInt(qint64 v)
{
    return int(std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

ReaderConfig ReaderConfig::fromRow(const std::optional<MsCommRow>& row)
{
    ReaderConfig c;
    if (!row)
        return c;
    c.commPort = row->CommPortNo.value_or(c.commPort);
    c.setting = row->setting;
    c.inBufferSize = row->InBufferSize.value_or(c.inBufferSize);
    c.outBufferSize = row->OutBufferSize.value_or(c.outBufferSize);
    c.rThreshold = row->RThreshold.value_or(c.rThreshold);
    c.inputLen = row->InputLen.value_or(c.inputLen);
    c.parityReplace = row->ParityReplace;
    c.cut.resultLen = toInt(row->ResultLen.value_or(0));
    c.interval = toInt(row->InterValTime.value_or(0));
    c.cut.start = toInt(row->LblMidStart.value_or(0));
    c.cut.less = toInt(row->LessVal.value_or(0));
    c.cut.reverse = row->HypReverce;
    c.maxAgeMs = readingMaxAgeMs();
    return c;
}

int readingMaxAgeMs()
{
    bool ok = false;
    const double seconds =
        AppEnv::registry()->value(QStringLiteral("Serial/ReadingMaxAgeSeconds"), 3).toString().toDouble(&ok);
    return ok && seconds > 0 ? int(std::min(seconds, 3600.0) * 1000) : 3000;
}

QString devicePathForPort(qint64 commPort)
{
    const QString configured =
        AppEnv::registry()->value(QStringLiteral("Serial/CommPort%1").arg(commPort)).toString().trimmed();
    if (!configured.isEmpty())
        return configured;
    return QStringLiteral("/dev/ttyS%1").arg(commPort - 1);
}

WeightReader::WeightReader() = default;
WeightReader::~WeightReader() { close(); }

void WeightReader::close()
{
    if (m_port && m_port->isOpen())
        m_port->close();
    m_port.reset();
    m_fresh = false;
}

bool WeightReader::isOpen() const { return m_port && m_port->isOpen(); }

bool WeightReader::portFailed() const
{
    const QSerialPort::SerialPortError e = m_port->error();
    return e == QSerialPort::ResourceError || e == QSerialPort::ReadError;
}

bool WeightReader::isConnected() const { return isOpen() && !portFailed(); }

qint64 WeightReader::bytesWaiting() const { return isOpen() ? m_port->bytesAvailable() : 0; }

void WeightReader::setUp(const ReaderConfig& config)
{
    close();
    m_config = config;
    m_device = devicePathForPort(config.commPort);
    m_frames.setInputLength(config.inputLen);
    openPort();
}

void WeightReader::openPort()
{
    m_notes.clear();
    m_frames.reset();
    m_sinceOpen.start();
    m_port = std::make_unique<QSerialPort>();
    m_port->setPortName(m_device);
    // Opened first: a setting the device refuses then fails on its own
    // instead of keeping the port shut.
    if (!m_port->open(QIODevice::ReadOnly)) {
        m_notes << QStringLiteral("port %1 not opened: %2").arg(m_device, m_port->errorString());
        return;
    }
    if (const std::optional<LineSettings> s = parseLineSettings(m_config.setting))
        m_notes << applyLineSettings(*m_port, *s);
    else
        m_notes << QStringLiteral("settings \"%1\" not understood").arg(m_config.setting);
    // The receive buffer holds at most InBufferSize bytes (0 or less: no limit).
    m_port->setReadBufferSize(m_config.inBufferSize > 0 ? m_config.inBufferSize : 0);
    // OutBufferSize, RThreshold and ParityReplace have no counterpart here:
    // nothing is sent, the receive event is not used, and parity errors are
    // passed on as the driver delivers them.
    check(m_port->setRequestToSend(true), QStringLiteral("RTS on"));
    check(m_port->setDataTerminalReady(true), QStringLiteral("DTR on"));
    check(m_port->setFlowControl(QSerialPort::NoFlowControl), QStringLiteral("no handshaking"));
    m_port->clearError();
}

void WeightReader::check(bool ok, const QString& what)
{
    if (!ok)
        m_notes << QStringLiteral("%1 refused: %2").arg(what, m_port->errorString());
}

void WeightReader::tick()
{
    if (!isConnected()) {
        // A device that went away is let go; the port is tried again now
        // and then, never on every tick.
        if (isOpen())
            m_port->close();
        m_fresh = false;
        if (m_port && m_sinceOpen.isValid() && m_sinceOpen.elapsed() >= ReopenMs)
            openPort();
        return;
    }
    const QByteArray got = m_port->readAll();
    if (portFailed()) {
        m_port->close();
        m_fresh = false;
        return;
    }
    const QList<QByteArray> frames = m_frames.feed(got);
    if (frames.isEmpty())
        return;
    m_raw = QString::fromLatin1(frames.last()); // one character per byte, so positions count bytes
    const std::optional<QString> w = frameWeight(m_raw, m_config.cut);
    m_fresh = w.has_value();
    if (w) {
        m_weight = *w;
        m_readAt.start();
    }
}

qint64 WeightReader::readingAgeMs() const { return m_readAt.isValid() ? m_readAt.elapsed() : -1; }

bool WeightReader::isCurrent() const { return isCurrentAt(readingAgeMs()); }

bool WeightReader::isCurrentAt(qint64 age) const
{
    return isConnected() && m_fresh && age >= 0 && age <= m_config.maxAgeMs;
}

namespace {
QString seconds(qint64 ms) { return QString::number(ms / 1000.0, 'f', 1); }
} // namespace

QString WeightReader::ageTextAt(qint64 age) const
{
    if (!isConnected() || age < 0)
        return QString();
    if (isCurrentAt(age))
        return QStringLiteral("Read %1 s ago").arg(seconds(age));
    return QStringLiteral("Not current: last read %1 s ago").arg(seconds(age));
}

QString WeightReader::notCurrentText(qint64 ageMs)
{
    return QStringLiteral("The weighbridge indicator has sent no weight for %1 seconds; the weight shown is not "
                          "current. Check the indicator and its cable. No weight is taken.")
        .arg(seconds(ageMs));
}

QString WeightReader::notConnectedText()
{
    return QStringLiteral("The weighbridge indicator is not connected. No weight is taken.");
}

QString WeightReader::noNewWeightText()
{
    return QStringLiteral("The weighbridge indicator sent no weight in its last reading. No weight is taken.");
}

std::optional<qint64> WeightReader::takeWeight(QString* refusal) const
{
    if (!isConnected()) {
        if (refusal)
            *refusal = notConnectedText();
        return std::nullopt;
    }
    if (!m_fresh) {
        if (refusal)
            *refusal = noNewWeightText();
        return std::nullopt;
    }
    if (!isCurrent()) {
        if (refusal)
            *refusal = notCurrentText(readingAgeMs());
        return std::nullopt;
    }
    return capture();
}
