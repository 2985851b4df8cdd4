#include "LongWork.h"

#include "KeptSessions.h"
#include "WorkEnd.h"

#include "core/LoginState.h"
#include "platform/Connection.h"
#include "platform/ProgramEnd.h"
#include "platform/SettingWrites.h"
#include "platform/WindowHandlers.h"
#include "platform/WorkStop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMutex>
#include <QMutexLocker>
#include <QProgressBar>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace work {

// What the window's thread and the work's thread share.
struct Shared {
    // The work's stop: Cancel asks it; it reaches every server connection
    // of the work, whoever opened or took it (a statement cancelled, a
    // connection cut when the server does not take that, or when the
    // program ends and the work's thread must end now).
    WorkStop stop;
    // Tells the window: the step's text (empty: the same step), its parts
    // done and its count of parts (0: no measure). A work on the window's
    // thread tells it at once; one on a thread of its own leaves it for the
    // window to read (below).
    std::function<void(const QString& text, qint64 done, qint64 total)> show;
    // A work on the window's thread: the window's events handled now and then.
    std::function<void()> handleEvents;
    // What a work on a thread of its own last told of its progress, read
    // by its window's timer (LongWork::showTold): no call is posted for each
    // step, so that the window's thread frees no block the work's thread
    // made while the work runs (a free that would wait on the lock of the
    // work's heap, which the work takes and gives back all the time).
    QMutex toldLock;
    QString toldText;        // the last step's text; under toldLock
    bool newText = false;    // not shown yet
    qint64 toldDone = 0, toldTotal = 0;
    quint64 toldCount = 0;   // times told
    ConnectionParams year;
    QString settings; // the session settings as the work began (Connection::sessionSettingsNow)
    // The login values as the work began (loginValues()): what ls() answers
    // on its thread, whatever the window's thread changes meanwhile.
    LoginState login;
    QString window; // the work's window, as its caption names it
    bool noConnection = false;
    entry::ErrNumDesc error;
    // Set by the work's thread as the last thing it does: the window's
    // thread reads it once the thread has ended (takeOver).
    std::atomic_bool threadDone{false};
};

