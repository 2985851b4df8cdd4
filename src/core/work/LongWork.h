#pragma once
// Long work (renumbering voucher books, a bill run over a long period, a
// backup, the removal of a year) on a thread of its own, so that its window
// goes on while it runs: it paints, shows the step the work is at and how
// far it has come, and takes the click of its Cancel button, or its
// access key. The window's other controls wait (disabled) until the work
// ends; the focus stays in the window (on Cancel where the control that had
// it is disabled). Escape cancels the work; closing the window cancels it
// and closes the window once it has stopped. The control that had the focus
// has it again once the work has ended.
//
// The work reads and writes through connections it opens on its thread
// with the program's values (a connection serves the thread that opened
// it; on PostgreSQL the server sessions of an earlier work of the same
// values, when it ended sound: KeptSessions.h), and reads the login values
// (ls()) as they were when it began (ThreadLogin), whatever the window's
// thread changes meanwhile (a company master saved, another company or year
// chosen). CnMain() and CnYear() called there answer its connections, so
// the work waits its turn with the other writers (the bill writers' queue)
// as a second station would. Cancel pressed before the work commits stops
// it: the statement running is interrupted (on a server that does not take
// the request within the station's server wait, the work's connections are
// cut), every further statement is refused and the transaction rolled back,
// so nothing it wrote stays. Once the commit has begun Cancel is refused and
// the work ends as it would have. The work's stop (platform/WorkStop.h)
// reaches every server connection the work uses from its socket's first
// byte: the work's own, a session kept from an earlier work as it is
// taken, and those a work opens itself (Progress::stop); a read whose rows
// stream ends at once.
//
// LongWork::start returns at once: the window's code that follows the work
// is handed to it (`then`) and runs when the work ends, on the window's
// thread, whatever else runs then (another window's work, a question or a
// modal window of another window open). No window waits in a loop of its
// own for its work, so no window's end waits for another's. `then` runs
// only while the window lives: it may use the window, never what the
// function that started the work kept on its stack (what both the work
// and `then` use is handed to them, by value or shared). The work itself
// reads nothing of the window once it runs. What the work holds is let go
// on the work's thread as it ends (its function is destroyed there); what
// it shares with `then` and no longer needs (a year's copy of a grid) it
// empties itself, so that no window waits while it is freed.
//
// Work that must stay on the window's thread (drawing on a printer, a
// preview being composed) runs there instead (runHere), and returns when it
// has ended: the window shows the step and the bar as the work tells them,
// the events of every window are handled at short intervals while the work
// goes on (another window's work that ends meanwhile is handled then, at
// once), and Cancel is honoured where the work asks for it
// (Progress::cancelled) between its parts. What another window does inside
// those intervals (its own work on the thread, a question it asks) runs to
// its end before this work's next part: the thread is one.
#include "core/entry/DbErrors.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

class Connection;
class QAbstractButton;
class QLabel;
class QProgressBar;
class QThread;
class QTimer;
class QWidget;
class WorkStop;

namespace work {

struct Shared;

// What the work tells its window, on the work's thread.
class Progress {
public:
    explicit Progress(std::shared_ptr<Shared> shared);
    // A new step: its text shown; `total` is the count of its parts (0: no
    // measure, the bar moves on its own) and `done` how many are done. The
    // bar counts the parts.
    void step(const QString& text, qint64 total = 0, qint64 done = 0);
    // How many of the step's parts are done: shown as the bar moves by a
    // two-hundredth of the step, and at its end.
    void done(qint64 count);
    // Cancel was pressed (a work of files stops and removes what it wrote).
    bool cancelled() const;
    // The work commits in parts (a bill at a time): Cancel pressed while a
    // part commits stops the work after it, and the parts committed stay.
    void commitsInParts();
    // The progress as the layers under the work tell it: a step (a text
    // other than the step shown, or another count, begins a new step), its
    // parts done and its count of parts. False once Cancel was pressed.
    bool tell(const QString& step, qint64 done, qint64 total);
    // The work's stop, for the connections and files the work opens itself
    // (Connection::setWorkStop, before the connection opens): Cancel stops
    // them as well, and on a server reaches them from their socket's first
    // byte (a server process that does not answer holds the work no longer
    // than the station's server wait, the program's end not at all).
    WorkStop& stop() const;

    // The progress of the work running on this thread, if any, for the
    // layers a work goes through without being handed it (a page sink
    // telling each page it opens): null outside a work.
    static Progress* current();
    // While it lives, current() answers `p` on this thread: a thread of the
    // work's own besides the work's thread (one making its rows beside the
    // reading) telling the work's progress is the work as the observer of
    // its steps sees it.
    class Here {
    public:
        explicit Here(Progress* p);
        ~Here();
        Here(const Here&) = delete;
        Here& operator=(const Here&) = delete;

