#pragma once
// The indicator's serial port on a thread of its own (see WeightReader):
// the thread owns the QSerialPort, opens it, tries it again while it does
// not open or after it went away, and hands each attempt's outcome and the
// bytes it reads to the window's thread, queued. Opening a serial port
// writes a lock file, which on a busy disk takes as long as the disk does:
// nothing of it waits on the window's thread.
#include "WeightReader.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <QThread>

#include <future>
#include <memory>
#include <mutex>
#include <vector>

class QSerialPort;
class QTimer;

// What the port's thread tells the reader's thread, in order, under a lock
// of the program's own (which ThreadSanitizer sees; the event a queued call
// posts only wakes the reader): each attempt to open the port and its
// notes, the bytes read, the port lost. The other way, the bytes the
// reader has taken since (room in the receive buffer again).
struct PortNews {
    enum class Kind { Attempted, Received, Lost };
    struct Item {
        Kind kind = Kind::Received;
        bool open = false;
        QStringList notes;
        QByteArray bytes;
    };
    std::mutex lock;
    std::vector<Item> items;
    qint64 taken = 0;
};

// Lives on the port's thread; made on the window's thread and moved there
// before the thread starts, deleted by the thread as it ends (the port
// closed with it).
class PortWorker : public QObject {
    Q_OBJECT
public:
    PortWorker(const QString& device, const ReaderConfig& config, std::shared_ptr<PortNews> news);
    ~PortWorker() override;

    // The first attempt (the thread's start), once the thread that had the
    // device before has let it go (`after`, see PortThread::takeTurn).
    void begin();
    void waitFor(std::shared_future<void> after) { m_after = std::move(after); }
    // The reader's thread took bytes of what was handed to it (PortNews::
    // taken): room for as many more (the bytes handed on and not yet taken
    // stay within the configured receive buffer).
    void roomMade();

signals:
    // Something was added to the news while they were empty.
    void news();

private:
    // After every attempt to open the port: whether it opened, and the notes
    // of its setting up (a setting refused, or why it did not open). After a
    // port lost (the device went away) it is closed and tried again after
    // WeightReader::ReopenMs.
    void tell(PortNews::Item item);
    void attempt();
    void readSome();
    void lose();

    const QString m_device;
    const ReaderConfig m_config;
    const std::shared_ptr<PortNews> m_news;
    std::unique_ptr<QSerialPort> m_port;
    QTimer* m_retry = nullptr;
    qint64 m_held = 0; // handed on and not yet taken
    std::shared_future<void> m_after;
};

class PortThread : public QThread {
public:
    explicit PortThread(PortWorker* worker) : m_worker(worker), m_ended(m_endedPromise.get_future().share()) {}
    // The device's turn: the end of the thread that had it last (invalid for
    // none), this thread's end recorded as the next one's. A window that
    // goes and comes again, or a reader set up anew, opens the port once the
    // earlier thread has closed it, never against its lock.
    std::shared_future<void> takeTurn(const QString& device);
    // Ready once the thread has let its port go (its worker deleted).
    std::shared_future<void> ended() const { return m_ended; }
    // Asks the thread to end and lets it end by itself: the window's thread
    // never waits for a port's opening. The threads still running at the
    // program's end are waited for then (a few seconds at most).
    static void retire(PortThread* thread);

protected:
    void run() override;

private:
    PortWorker* m_worker;
    std::promise<void> m_endedPromise;
    std::shared_future<void> m_ended;
};