namespace {
thread_local Progress* t_current = nullptr;

// The work's thread has ended (waited for, or its end told): what it wrote
// in `s` is the window's thread's from here on. QThread's own lock makes it
// so; reading the flag the thread set last says so where ThreadSanitizer
// sees it as well (Qt's lock is inside Qt).
void takeOver(const Shared& s) { (void)s.threadDone.load(std::memory_order_acquire); }

// The progress of the work running on this thread while it runs.
using CurrentProgress = Progress::Here;

// How often a work on the window's thread lets the window handle its events.
constexpr int kEventsEveryMs = 40;
// How often an ended work looks again whether the station's connections
// are free for what follows it.
constexpr int kLookAgainMs = 20;

// Every LongWork there is (the window's thread's own), for the program's end.
std::vector<LongWork*> g_works;

// A work's thread that had not ended a moment after its window stopped it
// and went (LongWork::stopNow): its connections cut, it ends on its own and
// tells nobody; the program's end waits for it. The window's thread's own.
struct LeftRunning {
    QThread* thread;
    std::shared_ptr<Shared> shared;
};
std::vector<LeftRunning> g_leftRunning;
bool g_leftWaitedAtTheEnd = false;

// The threads left running that have ended are let go.
void reapLeftRunning()
{
    std::erase_if(g_leftRunning, [](const LeftRunning& l) {
        if (!l.thread->isFinished())
            return false;
        l.thread->wait();
        takeOver(*l.shared);
        delete l.thread;
        return true;
    });
}

// The program's very end (a program that ended without LongWork::endAll: a
// tool, a test): every thread left running is waited for before the
// libraries it uses go. Cut from its server, nothing holds it but its own
// steps.
void waitLeftRunning()
{
    for (const LeftRunning& l : std::exchange(g_leftRunning, {})) {
        l.thread->wait();
        takeOver(*l.shared);
        delete l.thread;
    }
}

// How long a window that goes waits for its work's thread once it has
// stopped it (the work's connections cut, its thread ends at once but for
// a step of its own on a file).
int windowGoesWaitMs() { return Connection::serverWaitSeconds() * 1000; }

QMutex g_observerLock;
std::function<void(const QString&, qint64)> g_observer;
std::function<void(Connection&)> g_connectionObserver;

void observeConnection(Connection& c)
{
    std::function<void(Connection&)> observer;
    {
        const QMutexLocker lock(&g_observerLock);
        observer = g_connectionObserver;
    }
    if (observer)
        observer(c);
}

void observe(const QString& step, qint64 done)
{
    std::function<void(const QString&, qint64)> observer;
    {
        const QMutexLocker lock(&g_observerLock);
        observer = g_observer;
    }
    if (observer)
        observer(step, done);
}

void keepError(Shared& s, const Connection& c)
{
    if (!c.errorText().isEmpty() || !c.errorCode().isEmpty())
        s.error = entry::errNumFor(c);
}

// The work with connections of its own on its thread: a kept set of the same
// values, else new ones.
void runWithConnections(Shared& s, const ConnectionParams& mainParams, bool oneDatabase,
                        const std::function<void(Progress&)>& work, Progress& progress)
{
    std::unique_ptr<WorkConnections> set = takeKept(s.year, mainParams, oneDatabase, s.settings, s.stop);
    const bool fresh = !set;
    if (fresh && s.stop.asked())
        return; // stopped before it had a connection: none is opened
    if (fresh) {
        set = std::make_unique<WorkConnections>();
        set->year = s.year;
        set->main = mainParams;
        set->oneDatabase = oneDatabase;
    }
    Connection& year = *set->yearCn;
    Connection& main = *set->mainCn;
    year.setWorkStop(&s.stop);
    main.setWorkStop(&s.stop);
    year.setWriterName(s.window);
    main.setWriterName(s.window);
    if (fresh && (!year.open(s.year) || (!oneDatabase && !main.open(mainParams)))) {
        // (A work stopped while its connection was made ends cancelled.)
        if (!s.stop.asked()) {
            keepError(s, year.isOpen() ? main : year);
            s.noConnection = true;
        }
        return;
    }
    if (fresh)
        set->settings = year.sessionSettings();
    observeConnection(year);
    if (!oneDatabase)
        observeConnection(main);
    {
        const ThreadConnections here(oneDatabase ? year : main, year);
        const CurrentProgress current(&progress);
        work(progress);
    }
    keepError(s, oneDatabase || !year.errorText().isEmpty() ? year : main);
    // A transaction the work left open is rolled back.
    if (year.inTransaction())
        year.RollbackTrans();
    if (!oneDatabase && main.inTransaction())
        main.RollbackTrans();
    keepOrClose(std::move(set), s.stop, !s.error.desc.isEmpty());
}
} // namespace

// ---- Progress ---------------------------------------------------------------

Progress::Progress(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) {}

void Progress::step(const QString& text, qint64 total, qint64 done)
{
    if (m_shared->handleEvents)
        m_shared->handleEvents();
    m_text = text;
    m_total = std::max<qint64>(0, total);
    m_shownPart = m_total > 0 ? done * 200 / m_total : -1;
    m_shared->show(text, done, m_total);
    observe(text, done);
}

void Progress::done(qint64 count)
{
    if (m_shared->handleEvents)
        m_shared->handleEvents();
    if (m_total <= 0)
        return;
    const qint64 part = count * 200 / m_total;
    if (part == m_shownPart && count != m_total)
        return;
    m_shownPart = part;
    m_shared->show(QString(), count, m_total);
    observe(m_text, count);
}

bool Progress::cancelled() const { return m_shared->stop.asked(); }

bool Progress::tell(const QString& text, qint64 count, qint64 total)
{
    if (text != m_text || std::max<qint64>(0, total) != m_total)
        step(text, total, count);
    else
        done(count);
    return !cancelled();
}

WorkStop& Progress::stop() const { return m_shared->stop; }

void Progress::commitsInParts() { m_shared->stop.commitInParts(); }

Progress* Progress::current() { return t_current; }

