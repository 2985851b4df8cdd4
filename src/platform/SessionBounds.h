#pragma once
// The bounds a station's PostgreSQL sessions ask of the server, so that a
// station that stops inside a save (a computer asleep, a cable pulled, a
// program frozen) holds the other stations for a bounded time only: the
// server ends a session left idle inside a transaction after a while (its
// locks, the challan numbering among them, go with it), probes a silent
// peer with keep-alives, gives up on a peer that takes none of what it
// sends within the same time (a station gone while the server writes it
// rows: keep-alives probe only a connection with nothing to send), and
// looks now and then whether the client of a statement still waiting (on a
// lock, say) has closed its connection. The client probes its server the
// same way.
//
// Settings in Registry.ini, beside Server/ConnectTimeout (seconds; 0 turns
// one off, or for the probes leaves the system's value):
//   Server/IdleInTransactionTimeout  a session idle inside a transaction (60)
//   Server/KeepAliveIdle             silence before the first probe (30)
//   Server/KeepAliveInterval         between probes (10)
//   Server/KeepAliveCount            probes unanswered before the peer is dead (3);
//                                    the three together bound the wait for a
//                                    peer to take what is sent (servers from
//                                    version 12 on; one at 0: the system's)
//   Server/ConnectionCheckInterval   the server's look at a waiting client (5;
//                                    servers from version 14 on)
#include <QString>
#include <QStringList>

namespace platform {

struct SessionBounds {
    int idleInTransactionSeconds = 60;
    int keepAliveIdleSeconds = 30;
    int keepAliveIntervalSeconds = 10;
    int keepAliveCount = 3;
    int connectionCheckSeconds = 5;

    // As Registry.ini sets them.
    static SessionBounds fromSettings();
    // The client library's connect options: the time-out of a connection
    // and the client's keep-alives.
    QString clientOptions(int connectTimeoutSeconds) const;
    // The server's settings for the session, as name and value pairs (each
    // value the setting's text in its own unit), for a server of that
    // version (its number, as 150004).
    QList<std::pair<QString, QString>> serverSettings(int serverVersion) const;
    // The bounds and the station's server wait as one text (sessions opened
    // with other settings differ in it).
    QString text(int connectTimeoutSeconds) const;
};

} // namespace platform
