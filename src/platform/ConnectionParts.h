#pragma once
// What the source files of Connection share beside its class.
namespace platform {
// This thread is the window's: the program's main thread, with windows.
bool onWindowThread();
// How long a statement waits on its own for another writer's lock of the
// data file (ms).
inline constexpr int kBusyMs = 5000;
} // namespace platform
