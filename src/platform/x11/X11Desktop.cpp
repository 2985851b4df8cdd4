// libxdo for windows, keys and the mouse (synthetic input through the XTEST
// extension, so every program takes it as typed), XKB for the lock lights.
// The X headers come last: their macros (None, Bool, KeyPress, ...) clash
// with names of the toolkit.
#include "X11Desktop.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QRegularExpression>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
extern "C" {
#include <xdo.h>
}

namespace X11Desktop {

namespace {
// One xdo handle on the program's own display connection, made on first use
// and kept for the run. nullptr off X11.
xdo_t* handle()
{
    static xdo_t* const x = []() -> xdo_t* {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return nullptr;
        Display* dpy = nullptr;
        if (auto* native = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            dpy = native->display();
        xdo_t* made = dpy ? xdo_new_with_opened_display(dpy, nullptr, 0) : xdo_new(nullptr);
        if (made)
            made->quiet = 1; // failures are answered as values, not printed
        return made;
    }();
    return x;
}

bool ok(int status) { return status == XDO_SUCCESS; }

// One call of synthetic input, done once the server has taken it.
template <typename Call>
bool send(Call call)
{
    xdo_t* x = handle();
    if (!x)
        return false;
    const int status = call(x);
    XSync(x->xdpy, False);
    return ok(status);
}

// The window's title: _NET_WM_NAME (UTF-8) when set, else WM_NAME.
QString titleOf(xdo_t* x, Window w)
{
    unsigned char* value = nullptr;
    long items = 0;
    Atom type = 0;
    int size = 0;
    QString title;
    if (ok(xdo_get_window_property(x, w, "_NET_WM_NAME", &value, &items, &type, &size)) && value && size == 8) {
        title = QString::fromUtf8(reinterpret_cast<const char*>(value), int(items));
    } else {
        if (value)
            XFree(value);
        value = nullptr;
        int len = 0;
        int nameType = 0;
        if (ok(xdo_get_window_name(x, w, &value, &len, &nameType)) && value)
            title = QString::fromLocal8Bit(reinterpret_cast<const char*>(value), len);
    }
    if (value)
        XFree(value);
    return title;
}

// True when a window manager runs that activates windows on request.
bool managerActivates(xdo_t* x)
{
    Display* dpy = x->xdpy;
    unsigned char* value = nullptr;
    long items = 0;
    Atom type = 0;
    int size = 0;
    bool found = false;
    const Atom wanted = XInternAtom(dpy, "_NET_ACTIVE_WINDOW", False);
    if (ok(xdo_get_window_property(x, DefaultRootWindow(dpy), "_NET_SUPPORTED", &value, &items, &type, &size))
        && value && size == 32) {
        const auto* atoms = reinterpret_cast<const Atom*>(value);
        for (long i = 0; i < items && !found; ++i)
            found = atoms[i] == wanted;
    }
    if (value)
        XFree(value);
    return found;
}

// Index of a named indicator light, -1 when the keyboard map has none.
int indicatorIndex(Display* dpy, const char* name)
{
    int index = -1;
    const Atom atom = XInternAtom(dpy, name, True);
    if (atom == 0 || !XkbGetNamedIndicator(dpy, atom, &index, nullptr, nullptr, nullptr))
        return -1;
    return index;
}
} // namespace

bool available() { return handle() != nullptr; }

std::optional<LockKeys> lockKeys()
{
    xdo_t* x = handle();
    if (!x)
        return std::nullopt;
    Display* dpy = x->xdpy;
    int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (!XkbQueryExtension(dpy, &opcode, &event, &error, &major, &minor))
        return std::nullopt;
    LockKeys keys;
    const int capsLight = indicatorIndex(dpy, "Caps Lock");
    const int numLight = indicatorIndex(dpy, "Num Lock");
    unsigned int lights = 0;
    if (capsLight >= 0 && numLight >= 0 && XkbGetIndicatorState(dpy, XkbUseCoreKbd, &lights) == Success) {
        keys.caps = lights & (1u << capsLight);
        keys.num = lights & (1u << numLight);
        return keys;
    }
    // A keyboard map without those lights: the locked modifiers tell the same.
    XkbStateRec state{};
    if (XkbGetState(dpy, XkbUseCoreKbd, &state) != Success)
        return std::nullopt;
    keys.caps = state.locked_mods & LockMask;
    const unsigned int numMask = XkbKeysymToModifiers(dpy, XK_Num_Lock);
    keys.num = numMask != 0 && (state.locked_mods & numMask);
    return keys;
}

std::optional<WindowId> findWindow(const QString& title)
{
    xdo_t* x = handle();
    if (!x || title.isEmpty())
        return std::nullopt;
    // The search takes a pattern and ignores case: the exact title is
    // compared after it.
    const QByteArray pattern = (QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$')).toUtf8();
    xdo_search_t search{};
    search.winname = pattern.constData();
    search.max_depth = -1;
    search.only_visible = 1;
    search.require = xdo_search_t::SEARCH_ALL;
    search.searchmask = SEARCH_NAME | SEARCH_ONLYVISIBLE;
    Window* found = nullptr;
    unsigned int count = 0;
    std::optional<WindowId> result;
    if (ok(xdo_search_windows(x, &search, &found, &count))) {
        for (unsigned int i = 0; i < count && !result; ++i)
            if (titleOf(x, found[i]) == title)
                result = found[i];
    }
    free(found);
    return result;
}

bool bringToFront(WindowId window)
{
    xdo_t* x = handle();
    if (!x)
        return false;
    // A window manager activates the window on request; without one the
    // window is raised and given the keyboard directly.
    if (!managerActivates(x) || !ok(xdo_activate_window(x, window))) {
        xdo_raise_window(x, window);
        if (!ok(xdo_focus_window(x, window)))
            return false;
    }
    XSync(x->xdpy, False);
    return true;
}

std::optional<WindowId> focusedWindow()
{
    xdo_t* x = handle();
    if (!x)
        return std::nullopt;
    Window w = 0;
    if (managerActivates(x) && ok(xdo_get_active_window(x, &w)) && w)
        return w;
    if (ok(xdo_get_focused_window_sane(x, &w)) && w)
        return w;
    return std::nullopt;
}

QRect windowRect(WindowId window)
{
    xdo_t* x = handle();
    if (!x)
        return {};
    int left = 0, top = 0;
    unsigned int width = 0, height = 0;
    Screen* screen = nullptr;
    if (!ok(xdo_get_window_location(x, window, &left, &top, &screen))
        || !ok(xdo_get_window_size(x, window, &width, &height)))
        return {};
    return QRect(left, top, int(width), int(height));
}

bool key(const QString& name, bool down)
{
    const QByteArray k = name.toUtf8();
    return send([&](xdo_t* x) {
        return down ? xdo_send_keysequence_window_down(x, CURRENTWINDOW, k.constData(), 0)
                    : xdo_send_keysequence_window_up(x, CURRENTWINDOW, k.constData(), 0);
    });
}

bool typeText(const QString& text)
{
    constexpr useconds_t kBetweenKeysUs = 12000;
    const QByteArray t = text.toUtf8();
    return send([&](xdo_t* x) { return xdo_enter_text_window(x, CURRENTWINDOW, t.constData(), kBetweenKeysUs); });
}

bool movePointer(const QPoint& screenPos)
{
    return send([&](xdo_t* x) { return xdo_move_mouse(x, screenPos.x(), screenPos.y(), DefaultScreen(x->xdpy)); });
}

bool mouseButton(int button, bool down)
{
    return send([&](xdo_t* x) {
        return down ? xdo_mouse_down(x, CURRENTWINDOW, button) : xdo_mouse_up(x, CURRENTWINDOW, button);
    });
}

} // namespace X11Desktop
