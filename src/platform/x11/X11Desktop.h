#pragma once
// Other programs' windows, synthetic keys and mouse buttons, and the keyboard's
// lock lights, on an X11 display. Everything here answers "not available"
// (false, nothing) when the program does not run on X11 (Wayland, offscreen):
// the toolkit alone cannot reach other programs or the keyboard's state.
#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>

namespace X11Desktop {

// True when the program runs on an X11 display that this layer can drive.
bool available();

// The Caps Lock and Num Lock lights; nothing when the platform tells nothing.
struct LockKeys {
    bool caps = false;
    bool num = false;
};
std::optional<LockKeys> lockKeys();

using WindowId = unsigned long;

// The first visible window whose title is exactly `title`.
std::optional<WindowId> findWindow(const QString& title);
// Raises the window and gives it the keyboard (through the window manager
// when there is one).
bool bringToFront(WindowId window);
// The window that has the keyboard.
std::optional<WindowId> focusedWindow();
// The window's frame on the screen.
QRect windowRect(WindowId window);

// Keys go to the window that has the keyboard. Key names are the X key
// names, with "ctrl", "shift" and "alt" for the left modifier keys.
bool key(const QString& name, bool down);
bool typeText(const QString& text);
bool movePointer(const QPoint& screenPos);
// Mouse buttons (1 left, 2 middle, 3 right) at the pointer.
bool mouseButton(int button, bool down);

} // namespace X11Desktop
