#pragma once
// A loaded machine for a benchmark: the program and its database server held
// to two processors, which busy processes keep busy as well (each spinning
// on them), as on a machine where the station's program, the server and
// other work share what little there is. The server is held there when it
// runs on this machine and may be moved (its processes and the ones it
// starts later); everything is let go again at the end.
#include <QList>
#include <QPair>
#include <QString>

#include <sched.h>
#include <sys/types.h>

class Connection;

namespace bench {

class BusyCores {
public:
    // `busy` spinning processes beside the program on its two processors.
    explicit BusyCores(int busy);
    ~BusyCores();
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;
    bool ok() const { return m_ok; }
    // The two processors (as "2,3").
    QString cores() const;
    // Holds the server of that connection (PostgreSQL, on this machine) to
    // the two processors: false when it cannot be moved.
    bool holdServer(Connection& cn);

private:
    bool m_ok = false;
    cpu_set_t m_two;
    cpu_set_t m_before; // the program's processors before
    QList<int> m_chosen;
    QList<pid_t> m_spinners;
    QList<QPair<pid_t, cpu_set_t>> m_moved; // server processes and their processors before
};

} // namespace bench
