// A challan saved while the station's own server process is silent (the
// server still takes connections): the process is stopped (SIGSTOP) just
// before Save and let go again (SIGCONT) 8 seconds later. The window's
// event loop waits at most the station's server wait (Server/ConnectTimeout,
// 2 seconds here): the wait window then shows and the loop goes on until
// the server answers and the save ends. PostgreSQL only.
//
// The year's record list closed, and a year's Detail cancelled, while the
// whole server is silent as the station sees it (the station reaching it
// through a proxy of the case's own, which holds the read's connection and
// every new connection and cancel request; the server itself, which others
// may use, is never stopped): Exit and Cancel answer at once; the read or the work ends on its own (its watch
// calls the server down after the station's wait), and the server is let go
// once it has.
//
// A year's Detail cancelled while its own server process is stopped, the
// server answering new connections and taking the cancel request (which the
// stopped process never reads): the work's connection is cut past the
// station's server wait after Cancel, and the Detail ends then.
#include "Cases.h"
#include "DelayProxy.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/entry/RecordList.h"
#include "core/routines/Dates.h"
#include "masters/lists/frmView.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridFeed.h"
#include "weighbridge/challan/ChallanLookups.h"
#include "weighbridge/challan/frmChallanEntryTerminal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlQuery>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/types.h>
#include <thread>

