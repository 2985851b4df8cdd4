#pragma once
// Registers every window of every subsystem with the core's window registry,
// and hands over the writers a lower subsystem asks of a later one.
void RegisterAllWindows();
