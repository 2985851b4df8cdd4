#include "PortThread.h"

#include "LineSettings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSerialPort>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <map>
#include <utility>
#include <mutex>
#include <vector>

namespace {

std::mutex g_observerLock;
std::function<void(const QString&)> g_openingObserver;

// The threads asked to end and not yet seen ended.
std::mutex g_retiredLock;
std::vector<PortThread*> g_retired;
bool g_waitedAtTheEnd = false;
// The end of the thread that had each device last.
std::mutex g_turnLock;
std::map<QString, std::shared_future<void>> g_lastOnDevice;
constexpr int kEndWaitMs = 5000;

void letGoEnded()
{
    std::vector<PortThread*> ended;
    {
        std::lock_guard<std::mutex> hold(g_retiredLock);
        // Told by the thread's own end (seen by ThreadSanitizer too), then
        // waited for the rest of QThread's ending.
        const auto firstEnded = std::partition(g_retired.begin(), g_retired.end(), [](PortThread* t) {
            return t->ended().wait_for(std::chrono::seconds(0)) != std::future_status::ready;
        });
        ended.assign(firstEnded, g_retired.end());
        g_retired.erase(firstEnded, g_retired.end());
    }
    for (PortThread* t : ended) {
        t->wait();
        delete t;
    }
}

void waitRetired()
{
    std::vector<PortThread*> left;
    {
        std::lock_guard<std::mutex> hold(g_retiredLock);
        left.swap(g_retired);
        g_waitedAtTheEnd = false;
    }
    for (PortThread* t : left)
        if (t->ended().wait_for(std::chrono::milliseconds(kEndWaitMs)) == std::future_status::ready
            && t->wait(QDeadlineTimer(kEndWaitMs)))
            delete t;
}

bool failedError(QSerialPort::SerialPortError e)
{
    return e == QSerialPort::ResourceError || e == QSerialPort::ReadError;
}

} // namespace

void WeightReader::setOpeningObserver(std::function<void(const QString& device)> observer)
{
    std::lock_guard<std::mutex> hold(g_observerLock);
    g_openingObserver = std::move(observer);
}

PortWorker::PortWorker(const QString& device, const ReaderConfig& config, std::shared_ptr<PortNews> news)
    : m_device(device), m_config(config), m_news(std::move(news))
{
}

void PortWorker::tell(PortNews::Item item)
{
    bool wake = false;
    {
        const std::lock_guard<std::mutex> hold(m_news->lock);
        wake = m_news->items.empty();
        m_news->items.push_back(std::move(item));
    }
    if (wake)
        emit news();
}

PortWorker::~PortWorker()
{
    if (m_port && m_port->isOpen())
        m_port->close();
}

void PortWorker::begin()
{
    if (m_after.valid())
        m_after.wait();
    m_after = {};
    m_retry = new QTimer(this);
    m_retry->setSingleShot(true);
    m_retry->setInterval(WeightReader::ReopenMs);
    connect(m_retry, &QTimer::timeout, this, &PortWorker::attempt);
    attempt();
}

void PortWorker::attempt()
{
    {
        std::function<void(const QString&)> observer;
        {
            std::lock_guard<std::mutex> hold(g_observerLock);
            observer = g_openingObserver;
        }
        if (observer)
            observer(m_device);
    }
    m_held = 0;
    m_port = std::make_unique<QSerialPort>();
    m_port->setPortName(m_device);
    QStringList notes;
    // Opened first: a setting the device refuses then fails on its own
    // instead of keeping the port shut.
    if (!m_port->open(QIODevice::ReadOnly)) {
        notes << QStringLiteral("port %1 not opened: %2").arg(m_device, m_port->errorString());
        m_port.reset();
        tell({PortNews::Kind::Attempted, false, notes, {}});
        m_retry->start();
        return;
    }
    const auto check = [&](bool ok, const QString& what) {
        if (!ok)
            notes << QStringLiteral("%1 refused: %2").arg(what, m_port->errorString());
    };
    if (const std::optional<LineSettings> s = parseLineSettings(m_config.setting))
        notes << applyLineSettings(*m_port, *s);
    else
        notes << QStringLiteral("settings \"%1\" not understood").arg(m_config.setting);
    // The receive buffer holds at most InBufferSize bytes (0 or less: no limit).
    m_port->setReadBufferSize(m_config.inBufferSize > 0 ? m_config.inBufferSize : 0);
    // OutBufferSize, RThreshold and ParityReplace have no counterpart here:
    // nothing is sent, the receive event is not used, and parity errors are
    // passed on as the driver delivers them.
    check(m_port->setRequestToSend(true), QStringLiteral("RTS on"));
    check(m_port->setDataTerminalReady(true), QStringLiteral("DTR on"));
    check(m_port->setFlowControl(QSerialPort::NoFlowControl), QStringLiteral("no handshaking"));
    m_port->clearError();
    connect(m_port.get(), &QSerialPort::readyRead, this, &PortWorker::readSome);
    connect(m_port.get(), &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
        if (failedError(e))
            lose();
    });
    tell({PortNews::Kind::Attempted, true, notes, {}});
    readSome();
}

void PortWorker::readSome()
{
    if (!m_port || !m_port->isOpen())
        return;
    // What the window's thread has not taken yet counts against the
    // receive buffer: the rest waits in the port.
    const qint64 room = m_config.inBufferSize > 0 ? m_config.inBufferSize - m_held
                                                  : std::numeric_limits<qint64>::max();
    if (room > 0) {
        const QByteArray got = m_port->read(std::min<qint64>(room, std::max<qint64>(m_port->bytesAvailable(), 0)));
        if (!got.isEmpty()) {
            m_held += got.size();
            // A copy of the program's own: the port's buffer stays the port's.
            tell({PortNews::Kind::Received, true, {}, QByteArray(got.constData(), got.size())});
        }
    }
    if (m_port && m_port->isOpen() && failedError(m_port->error()))
        lose();
}

void PortWorker::lose()
{
    if (!m_port || !m_port->isOpen())
        return;
    // The port object stays until the next attempt: this may run inside
    // one of its own signals.
    m_port->close();
    m_held = 0;
    tell({PortNews::Kind::Lost, false, {}, {}});
    m_retry->start();
}

void PortWorker::roomMade()
{
    qint64 taken = 0;
    {
        const std::lock_guard<std::mutex> hold(m_news->lock);
        taken = std::exchange(m_news->taken, 0);
    }
    m_held = std::max<qint64>(0, m_held - taken);
    readSome();
}

void PortThread::run()
{
    exec();
    delete m_worker;
    m_endedPromise.set_value();
}

std::shared_future<void> PortThread::takeTurn(const QString& device)
{
    std::lock_guard<std::mutex> hold(g_turnLock);
    // Devices whose last thread has ended are forgotten.
    for (auto it = g_lastOnDevice.begin(); it != g_lastOnDevice.end();)
        it = it->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready ? g_lastOnDevice.erase(it)
                                                                                          : std::next(it);
    std::shared_future<void> before = g_lastOnDevice.count(device) ? g_lastOnDevice[device] : std::shared_future<void>();
    g_lastOnDevice[device] = m_ended;
    return before;
}

void PortThread::retire(PortThread* thread)
{
    thread->quit();
    {
        std::lock_guard<std::mutex> hold(g_retiredLock);
        g_retired.push_back(thread);
        if (!std::exchange(g_waitedAtTheEnd, true))
            qAddPostRoutine(waitRetired);
    }
    letGoEnded();
}