Progress::Here::Here(Progress* p) : m_before(t_current) { t_current = p; }

Progress::Here::~Here() { t_current = m_before; }

namespace {
// The threads letting go of what works no longer need; each is joined once
// it has ended (at the next letting go), the rest at the program's end.
struct LettingGo {
    std::thread thread;
    std::shared_ptr<std::atomic_bool> ended;
};
std::mutex g_lettingGoLock;
std::vector<LettingGo> g_lettingGo; // under g_lettingGoLock
bool g_lettingGoJoinedAtEnd = false;  // under g_lettingGoLock

void joinLettingGo()
{
    std::vector<LettingGo> all;
    {
        const std::lock_guard<std::mutex> lock(g_lettingGoLock);
        all.swap(g_lettingGo);
        g_lettingGoJoinedAtEnd = false;
    }
    for (LettingGo& g : all)
        g.thread.join();
}
} // namespace

void letGoApart(std::shared_ptr<void> held)
{
    if (!held)
        return;
    auto ended = std::make_shared<std::atomic_bool>(false);
    std::thread thread([held = std::move(held), ended]() mutable {
        held.reset(); // the last reference: freed here
        ended->store(true, std::memory_order_release);
    });
    std::vector<LettingGo> done;
    {
        const std::lock_guard<std::mutex> lock(g_lettingGoLock);
        for (auto it = g_lettingGo.begin(); it != g_lettingGo.end();) {
            if (it->ended->load(std::memory_order_acquire)) {
                done.push_back(std::move(*it));
                it = g_lettingGo.erase(it);
            } else {
                ++it;
            }
        }
        g_lettingGo.push_back({std::move(thread), std::move(ended)});
        if (!std::exchange(g_lettingGoJoinedAtEnd, true))
            qAddPostRoutine(joinLettingGo);
    }
    for (LettingGo& g : done)
        g.thread.join();
}

// ---- LongWork ---------------------------------------------------------------

LongWork::LongWork(QWidget* window) : QObject(window), m_window(window) { g_works.push_back(this); }

LongWork::~LongWork()
{
    std::erase(g_works, this);
    m_then = {}; // the window has gone: what followed the work is not done
    // The window goes while its work runs: the work is stopped as Cancel
    // stops it, and what it committed stays.
    stopNow();
}

void LongWork::stopNow()
{
    if (!m_thread)
        return;
    m_thread->disconnect(this);
    if (m_showTimer)
        m_showTimer->stop(); // a thread that outlives its window tells nobody
    // A silent server does not hold the window's end: the work's
    // connections are shut rather than waited for.
    if (m_shared->stop.ask())
        m_shared->stop.cancelOnServer();
    m_shared->stop.cut();
    QThread* thread = std::exchange(m_thread, nullptr);
    if (thread->wait(QDeadlineTimer(windowGoesWaitMs()))) {
        takeOver(*m_shared);
        delete thread;
        return;
    }
    // A step of its own (a file it writes) holds it: it ends by itself.
    reapLeftRunning();
    g_leftRunning.push_back({thread, m_shared});
    if (!std::exchange(g_leftWaitedAtTheEnd, true))
        qAddPostRoutine(waitLeftRunning);
}

std::pair<QLabel*, QProgressBar*> makeProgressWidgets(QWidget* parent, bool barText)
{
    auto* step = new QLabel(parent);
    step->setObjectName(QStringLiteral("lblProgress"));
    step->hide();
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QStringLiteral("pb"));
    bar->setTextVisible(barText);
    bar->hide();
    return {step, bar};
}

void LongWork::showOn(QLabel* step, QProgressBar* bar, QAbstractButton* cancel)
{
    m_step = step;
    m_bar = bar;
    m_cancel = cancel;
    if (!cancel)
        return;
    // Only a click pressed while the work runs cancels it: a button that
    // begins the work and then cancels it (Update) does not cancel the work
    // its click began. A button that closes the window when no work runs
    // (Cancel, Exit) cancels the work and leaves the window open.
    connect(cancel, &QAbstractButton::pressed, this, [this] { m_cancelClick = running(); });
    connect(cancel, &QAbstractButton::released, this, [this] {
        QMetaObject::invokeMethod(this, [this] { m_cancelClick = false; }, Qt::QueuedConnection);
    });
    connect(cancel, &QAbstractButton::clicked, this, [this] {
        if (m_cancelClick)
            this->cancel();
    });
}