    private:
        Progress* m_before;
    };

private:
    std::shared_ptr<Shared> m_shared;
    QString m_text;
    qint64 m_total = 0;
    qint64 m_shownPart = -1; // the two-hundredth of the step last shown
};

// The step's text and the bar a window shows its long work on (to be
// tied to its own members), named "lblProgress" and "pb" and hidden until
// a work runs (LongWork::showOn); `barText`: the bar writes its percent.
std::pair<QLabel*, QProgressBar*> makeProgressWidgets(QWidget* parent, bool barText = true);

// What a work made and no longer needs, let go on a thread of its own: a
// year's copy of a grid (GridSnapshot) that a work on the window's thread
// (LongWork::runHere: a print, a preview) took a part at a time is freed
// there, its freeing (seconds for a year's rows) holding no window. A work
// on a thread of its own lets go of what it made itself, before it ends.
// The program's end waits for what is being let go.
void letGoApart(std::shared_ptr<void> held);
template <class T>
void letGoApart(T&& value)
{
    static_assert(!std::is_lvalue_reference_v<T>, "what is let go is handed over whole (std::move)");
    letGoApart(std::shared_ptr<void>(std::make_shared<std::decay_t<T>>(std::forward<T>(value))));
}
// An object made on the window's thread for a work (a model of a year's rows
// built apart) and held by nothing else, no parent and nothing connected:
// taken from its thread here and freed as above.
template <class T>
    requires std::is_base_of_v<QObject, T>
void letGoApart(std::shared_ptr<T>&& object)
{
    if (object)
        object->moveToThread(nullptr);
    letGoApart(std::shared_ptr<void>(std::move(object)));
}

class LongWork : public QObject {
    Q_OBJECT
public:
    // The window held while the work runs.
    explicit LongWork(QWidget* window);
    ~LongWork() override;

    // Where the work shows: the step's text and the bar (either may be
    // null; shown while the work runs, hidden afterwards when they were
    // hidden before) and the button that cancels it (null: the work cannot
    // be cancelled). While the work runs the button reads "&Cancel".
    void showOn(QLabel* step, QProgressBar* bar, QAbstractButton* cancel);

    enum class Outcome {
        Done,         // the work ran to its end (it may have failed: its own result tells)
        Cancelled,    // stopped by Cancel before its commit: nothing it wrote stays
        NoConnection, // its connections could not be opened (error())
        Ended,        // runHere only: the program ends; the work was not begun or was stopped: nothing is told
    };
    using Then = std::function<void(Outcome)>;
    // The work on its thread with connections of its own to the program's
    // main and year databases. Returns at once; `then` is called with the
    // outcome when the work has ended, the window's controls given back
    // (never once the window has gone). While the window is closing a work
    // is not begun: `then` is told Cancelled. False (and `then` never
    // called) when a work of the window runs already, or once the program's
    // end has begun (platform/ProgramEnd.h: the window tells nothing).
    bool start(std::function<void(Progress&)> work, Then then = {});
    // The work on its thread without connections (files), as start.
    bool startWithoutDatabase(std::function<void(Progress&)> work, Then then = {});
    // The work on the window's own thread (work that draws on a printer or
    // a preview), on the program's connections: the window's events are
    // handled each time the work tells its progress, at most every few
    // hundredths of a second. Returns when the work has ended. Cancelled:
    // the work stopped at Cancel (or was not begun: the window is closing).
    // Ended: the program's end stopped the work, or had begun before it
    // (it was not begun): the window tells nothing of it.
    Outcome runHere(const std::function<void(Progress&)>& work);

    // What follows the work now running (`then`) reads nothing through the
    // station's connections (CnMain, CnYear, CnLocal): it runs as soon as
    // the work ends, even while another window's call waits on one of them
    // (a report's Detail). Any other `then` waits for that call to end: what
    // it read there meanwhile would be refused.
    void endsApartFromTheStation() { m_endsApart = true; }

    bool running() const { return m_thread != nullptr || m_here || m_refused; }
    // How often the window shows what a work on a thread of its own told of
    // its progress (its step and bar), in milliseconds.
    static constexpr int kShowEveryMs = 50;
    // As the Cancel button: false when nothing runs, the work cannot be
    // cancelled or its commit has begun.
    bool cancel();
    // The year connection's last error when the work ended (or why the
    // connections could not be opened), for the message of a failed save.
    const entry::ErrNumDesc& error() const { return m_error; }

