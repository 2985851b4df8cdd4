// The wait window of a call the server has not answered within the
// station's server wait (see ServerCalls.h).
#include "ServerCalls.h"
#include "TypeAhead.h"
#include "Ui.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace platform {

namespace {

QString doingWords(ServerDoing doing)
{
    switch (doing) {
    case ServerDoing::Reading: return QStringLiteral("reading from the server");
    case ServerDoing::Saving: return QStringLiteral("saving to the server");
    case ServerDoing::Closing: return QStringLiteral("closing the connection to the server");
    case ServerDoing::Connecting: return QStringLiteral("connecting to the server");
    case ServerDoing::SavingToFile: return QStringLiteral("saving to the data file");
    }
    return {};
}

// The caption of the window the clerk works in: the inner window of the
// main window that has the focus, else the active window.
QString workingCaption()
{
    QWidget* w = QApplication::focusWidget();
    for (QWidget* p = w; p; p = p->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(p))
            return sub->widget() ? sub->widget()->windowTitle() : sub->windowTitle();
    if (!w)
        w = QApplication::activeWindow();
    return w ? w->window()->windowTitle() : QString();
}

// Neither Escape nor closing the window stops the wait: only Stop does.
// Waiting for a busy data file it tells who holds the file (`holder`).
class frmServerWait : public QDialog {
public:
    frmServerWait(QWidget* over, const QString& caption, ServerDoing doing, std::function<QString()> holder,
                  std::function<ServerCalls::Words(qint64 waitedMs)> words, bool stops)
        : QDialog(over), m_file(doing == ServerDoing::SavingToFile), m_holder(std::move(holder)),
          m_words(std::move(words)), m_stops(stops)
    {
        setObjectName(QStringLiteral("frmServerWait"));
        setWindowTitle(m_file ? QStringLiteral("Waiting for the data file") : QStringLiteral("Waiting for the server"));
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        setWindowModality(Qt::ApplicationModal);
        m_heading = caption.isEmpty() ? Ui::programTitle() + QStringLiteral(": ") + doingWords(doing)
                                      : caption + QStringLiteral(": ") + doingWords(doing);
        auto* text = new QLabel(this);
        text->setObjectName(QStringLiteral("lblWait"));
        text->setWordWrap(true);
        text->setMinimumWidth(420);
        m_text = text;
        auto* stop = new QPushButton(QStringLiteral("&Stop"), this);
        stop->setObjectName(QStringLiteral("cmdStop"));
        stop->setVisible(stops);
        // Enter or a space typed by habit while the program waits stops
        // nothing: the button is clicked, or pressed with Alt+S.
        stop->setFocusPolicy(Qt::ClickFocus);
        stop->setAutoDefault(false);
        m_stop = stop;
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(stop);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(text);
        layout->addLayout(buttons);
    }

    void show(qint64 waitedMs)
    {
        m_tell = m_file ? QStringLiteral("Wait until it has finished, or press Stop: nothing is then saved, and what "
                                         "you typed stays in the window.")
                        : QStringLiteral("Wait for its answer, or press Stop to close the connection to the server: "
                                         "a save it has not finished is then not kept, and what you typed stays in "
                                         "the window.");
        tick(waitedMs);
        QDialog::show();
    }
    void tick(qint64 waitedMs)
    {
        m_lastMs = waitedMs;
        if (!m_words) {
            m_text->setText(textFor(waitedMs));
            return;
        }
        // The caller's words, as things stand now.
        const ServerCalls::Words w = m_words(waitedMs);
        setWindowTitle(w.title);
        m_text->setText(w.heading + QStringLiteral(".\n") + w.waited + QStringLiteral("\n\n")
                        + (m_stopping.isEmpty() ? w.tell : m_stopping));
        m_stop->setVisible(m_stops && (w.stop || !m_stopping.isEmpty()));
    }
    void stopping()
    {
        m_stop->setEnabled(false);
        m_stopping = m_file ? QStringLiteral("Stopping the wait ...") : QStringLiteral("Closing the connection ...");
        m_tell = m_stopping;
        tick(m_lastMs);
    }
    QPushButton* stopButton() const { return m_stop; }

protected:
    void closeEvent(QCloseEvent* e) override { e->ignore(); }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Escape)
            return;
        QDialog::keyPressEvent(e);
    }

private:
    QString textFor(qint64 waitedMs)
    {
        if (m_file)
            return m_heading
                   + QStringLiteral(".\nThe data file has been busy for %1 seconds: %2 is writing to it.\n\n")
                         .arg(waitedMs / 1000)
                         .arg(m_holder ? m_holder() : QString())
                   + m_tell;
        return m_heading + QStringLiteral(".\nThe server has not answered for %1 seconds.\n\n").arg(waitedMs / 1000)
               + m_tell;
    }

    bool m_file;
    std::function<QString()> m_holder;
    std::function<ServerCalls::Words(qint64 waitedMs)> m_words;
    bool m_stops; // the call has a stop
    QString m_heading;
    QString m_tell;
    QString m_stopping; // Stop was pressed: what is done now
    QLabel* m_text = nullptr;
    QPushButton* m_stop = nullptr;
    qint64 m_lastMs = 0;
};

} // namespace

WaitEnd waitWithWindow(ServerCalls& calls, ServerDoing doing, qint64 waitedMs, const std::function<void()>& stop)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return WaitEnd::NoWindows; // the caller waits on
    QEventLoop loop;
    calls.onEnd([&loop] { QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection); });
    if (calls.ended()) {
        calls.onEnd({});
        return WaitEnd::Ended;
    }
    QElapsedTimer clock;
    clock.start();
    bool stopped = false, quitting = false;
    {
        // What the clerk types meanwhile stays for the window typed in.
        const QString caption = workingCaption();
        TypeAhead::KeptWhileWaiting keys(QApplication::activeWindow());
        frmServerWait window(
            QApplication::activeWindow(), caption, doing, [&calls] { return calls.fileHolder(); }, calls.words(),
            bool(stop));
        keys.waitWindowIs(&window);
        QObject::connect(window.stopButton(), &QPushButton::clicked, &window, [&] {
            // A click that comes after the answer stops nothing: the call
            // has ended, and its connection serves on.
            if (stopped || calls.ended())
                return;
            stopped = true;
            window.stopping();
            stop();
        });
        QTimer tick;
        tick.setInterval(1000);
        QObject::connect(&tick, &QTimer::timeout, &window, [&] { window.tick(waitedMs + clock.elapsed()); });
        tick.start();
        window.show(waitedMs);
        while (!calls.ended() && !quitting)
            quitting = loop.exec() < 0; // the program is quitting: no loop runs any more
        window.hide();
    }
    calls.onEnd({});
    if (stopped)
        return WaitEnd::Stopped;
    return quitting && !calls.ended() ? WaitEnd::Quitting : WaitEnd::Ended;
}

} // namespace platform