void LongWork::setStepObserver(std::function<void(const QString& step, qint64 done)> observer)
{
    const QMutexLocker lock(&g_observerLock);
    g_observer = std::move(observer);
}

void LongWork::setConnectionObserver(std::function<void(Connection& c)> observer)
{
    const QMutexLocker lock(&g_observerLock);
    g_connectionObserver = std::move(observer);
}

void LongWork::opened(Connection& c) { observeConnection(c); }

bool LongWork::start(std::function<void(Progress&)> work, Then then)
{
    return begin(std::move(work), std::move(then), true);
}

bool LongWork::startWithoutDatabase(std::function<void(Progress&)> work, Then then)
{
    return begin(std::move(work), std::move(then), false);
}

void LongWork::letKeptSessionsGo() { closeAllKept(false); }

bool LongWork::begin(std::function<void(Progress&)> work, Then then, bool databases)
{
    closeKeptAtTheEnd();
    if (m_ended || platform::programEnding())
        return false; // the program ends: nothing begins, nothing is told
    if (running()) {
        qWarning("LongWork: a work was asked for while another of its window runs; it is not begun");
        return false;
    }
    m_error = {};
    m_then = std::move(then);
    m_endsApart = false;
    if (m_closing) {
        // The window is closing (a work that follows one it cancelled).
        m_refused = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_refused = false;
                finish(Outcome::Cancelled);
            },
            Qt::QueuedConnection);
        return true;
    }
    reapLeftRunning();
    auto shared = std::make_shared<Shared>();
    m_shared = shared;
    // Held by the Shared itself, which lives as long as the callback.
    Shared* const told = shared.get();
    shared->show = [told](const QString& text, qint64 done, qint64 total) {
        const QMutexLocker lock(&told->toldLock);
        if (!text.isEmpty()) {
            told->toldText = text;
            told->newText = true;
        }
        told->toldDone = done;
        told->toldTotal = total;
        ++told->toldCount;
    };
    m_shownCount = 0;
    shared->window = m_window ? m_window->windowTitle() : QString();
    // The values of the program's connections, read on this thread.
    ConnectionParams mainParams;
    bool oneDatabase = true;
    if (databases) {
        shared->year = CnYear().params();
        shared->settings = Connection::sessionSettingsNow();
        mainParams = CnMain().params();
        oneDatabase = &CnMain() == &CnYear();
    }
    shared->login = loginValues();
    m_thread = QThread::create([shared, work = std::move(work), databases, mainParams, oneDatabase]() mutable {
        {
            const ThreadLogin asBegun(shared->login);
            Progress progress(shared);
            // What the work holds (a year's copy of a grid it writes) is let
            // go here, where the work made or used it, never on the window's
            // thread that deletes the thread.
            const std::function<void(Progress&)> own = std::exchange(work, {});
            if (databases) {
                runWithConnections(*shared, mainParams, oneDatabase, own, progress);
            } else {
                const CurrentProgress current(&progress);
                own(progress);
            }
        }
        shared->threadDone.store(true, std::memory_order_release);
    });
    // Told on this thread, from the event loop that runs when the work ends
    // (whichever window's it is).
    connect(m_thread, &QThread::finished, this, &LongWork::ended, Qt::QueuedConnection);
    hold();
    m_thread->start();
    if (!m_showTimer) {
        m_showTimer = new QTimer(this);
        m_showTimer->setInterval(kShowEveryMs);
        connect(m_showTimer, &QTimer::timeout, this, &LongWork::showTold);
    }
    m_showTimer->start();
    return true;
}

