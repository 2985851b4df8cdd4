#pragma once
// A benchmark's login to a generated data folder, as the program's login
// makes it (main, year and local connections, the company's and year's
// values, the local copy of the masters), and the memory a step holds.
#include <QString>

namespace bench {

// Logs in to the data folder's newest year as the first user. False with
// the reason.
bool loginToFolder(const QString& home, QString* error);

// The heap memory a step holds now beyond what was held when it began
// (glibc's count of the bytes in use; 0 elsewhere): read while what the step
// built (a window, its lists) still stands.
class HeldMemory {
public:
    HeldMemory(); // the step begins
    double megabytes() const;

private:
    double m_start = 0;
};

} // namespace bench
