#pragma once
// A name server that never answers, for the test program alone: the
// program's resolver files (/etc/resolv.conf and /etc/hosts) are replaced
// by files of the test's own in a mount namespace of the program's own
// (the machine's files and every other program untouched), the name server
// they name a UDP socket of the test's that takes every question and
// answers none. The names the test lets the hosts file know are answered
// at once; any other is asked of the silent server, and its lookup waits
// for as long as the resolver waits (30 s).
//
// enter() runs before the program's first thread (a test class's static
// initMain(), which QTEST_MAIN calls before the application is made): the
// namespace is the calling thread's, and only threads made after it share
// it. It needs root (a namespace, port 53); available() says whether it
// was made, and why not.
#include <QString>

namespace qotest {

class SilentNameServer {
public:
    static void enter();
    static bool available();
    static QString whyNot();
    // The hosts file answers that name with 127.0.0.1, or no longer.
    static void know(const QString& name, bool known);
    // A question came to the silent server within that time (each one
    // counted once).
    static bool asked(int withinMs);
};

} // namespace qotest