void LongWork::showTold()
{
    if (!m_thread || !m_shared)
        return;
    QString text;
    qint64 done = 0, total = 0;
    {
        const QMutexLocker lock(&m_shared->toldLock);
        if (m_shared->toldCount == m_shownCount)
            return;
        m_shownCount = m_shared->toldCount;
        if (std::exchange(m_shared->newText, false))
            text = QString(m_shared->toldText.constData(), m_shared->toldText.size()); // a copy of this thread's own
        done = m_shared->toldDone;
        total = m_shared->toldTotal;
    }
    showStep(text, done, total);
}

void LongWork::ended()
{
    if (!m_thread)
        return;
    takeOver(*m_shared);
    // How it ended is taken as its thread ends: a Cancel pressed while what
    // follows waits for the station changes nothing of a work already done.
    if (!m_endedAs)
        m_endedAs = m_shared->noConnection   ? Outcome::NoConnection
                    : m_shared->stop.asked() ? Outcome::Cancelled
                                             : Outcome::Done;
    if (!m_endsApart && (CnMain().waitingOnServer() || CnYear().waitingOnServer() || CnLocal().waitingOnServer())) {
        // Another window's call waits on the station's connection: what
        // follows the work waits for it to end.
        QTimer::singleShot(kLookAgainMs, this, &LongWork::ended);
        return;
    }
    m_thread->wait();
    showTold(); // what it told last
    if (m_showTimer)
        m_showTimer->stop();
    delete m_thread;
    m_thread = nullptr;
    release();
    m_error = m_shared->error;
    finish(*std::exchange(m_endedAs, std::nullopt));
}

void LongWork::finish(Outcome outcome)
{
    const QPointer<LongWork> self(this);
    if (Then then = std::exchange(m_then, {}))
        then(outcome);
    // `then` may have begun the next work (which a closing refuses) or
    // closed the window itself.
    if (self && m_closing && !running())
        closeWindow();
}

void LongWork::closeWindow()
{
    m_closing = false;
    if (!m_window || !m_window->isVisible())
        return; // closed meanwhile (what followed the work closed it)
    // A window inside the main window closes with its frame.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(m_window->parentWidget()))
        frame->close();
    else
        m_window->close();
}

LongWork::Outcome LongWork::runHere(const std::function<void(Progress&)>& work)
{
    if (m_ended || platform::programEnding())
        return Outcome::Ended; // nothing begins
    if (running()) {
        qWarning("LongWork: a work was asked for while another of its window runs; it is not begun");
        return Outcome::Cancelled;
    }
    m_error = {};
    if (m_closing)
        return Outcome::Cancelled; // the window is closing
    auto shared = std::make_shared<Shared>();
    m_shared = shared;
    shared->show = [this](const QString& text, qint64 done, qint64 total) { showStep(text, done, total); };
    // The clock is the callback's own: m_shared keeps the callback past this call.
    QElapsedTimer started;
    started.start();
    shared->handleEvents = [handled = started]() mutable {
        if (handled.elapsed() < kEventsEveryMs)
            return;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        handled.restart();
    };
    m_here = true;
    hold();
    {
        Progress progress(shared);
        const CurrentProgress current(&progress);
        work(progress);
    }
    m_here = false;
    release();
    // Closed while the work ran: it closes once the code that follows the
    // work has run.
    if (m_closing)
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_closing && !running())
                    closeWindow();
            },
            Qt::QueuedConnection);
    if (m_ended)
        return Outcome::Ended; // the program's end stopped it
    return shared->stop.asked() ? Outcome::Cancelled : Outcome::Done;
}

namespace {
// `w` is one of the windows in `main` (those of their own over it
// included); every window when `main` is null.
bool inMain(const QWidget* w, const QWidget* main)
{
    if (!main)
        return true;
    while (w && w != main)
        w = w->parentWidget();
    return w != nullptr;
}

// The program's work is on an SQLite file (a commit to it is not stopped
// halfway).
bool onFile(const Shared& s) { return !(s.year.driver == QLatin1String("QPSQL") || CnYear().dialect().isPg()); }

EndingWork endingOf(QThread* thread, const std::shared_ptr<Shared>& s)
{
    return {thread,
            s->window,
            onFile(*s),
            [s] { return s->stop.commitOut(); },
            [s] { return s->stop.cutUnlessCommitting(); },
            [s] { s->stop.cut(); }};
}
} // namespace

