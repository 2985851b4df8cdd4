#pragma once
// Registers every window of every subsystem with the core's window registry.
void RegisterAllWindows();
