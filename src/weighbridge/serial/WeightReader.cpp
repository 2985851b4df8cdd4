/*
 * Keeps the latest weight of the indicator and decides whether it may still be taken. setUp starts
 * a port thread whose worker puts its news in a shared, locked list; takeNews moves them to the
 * reader's own thread, where bytes pile up in m_received until tick cuts them into frames. The
 * weight text outlives a lost port or a bad frame, so whether it counts is kept apart from it: the
 * port open, the last frame good, and its age within the limit.
 */
#include "WeightReader.h"

#include "MsCommRow.h"
#include "PortThread.h"
#include "platform/AppEnv.h"

#include <QThread>
#include <algorithm>
#include <limits>
#include <utility>

namespace {

// Held at the ends of int, so a huge stored number cannot wrap round to a small or negative one:
// 3000000000 becomes 2147483647.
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
    // An empty start column gives 0, which cutWeight refuses, so no frame then yields a weight.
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
    // 0.5 gives 500 ms and 7200 is held to an hour; text that is no number, zero and negative
    // values give 3000 ms.
    return ok && seconds > 0 ? int(std::min(seconds, 3600.0) * 1000) : 3000;
}

QString devicePathForPort(qint64 commPort)
{
    const QString configured =
        AppEnv::registry()->value(QStringLiteral("Serial/CommPort%1").arg(commPort)).toString().trimmed();
    if (!configured.isEmpty())
        return configured;
    // Ports count from 1 and these devices from 0: port 1 is /dev/ttyS0.
    return QStringLiteral("/dev/ttyS%1").arg(commPort - 1);
}

WeightReader::WeightReader() = default;
WeightReader::~WeightReader() { close(); }

void WeightReader::close()
{
    if (m_thread) {
        // The link goes first: it is the receiver of the queued news calls, so one still waiting
        // is dropped with it. The worker is merely forgotten here, since its thread deletes it
        // while ending.
        m_link.reset();
        m_worker = nullptr;
        m_news.reset();
        PortThread::retire(std::exchange(m_thread, nullptr));
    }
    m_open = false;
    m_received.clear();
    m_fresh = false;
}

bool WeightReader::isOpen() const { return m_open; }

bool WeightReader::isConnected() const { return m_open; }

void WeightReader::setUp(const ReaderConfig& config)
{
    close();
    m_config = config;
    m_device = devicePathForPort(config.commPort);
    m_frames.setInputLength(config.inputLen);
    m_frames.reset();
    m_notes.clear();
    m_told = false;
    m_link = std::make_unique<QObject>();
    m_news = std::make_shared<PortNews>();
    m_worker = new PortWorker(m_device, m_config, m_news);
    m_thread = new PortThread(m_worker);
    // Set before the thread starts, as the worker reads it unlocked in begin. The wait for the
    // device's earlier thread then happens on the new thread, not here.
    m_worker->waitFor(m_thread->takeTurn(m_device));
    m_worker->moveToThread(m_thread);
    QObject::connect(m_worker, &PortWorker::news, m_link.get(), [this] { takeNews(); }, Qt::QueuedConnection);
    // The started signal is emitted on the new thread, so a direct call runs begin there.
    QObject::connect(m_thread, &QThread::started, m_worker, &PortWorker::begin, Qt::DirectConnection);
    m_thread->start();
}

void WeightReader::takeNews()
{
    std::vector<PortNews::Item> items;
    {
        const std::lock_guard<std::mutex> hold(m_news->lock);
        // The whole list must be taken: the worker signals only when it adds to an empty one, so
        // items left behind would bring no further wake-up.
        items.swap(m_news->items);
    }
    for (PortNews::Item& item : items) {
        if (!m_news)
            return; // closed by a handler meanwhile
        switch (item.kind) {
            case PortNews::Kind::Attempted:
                opened(item.open, item.notes);
                break;
            case PortNews::Kind::Received:
                m_received += item.bytes;
                break;
            case PortNews::Kind::Lost:
                lost();
                break;
        }
    }
}

void WeightReader::opened(bool open, const QStringList& notes)
{
    m_notes = notes;
    m_told = true;
    // Half a frame from before the break must not be joined to the first bytes after it.
    m_frames.reset();
    m_received.clear();
    m_open = open;
    if (m_changed)
        m_changed();
}

void WeightReader::lost()
{
    // A device that went away is let go; its thread tries the port again
    // now and then.
    m_open = false;
    // Cleared so that a port that comes back soon does not make the old weight current again
    // before a new frame has arrived.
    m_fresh = false;
    m_received.clear();
    if (m_changed)
        m_changed();
}

void WeightReader::tick()
{
    if (!isConnected()) {
        m_fresh = false;
        return;
    }
    // Silence between two frames leaves m_fresh alone; the age limit ends the weight's validity if
    // it lasts.
    if (m_received.isEmpty())
        return;
    const QByteArray got = std::exchange(m_received, {});
    // Room in the receive buffer again for what was taken.
    {
        const std::lock_guard<std::mutex> hold(m_news->lock);
        // Added up, not set: the worker may not have collected the count of an earlier tick yet.
        m_news->taken += got.size();
    }
    QMetaObject::invokeMethod(m_worker, [worker = m_worker] { worker->roomMade(); }, Qt::QueuedConnection);
    const QList<QByteArray> frames = m_frames.feed(got);
    if (frames.isEmpty())
        return;
    // When several frames came since the last tick, the newest alone counts, even if it holds no
    // weight and an earlier one did.
    m_raw = QString::fromLatin1(frames.last()); // one character per byte, so positions count bytes
    const std::optional<QString> w = frameWeight(m_raw, m_config.cut);
    // A frame without a weight clears the flag but leaves m_weight and m_readAt, so the old weight
    // stays on show with its true age.
    m_fresh = w.has_value();
    if (w) {
        m_weight = *w;
        m_readAt.start();
    }
}

// -1 stands for no weight read yet; isCurrentAt and ageTextAt both test for it.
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
    // Also reached at a small age, when the last frame held no weight.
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
    // m_fresh is set together with m_readAt, so past the check above the age is a real one and the
    // refusal can quote it.
    if (!isCurrent()) {
        if (refusal)
            *refusal = notCurrentText(readingAgeMs());
        return std::nullopt;
    }
    return capture();
}
