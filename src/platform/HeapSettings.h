#pragma once
// How the process's heap hands freed memory back to the system.

namespace HeapSettings {

// The heap keeps up to 64 MB of freed memory at its top instead of handing
// it back at once. A challan save frees and takes again a few hundred
// kilobytes (the pages of an insert into a table of two dozen indexes): the
// heap was cut back after every save and grown again on the next, each time
// with the system clearing the pages and flushing the processor's address
// caches, which took more than half of a save's time. Called once at start.
void keepFreedMemory();

} // namespace HeapSettings