    // Tests and tools: called on the work's thread with each step and each
    // move of the bar its window is told of (the step's text and its parts
    // done), after the window is told; it may hold the work there. Null
    // takes it off.
    static void setStepObserver(std::function<void(const QString& step, qint64 done)> observer);
    // Tests and tools: told, on the work's thread, each connection the work
    // opened to the program's databases (to watch its statements).
    static void setConnectionObserver(std::function<void(Connection& c)> observer);
    // A work that opens a connection of its own (runWithoutDatabase) tells
    // the observer of it here.
    static void opened(Connection& c);
    // The server sessions kept from ended works for the next (PostgreSQL,
    // KeptSessions.h) are closed now: before a database is dropped or made
    // from another, which no other session may have open.
    static void letKeptSessionsGo();
    // The program ends (work::endProgram, before its event loop returns):
    // every work of the windows in `main` (every window's when null) is
    // stopped as its Cancel stops it and waited for, a commit already out to
    // its end, with the wait window past the station's wait (WorkEnd.h);
    // the works of windows that went meanwhile too. What follows a work is
    // not done, and those windows begin no work any more (nor does any once
    // the end has begun: platform/ProgramEnd.h). Then the settings writes
    // put off are made (platform/SettingWrites).
    static void endAll(const QWidget* main);
    // The main window goes (the program's end has stopped its works
    // already, but in tests and tools): every work of the windows in `main`
    // is stopped as when its window goes (stopNow), without a window; then
    // the settings writes put off are made.
    static void stopAll(const QWidget* main);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool begin(std::function<void(Progress&)> work, Then then, bool databases);
    // The work's thread has ended.
    void ended();
    // `then` told the outcome; the window closed when that was asked meanwhile.
    void finish(Outcome outcome);
    void closeWindow();
    // The window goes while its work runs (or the main window does): the
    // work is stopped as Cancel stops it and its connections cut, whatever
    // it commits (the server may then not keep a commit out), and its
    // thread waited for the station's server wait at most. A thread that
    // has not ended by then (a step of its own on a file) is left to end by
    // itself: it tells nobody, and the program's end waits for it.
    void stopNow();
    // The program's end or the main window's: a work of the windows in
    // `main` is marked ended, what was to follow it not done; false for a
    // work of another main window.
    bool endsWith(const QWidget* main);
    // The window's controls held while the work runs (its step, bar and
    // Cancel excepted; a window's handlers of a box left wait meanwhile:
    // platform/WindowHandlers.h), and given back.
    void hold();
    void release();
    bool inWindow(const QWidget* w) const;
    // The focus kept in the window as its controls are held, on Cancel
    // where it was lost, so that Cancel's access key and Escape reach it.
    void keepFocus();
    void showStep(const QString& text, qint64 done, qint64 total);
    // What the work on its thread told last, shown when it is new.
    void showTold();
    // Past the station's server wait after Cancel, the work's connections
    // are cut when it still runs: a server process that does not take the
    // cancel request (stopped, or given no time) would hold the work for as
    // long as it stays silent. Its statement then fails at once and the
    // work ends cancelled, nothing written: its transaction never commits
    // (the server rolls it back once the process finds its connection
    // closed). A part of a work that commits in parts, committing then, is
    // waited for.
    void cutWhenSilent(const std::shared_ptr<Shared>& shared);

    QPointer<QWidget> m_window;
    QPointer<QLabel> m_step;
    QPointer<QProgressBar> m_bar;
    QPointer<QAbstractButton> m_cancel;
    QString m_cancelCaption;
    bool m_barWasHidden = false, m_stepWasHidden = false;
    QList<QPointer<QWidget>> m_disabled;
    QPointer<QWidget> m_focus; // the window's control that had the focus
    QThread* m_thread = nullptr;
    bool m_here = false;    // a work runs on the window's thread
    bool m_refused = false; // a work not begun (the window closing): its `then` is yet to be told
    bool m_closing = false; // the window was closed while the work ran: it closes once the work has ended
    bool m_cancelClick = false; // a click of the cancel button that went down while the work ran
    bool m_ended = false;       // the program ends: no work is begun, nothing follows one
    bool m_endsApart = false;   // endsApartFromTheStation
    std::optional<Outcome> m_endedAs; // how the work's thread ended, told once the station is free
    Then m_then;
    std::shared_ptr<Shared> m_shared;
    QTimer* m_showTimer = nullptr; // showTold while a work runs on its thread
    quint64 m_shownCount = 0;      // the work's progress told as far as shown
    entry::ErrNumDesc m_error;
};

} // namespace work