namespace bench {

namespace {
constexpr int kServerWaitSeconds = 2;
constexpr int kSilentSeconds = 8;
constexpr double kLetGoAfterMs = 20000; // a work that does not end on Cancel: its processes let go

// The station's server wait set for the case, the one before put back.
class ServerWaitFor {
public:
    explicit ServerWaitFor(int seconds) : m_before(AppEnv::registry()->value(QStringLiteral("Server/ConnectTimeout")))
    {
        AppEnv::registry()->setValue(QStringLiteral("Server/ConnectTimeout"), seconds);
        m_ok = CnYear().reopen();
    }
    ~ServerWaitFor()
    {
        if (m_before.isValid())
            AppEnv::registry()->setValue(QStringLiteral("Server/ConnectTimeout"), m_before);
        else
            AppEnv::registry()->remove(QStringLiteral("Server/ConnectTimeout"));
        CnYear().reopen();
    }
    bool ok() const { return m_ok; }

private:
    QVariant m_before;
    bool m_ok = false;
};
// The station's year connection made through a proxy of the case's own
// (and the reads and works it begins with it), so that the whole server
// can be made silent for this station alone; made again directly as it
// goes.
class ThroughProxy {
public:
    ThroughProxy() : m_before(CnYear().params()), m_proxy(m_before.host, m_before.port)
    {
        if (!m_proxy.start())
            return;
        ConnectionParams through = m_before;
        through.host = QStringLiteral("127.0.0.1");
        through.port = m_proxy.port();
        m_ok = CnYear().open(through);
    }
    ~ThroughProxy() { CnYear().open(m_before); }
    ThroughProxy(const ThroughProxy&) = delete;
    ThroughProxy& operator=(const ThroughProxy&) = delete;
    bool ok() const { return m_ok; }
    DelayProxy& proxy() { return m_proxy; }

private:
    ConnectionParams m_before;
    DelayProxy m_proxy;
    bool m_ok = false;
};

// The server silent for the database's other sessions (the read's, the
// work's), until the end or resume(). With `whole` (the station through
// it), the whole server as this station sees it: those sessions'
// connections held in the proxy, and every new connection and cancel
// request too (as if the server's first process had stopped); the server
// itself, which others may use, goes on. Without it, those sessions'
// server processes are stopped (SIGSTOP): the server answers new
// connections and takes the cancel request, which the stopped process
// never reads.
class SilentServer {
public:
    explicit SilentServer(DelayProxy* whole = nullptr) : m_proxy(whole)
    {
        CnYear().forEachRow(QStringLiteral("SELECT pid, client_port FROM pg_stat_activity WHERE datname = "
                                           "current_database() AND backend_type = 'client backend' "
                                           "AND pid <> pg_backend_pid()"),
                            {}, [this](const QSqlQuery& q) {
                                m_held << (m_proxy ? q.value(1).toLongLong() : q.value(0).toLongLong());
                                return true;
                            });
        m_ok = !m_held.isEmpty();
        for (qint64 h : std::as_const(m_held)) {
            if (m_proxy)
                m_proxy->holdConnectionAt(int(h), true);
            else
                ::kill(pid_t(h), SIGSTOP);
        }
        if (m_proxy)
            m_proxy->setNewConnectionsHeld(true);
    }
    ~SilentServer() { resume(); }
    bool ok() const { return m_ok; }
    void resume()
    {
        for (qint64 h : std::as_const(m_held)) {
            if (m_proxy)
                m_proxy->holdConnectionAt(int(h), false);
            else
                ::kill(pid_t(h), SIGCONT);
        }
        m_held.clear();
        if (m_proxy)
            m_proxy->setNewConnectionsHeld(false);
    }

private:
    DelayProxy* m_proxy;
    QList<qint64> m_held; // ports in the proxy, or server processes
    bool m_ok = false;
};

// Events handled until `done` answers true or a minute has passed; the
// seconds it took.
double secondsUntil(const std::function<bool()>& done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    return t.elapsed() / 1000.0;
}

// The challan register's year Detail, Cancel clicked 300 ms into it with
// the server silent (SilentServer: the whole server through the proxy, or
// the work's own processes alone); the processes are let go once the Detail has ended, or
// 20 s after Cancel should it not end before.
bool cancelYearDetail(DelayProxy* wholeServer, const QString& line, QList<WaitLine>* out)
{
    std::unique_ptr<QWidget> w(WindowRegistry::create(QStringLiteral("rptChlnRegDetail"), nullptr));
    if (!w)
        return false;
    w->show();
    QApplication::processEvents();
    w->findChild<QLineEdit*>(QStringLiteral("txtFDate"))->setText(FormatDate(ls().FinYearFrom));
    w->findChild<QLineEdit*>(QStringLiteral("txtTDate"))->setText(FormatDate(ls().FinYearTo));
    auto* cancel = w->findChild<QAbstractButton*>(QStringLiteral("cmdExit"));
    std::unique_ptr<SilentServer> silent;
    double clickMs = -1, cancelledAt = -1;
    LoopWatch watch;
    watch.onTick = [&](double ms) {
        if (cancelledAt >= 0 && ms - cancelledAt > kLetGoAfterMs && silent)
            silent->resume();
        if (clickMs >= 0 || ms < 300)
            return;
        silent = std::make_unique<SilentServer>(wholeServer);
        QElapsedTimer t;
        t.start();
        click(cancel);
        clickMs = t.nsecsElapsed() / 1e6;
        cancelledAt = ms;
    };
    watch.start();
    click(w->findChild<QWidget*>(QStringLiteral("cmdDetail")));
    watch.stop();
    if (!silent) {
        std::fprintf(stderr, "the Detail ended before Cancel\n");
        return false;
    }
    if (!silent->ok()) {
        std::fprintf(stderr, "the server's processes could not be stopped\n");
        return false;
    }
    out->append(
        {line, clickMs, watch.longestWaitMs(),
         QStringLiteral("the Detail ended %1 s after Cancel").arg((watch.ms() - cancelledAt) / 1000.0, 0, 'f', 1)});
    return true;
}

} // namespace

bool silentServerClose(QList<WaitLine>* out)
{
    if (!CnYear().dialect().isPg())
        return true;
    const ServerWaitFor wait(kServerWaitSeconds);
    if (!wait.ok())
        return false;
    ThroughProxy through;
    if (!through.ok()) {
        std::fprintf(stderr, "the station could not connect through the proxy\n");
        return false;
    }
    Ui::ScriptedUi ui;
    {
        RecordListRequest r;
        r.Qry = challan::challanList(CnYear().dialect(), challan::MasterJoin::server(), ls().YearCode);
        r.Cn = &CnYear();
        r.ReturnField = QStringLiteral("ID");
        frmView list;
        list.setRecordList(r);
        list.show();
        Grid* g = list.grid();
        secondsUntil([&] { return g->rows() > g->fixedRows() + 200; });
        if (!list.reading()) {
            std::fprintf(stderr, "the list was read before the server could be stopped\n");
            return false;
        }
        SilentServer silent(&through.proxy());
        if (!silent.ok())
            return false;
        LoopWatch watch;
        watch.start();
        click(list.findChild<QWidget*>(QStringLiteral("cmdExit")));
        watch.stop();
        out->append(
            {QStringLiteral("Record list (year): Exit, the server silent"), watch.ms(), watch.longestWaitMs(), {}});
        const double ended = secondsUntil([] { return GridFeed::readsRunning() == 0; });
        out->last().note =
            QStringLiteral("server wait %1 s; the read ended %2 s later").arg(kServerWaitSeconds).arg(ended, 0, 'f', 1);
    }
    if (!cancelYearDetail(&through.proxy(), QStringLiteral("Challan register (year): Detail, Cancel with the server silent"),
                          out)
        || !cancelYearDetail(nullptr, QStringLiteral("Challan register (year): Detail, Cancel, its process stopped"),
                             out))
        return false;
    if (!ui.messages().isEmpty())
        out->last().note += QStringLiteral("; said: ") + ui.messages().join(QStringLiteral(" / ")).left(200);
    return true;
}

bool silentServerSave(QList<WaitLine>* out)
{
    if (!CnYear().dialect().isPg())
        return true;
    const ServerWaitFor wait(kServerWaitSeconds);
    if (!wait.ok()) {
        std::fprintf(stderr, "the year cannot be opened again: %s\n", qPrintable(CnYear().errorText()));
        return false;
    }
    auto* challan = new frmChallanEntryTerminal;
    challan->CanAdd = challan->CanEdit = challan->CanDelete = true;
    challan->load();
    std::unique_ptr<QWidget> w(challan);
    w->show();
    QApplication::processEvents();
    Ui::ScriptedUi ui;
    // The newest challan, shown as the window opens, edited and saved again.
    click(w->findChild<QWidget*>(QStringLiteral("cmdEdit")));
    const qint64 pid = CnYear().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
    if (pid <= 0)
        return false;
    ::kill(pid_t(pid), SIGSTOP);
    std::thread silence([pid] {
        std::this_thread::sleep_for(std::chrono::seconds(kSilentSeconds));
        ::kill(pid_t(pid), SIGCONT);
    });
    LoopWatch watch;
    watch.start();
    click(w->findChild<QWidget*>(QStringLiteral("cmdSave")));
    watch.stop();
    out->append({QStringLiteral("Challan Save, its server process silent %1 s").arg(kSilentSeconds), watch.ms(),
                 watch.longestWaitMs(), QStringLiteral("server wait %1 s").arg(kServerWaitSeconds)});
    silence.join();
    const QStringList said = ui.messages();
    if (!said.isEmpty())
        out->last().note += QStringLiteral("; said: ") + said.join(QStringLiteral(" / ")).left(200);
    return true;
}

} // namespace bench