bool LongWork::endsWith(const QWidget* main)
{
    if (!inMain(m_window, main))
        return false;
    m_ended = true;
    m_then = {};
    m_closing = false;
    return true;
}

void LongWork::endAll(const QWidget* main)
{
    std::vector<EndingWork> ending;
    for (LongWork* w : g_works) {
        if (!w->endsWith(main))
            continue;
        if (!(w->m_thread || w->m_here))
            continue;
        const std::shared_ptr<Shared> s = w->m_shared;
        if (s->stop.ask())
            s->stop.cancelOnServer();
        // A work on the window's thread ends as the program's end unwinds it.
        if (!w->m_thread)
            continue;
        w->m_thread->disconnect(w);
        ending.push_back(endingOf(w->m_thread, s));
    }
    // The works left running by windows that went, their connections cut.
    reapLeftRunning();
    for (const LeftRunning& l : g_leftRunning)
        ending.push_back(endingOf(l.thread, l.shared));
    endWorks(ending);
    for (LongWork* w : g_works) {
        if (w->m_ended && w->m_thread) {
            w->m_thread->wait();
            takeOver(*w->m_shared);
            delete std::exchange(w->m_thread, nullptr);
        }
    }
    waitLeftRunning();
    platform::makeSettingWritesPutOff();
}

void LongWork::stopAll(const QWidget* main)
{
    for (LongWork* w : g_works) {
        if (!w->endsWith(main))
            continue;
        if (w->m_here && w->m_shared->stop.ask())
            w->m_shared->stop.cancelOnServer();
        w->stopNow();
    }
    platform::makeSettingWritesPutOff();
}

bool LongWork::cancel()
{
    if (!(m_thread || m_here) || !m_cancel || !m_shared->stop.ask())
        return false;
    const bool hadFocus = inWindow(QApplication::focusWidget());
    m_cancel->setEnabled(false);
    if (hadFocus)
        keepFocus();
    if (m_step)
        m_step->setText(QStringLiteral("Cancelling ..."));
    m_shared->stop.cancelOnServer();
    if (m_thread)
        cutWhenSilent(m_shared);
    return true;
}

void LongWork::cutWhenSilent(const std::shared_ptr<Shared>& shared)
{
    QTimer::singleShot(Connection::serverWaitSeconds() * 1000, Qt::PreciseTimer, this, [this, shared] {
        if (shared != m_shared || !m_thread)
            return; // the work has ended
        // A part of a work that commits in parts is committing: what it
        // commits stays, told as it would have been.
        if (shared->stop.committing()) {
            cutWhenSilent(shared);
            return;
        }
        shared->stop.cut();
    });
}

void LongWork::showStep(const QString& text, qint64 done, qint64 total)
{
    if (!running() || m_shared->stop.asked())
        return; // a late word of a work that has ended or is being cancelled
    if (m_step && !text.isEmpty())
        m_step->setText(text);
    if (!m_bar)
        return;
    if (total <= 0) {
        m_bar->setRange(0, 0);
        return;
    }
    // The bar counts the parts; a count beyond its range is scaled.
    constexpr qint64 kMost = 1000000000;
    const qint64 scale = total > kMost ? total / 1000000 : 1;
    m_bar->setRange(0, int(total / scale));
    m_bar->setValue(int(std::clamp<qint64>(done, 0, total) / scale));
}

// ---- the window while the work runs -----------------------------------------

namespace {
// A button's caption: its Caption where it draws one of its own.
QString caption(const QAbstractButton* b)
{
    const QVariant own = b->property("Caption");
    return own.isValid() ? own.toString() : b->text();
}

void setCaption(QAbstractButton* b, const QString& text)
{
    if (b->property("Caption").isValid())
        b->setProperty("Caption", text);
    else
        b->setText(text);
}

// Every control of `w` is disabled but those kept and the frames that hold
// them; the ones disabled here are listed.
void disableAround(QWidget* w, const QList<QWidget*>& keep, QList<QPointer<QWidget>>* off)
{
    for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (c->isWindow() || keep.contains(c))
            continue;
        bool holdsKept = false;
        for (QWidget* k : keep)
            holdsKept = holdsKept || c->isAncestorOf(k);
        if (holdsKept) {
            disableAround(c, keep, off);
        } else if (!c->testAttribute(Qt::WA_Disabled)) {
            c->setEnabled(false);
            off->append(c);
        }
    }
}
} // namespace

