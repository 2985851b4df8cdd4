#pragma once
// The hourglass pointer while a piece of work runs; the normal pointer comes
// back when the guard goes out of scope. Without a GUI application (a tool or
// a test without windows) nothing happens.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    // Back to the normal pointer at once, whatever guards are still alive.
    static void restoreAll();

private:
    bool m_set = false;
};
