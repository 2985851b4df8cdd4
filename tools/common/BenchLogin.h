#pragma once
// A benchmark's login to a generated data folder, as the program's login
// makes it (main, year and local connections, the company's and year's
// values, the local copy of the masters), and the memory a step takes.
#include <QString>

namespace bench {

// Logs in to the data folder's newest year as the first user. False with
// the reason.
bool loginToFolder(const QString& home, QString* error);

// The peak of the process's resident memory over a step, beyond what it
// held when the step began (Linux; 0 elsewhere).
class MemoryPeak {
public:
    MemoryPeak(); // the step begins
    double megabytes() const;

private:
    double m_startKb = 0;
};

} // namespace bench