void LongWork::hold()
{
    QList<QWidget*> keep;
    for (QWidget* k : {static_cast<QWidget*>(m_step.data()), static_cast<QWidget*>(m_bar.data()),
                       static_cast<QWidget*>(m_cancel.data())})
        if (k)
            keep << k;
    m_disabled.clear();
    // The window's control with the focus (or that takes it when the window
    // is next active).
    m_focus = m_window ? m_window->focusWidget() : nullptr;
    if (m_window) {
        const bool hadFocus = inWindow(QApplication::focusWidget());
        handlers::setHeld(m_window, true);
        disableAround(m_window, keep, &m_disabled);
        m_window->installEventFilter(this);
        if (hadFocus)
            keepFocus();
    }
    if (m_step) {
        m_stepWasHidden = m_step->isHidden();
        m_step->clear();
        m_step->show();
    }
    if (m_bar) {
        m_barWasHidden = m_bar->isHidden();
        m_bar->setRange(0, 0);
        m_bar->show();
    }
    if (m_cancel) {
        m_cancelCaption = caption(m_cancel);
        setCaption(m_cancel, QStringLiteral("&Cancel"));
        m_cancel->setEnabled(true);
    }
}

void LongWork::release()
{
    for (const QPointer<QWidget>& w : std::as_const(m_disabled))
        if (w)
            w->setEnabled(true);
    m_disabled.clear();
    if (m_window)
        m_window->removeEventFilter(this);
    if (m_bar) {
        m_bar->setRange(0, 100);
        m_bar->setValue(0);
        if (m_barWasHidden)
            m_bar->hide();
    }
    if (m_step && m_stepWasHidden)
        m_step->hide();
    if (m_cancel) {
        setCaption(m_cancel, m_cancelCaption);
        m_cancel->setEnabled(true);
    }
    // Disabled, the control with the focus handed it on (to Cancel, or to
    // the window): it takes it back, unless the focus has gone to another part of the same
    // window meanwhile (a window the work opened beside this one).
    const QWidget* now = QApplication::focusWidget();
    const bool here =
        !now || (m_window && (now == m_window || m_window->isAncestorOf(now) || now->window() != m_window->window()));
    if (here && m_focus && m_focus->isEnabled() && m_window && m_focus->isVisibleTo(m_window) && m_focus != now)
        m_focus->setFocus(Qt::OtherFocusReason);
    m_focus = nullptr;
    handlers::setHeld(m_window, false);
}

bool LongWork::inWindow(const QWidget* w) const
{
    return w && m_window && (w == m_window || m_window->isAncestorOf(w));
}

void LongWork::keepFocus()
{
    // A control disabled with the focus hands it on to the next that takes
    // it; one inside a frame disabled whole loses it, and a window in an
    // area of windows that has lost it takes no key: neither its Cancel's
    // access key nor Escape would reach it. Cancel takes the focus then,
    // or the window itself.
    const QWidget* now = QApplication::focusWidget();
    if (inWindow(now) && now->isEnabled())
        return;
    if (m_cancel && m_cancel->isEnabled() && m_cancel->isVisibleTo(m_window))
        m_cancel->setFocus(Qt::OtherFocusReason);
    else
        m_window->setFocus(Qt::OtherFocusReason);
}

bool LongWork::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_window && running()) {
        // Escape cancels the work; closing the window cancels it too, and
        // the window closes once the work has stopped.
        const bool escape = e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape;
        if (e->type() == QEvent::Close || escape) {
            e->ignore();
            // A work that cannot be cancelled (or whose commit has begun)
            // runs to its end first.
            if (e->type() == QEvent::Close && !m_cancelClick)
                m_closing = true;
            cancel();
            return true;
        }
    }
    return QObject::eventFilter(watched, e);
}

} // namespace work
