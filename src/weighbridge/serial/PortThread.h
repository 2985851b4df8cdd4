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

class QSerialPort;
class QTimer;

// Lives on the port's thread; made on the window's thread and moved there
// before the thread starts, deleted by the thread as it ends (the port
// closed with it).
class PortWorker : public QObject {
    Q_OBJECT
public:
    PortWorker(const QString& device, const ReaderConfig& config);
    ~PortWorker() override;

    // The first attempt (the thread's start), once the thread that had the
    // device before has let it go (`after`, see PortThread::takeTurn).
    void begin();
    void waitFor(std::shared_future<void> after) { m_after = std::move(after); }
    // The window's thread took `bytes` of what was handed to it: room for as
    // many more (the bytes handed on and not yet taken stay within the
    // configured receive buffer).
    void taken(qint64 bytes);

signals:
    // After every attempt to open the port: whether it opened, and the notes
    // of its setting up (a setting refused, or why it did not open).
    void attempted(bool open, const QStringList& notes);
    void received(const QByteArray& bytes);
    // The open port failed (the device went away): it is closed and tried
    // again after WeightReader::ReopenMs.
    void lost();

private:
    void attempt();
    void readSome();
    void lose();

    const QString m_device;
    const ReaderConfig m_config;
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
