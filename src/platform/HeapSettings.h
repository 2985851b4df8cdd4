#pragma once
// How the process's heap hands freed memory back to the system and sorts
// what is freed.

namespace HeapSettings {

// Called once at start:
// - The heap keeps up to 64 MB of freed memory at its top instead of handing
//   it back at once. A challan save frees and takes again a few hundred
//   kilobytes (the pages of an insert into a table of two dozen indexes):
//   the heap was cut back after every save and grown again on the next, each
//   time with the system clearing the pages and flushing the processor's
//   address caches, which took more than half of a save's time.
// - A small block freed is put back in its place at once, by the thread
//   that frees it. Otherwise small blocks are only set aside as they are
//   freed, and sorted all at once by the next larger allocation of the
//   thread that made them: a year's copy of a list taken on the window's
//   thread (a print, a preview, an export) and let go on another thread
//   left millions of blocks to the window's thread, which then held still
//   a third of a second on its next repaint sorting them.
void setUp();

} // namespace HeapSettings
