#pragma once
// The memory a benchmark's step holds while what it built still stands.

namespace bench {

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
