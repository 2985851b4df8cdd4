// A challan saved while the station's own server process is silent (the
// server still takes connections): the process is stopped (SIGSTOP) just
// before Save and let go again (SIGCONT) 8 seconds later. The window's
// event loop waits at most the station's server wait (Server/ConnectTimeout,
// 2 seconds here): the wait window then shows and the loop goes on until
// the server answers and the save ends. PostgreSQL only.
#include "Cases.h"
#include "core/LoginState.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "weighbridge/challan/frmChallanEntryTerminal.h"

#include <QApplication>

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
} // namespace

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
