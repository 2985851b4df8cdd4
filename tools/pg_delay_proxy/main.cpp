// Listens on a local port and forwards to a PostgreSQL server (or any TCP
// server), holding every exchange a client begins for the given delay: a
// client on this machine then meets the round trips of a slower network.
// Every few seconds of traffic it prints the exchanges counted so far.
// SIGUSR1 makes it a server that hangs (nothing passed on, either way, the
// connections left open; with --hang-after-start-up each connection's
// start-up still passes, and nothing after it), SIGUSR2 makes it answer
// again.
//
//   pg_delay_proxy --target-port 55999 [--target-host 127.0.0.1] [--port 56000] [--delay-ms 0.5]
//                  [--hang-after-start-up]
#include "DelayProxy.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <cstdio>

namespace {
std::atomic<int> g_hang{0}; // 1 hang, 2 answer again, 0 nothing asked
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.addHelpOption();
    p.addOption({QStringLiteral("target-host"), QStringLiteral("Server host."), QStringLiteral("HOST"),
                 QStringLiteral("127.0.0.1")});
    p.addOption({QStringLiteral("target-port"), QStringLiteral("Server port."), QStringLiteral("PORT"),
                 QStringLiteral("5432")});
    p.addOption({QStringLiteral("port"), QStringLiteral("Port to listen on (0: a free one)."), QStringLiteral("PORT"),
                 QStringLiteral("0")});
    p.addOption({QStringLiteral("delay-ms"), QStringLiteral("Delay per exchange, in milliseconds."),
                 QStringLiteral("MS"), QStringLiteral("0.5")});
    p.addOption({QStringLiteral("hang-after-start-up"),
                 QStringLiteral("Hanging, pass each connection's start-up (a station logs in, then meets silence).")});
    p.process(app);
    const bool afterStartUp = p.isSet(QStringLiteral("hang-after-start-up"));
    bench::DelayProxy proxy(p.value(QStringLiteral("target-host")), p.value(QStringLiteral("target-port")).toInt());
    proxy.setDelayMicroseconds(int(p.value(QStringLiteral("delay-ms")).toDouble() * 1000 + 0.5));
    if (!proxy.start(p.value(QStringLiteral("port")).toInt()))
        return 1;
    std::printf("listening on 127.0.0.1:%d\n", proxy.port());
    std::fflush(stdout);
    quint64 shown = 0;
    QTimer report;
    QObject::connect(&report, &QTimer::timeout, [&] {
        if (proxy.exchanges() == shown)
            return;
        shown = proxy.exchanges();
        std::printf("%llu exchanges\n", static_cast<unsigned long long>(shown));
        std::fflush(stdout);
    });
    report.start(5000);
    std::signal(SIGUSR1, [](int) { g_hang = 1; });
    std::signal(SIGUSR2, [](int) { g_hang = 2; });
    QTimer hang;
    QObject::connect(&hang, &QTimer::timeout, [&] {
        const int asked = g_hang.exchange(0);
        if (asked == 0)
            return;
        if (afterStartUp)
            proxy.setHangingAfterStartUp(asked == 1);
        else
            proxy.setHanging(asked == 1);
        std::printf(asked == 1 ? "hanging\n" : "answering\n");
        std::fflush(stdout);
    });
    hang.start(100);
    return app.exec();
}
