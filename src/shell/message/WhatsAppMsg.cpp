/*
 * Keeps the attachments, images, overlay and desktop service in one static state, and sends a
 * message by opening an address that carries number and text and then driving the target program
 * with synthetic keys. SendWhatsAppMessage runs the steps in order and acts on the desktop through
 * desktop(), so a service set with setDesktop sees all those actions. An OverlayScope covers the
 * screen while the sending lasts. The waits let window events run, so other code, DropTimerProc
 * among it, can run between two steps.
 */
#include "WhatsAppMsg.h"

#include "Form2.h"
#include "platform/AppEnv.h"

#include <QFileInfo>
#include <cmath>

namespace mWhatsAppMsg {

namespace {
// The overlay is held weakly and reads as null once that window is destroyed. The desktop pointer
// is not owned: its object must live until setDesktop puts another in its place.
struct ModuleState {
    AttachmentList attachments;
    QList<QImage> images;
    QPointer<Form2> overlay;
    bool autoSend = false;
    WhatsAppDesktop* desktop = nullptr;
};

ModuleState& state()
{
    static ModuleState s;
    return s;
}

const char* const kDesktopTitle = "WhatsApp";
constexpr int kDesktopAppearMs = 10000;
constexpr int kPollMs = 250;
constexpr int kPasteWaitMs = 3000;
constexpr int kDropWaitMs = 3000;
constexpr int kDropTimerMs = 500;
constexpr int kAfterEnterMs = 2000;

QList<KeyEvent> chord(const QString& modifier, const QString& key)
{
    // modifier down, key down, modifier up, key up
    return {{modifier, true}, {key, true}, {modifier, false}, {key, false}};
}

// Ends the overlay and brings the cursor and the first window back, also
// when the sending stops early.
class OverlayScope {
public:
    explicit OverlayScope(QPointer<QWidget> active) : m_active(std::move(active))
    {
        desktop().hideCursor(true);
        if (Form2* o = Overlay())
            o->showCovering();
    }
    ~OverlayScope()
    {
        if (Form2* o = Overlay())
            o->hide();
        desktop().hideCursor(false);
        // The window may have been destroyed while the waits ran events; the QPointer is then null
        // and nothing is activated.
        if (m_active)
            desktop().activate(m_active);
    }
    // Qt stacks override cursors, so the one hide in the constructor needs exactly one restore; a
    // copy would restore twice.
    OverlayScope(const OverlayScope&) = delete;
    OverlayScope& operator=(const OverlayScope&) = delete;

private:
    QPointer<QWidget> m_active;
};
} // namespace

WhatsAppDesktop& desktop()
{
    static WhatsAppDesktop fallback;
    return state().desktop ? *state().desktop : fallback;
}

void setDesktop(WhatsAppDesktop* d) { state().desktop = d; }

// ---- module state ---------------------------------------------------------

const AttachmentList& Attachments() { return state().attachments; }
void SetAttachments(const AttachmentList& list) { state().attachments = list; }

// Also refuses a path without a file name, such as "a/". With "a/Photo.jpg" in the list,
// "b/photo.JPG" is refused, as the folder does not count.
bool AddAttachment(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    if (name.isEmpty())
        return false;
    for (const auto& [key, p] : state().attachments)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return false;
    state().attachments.emplace_back(name, path);
    return true;
}

// A position outside the list is ignored; after a removal the later attachments move down by one.
void RemoveAttachment(int position)
{
    AttachmentList& a = state().attachments;
    if (position >= 0 && position < int(a.size()))
        a.erase(a.begin() + position);
}

const QList<QImage>& Images() { return state().images; }
void SetImages(const QList<QImage>& images) { state().images = images; }

void SetOverlay(Form2* overlay) { state().overlay = overlay; }
Form2* Overlay() { return state().overlay.data(); }

bool AutoSend() { return state().autoSend; }
void SetAutoSend(bool on) { state().autoSend = on; }

// ---- rules ----------------------------------------------------------------

QString CleanPhoneNumber(const QString& phone)
{
    // "+49 30-12" becomes "493012". Other characters, such as brackets, stay. A phone made only of
    // the removed ones becomes empty, which SendWhatsAppMessage answers with PhoneEmpty.
    QString out;
    out.reserve(phone.size());
    for (const QChar c : phone)
        if (c != QLatin1Char('+') && c != QLatin1Char(' ') && c != QLatin1Char('-'))
            out += c;
    return out;
}

QString EncodeMessage(const QString& text)
{
    QString t = text;
    // The percent sign has to go first: done later, it would encode the signs the other
    // replacements put in, and "&" would end as "%2526" instead of "%26".
    t.replace(QLatin1String("%"), QLatin1String("%25"));
    t.replace(QLatin1String("&"), QLatin1String("%26"));
    t.replace(QLatin1String("\r"), QLatin1String("%0D"));
    t.replace(QLatin1String("\n"), QLatin1String("%0A"));
    t.replace(QLatin1String("#"), QLatin1String("%23"));
    t.replace(QLatin1String("+"), QLatin1String("%2B"));
    return t;
}

QString WebClientHost()
{
    QString host = AppEnv::registry()
                       ->value(QStringLiteral("WhatsApp/WebAddress"), QStringLiteral("https://web.whatsapp.com"))
                       .toString()
                       .trimmed();
    // WebAddress adds "/send" itself, so trailing slashes would double the separator.
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host;
}

// Both parts go in as they are, so the caller cleans and encodes them first; a raw "&" in the text
// would start a new parameter.
QString DesktopAddress(const QString& number, const QString& encodedText)
{
    return QStringLiteral("whatsapp://send?phone=") + number + QStringLiteral("&text=") + encodedText;
}

QString WebAddress(const QString& number, const QString& encodedText)
{
    return WebClientHost() + QStringLiteral("/send?phone=") + number + QStringLiteral("&text=") + encodedText
        + QStringLiteral("&app_absent=1&send=1");
}

QPoint CursorPointIn(const QRect& window)
{
    // rounded half to even
    const auto x = std::nearbyint(window.width() * 3.0 / 4.0);
    // A window of 1002 by 601 gives 751.5 and 300.5, rounded to 752 and 300, counted from its top
    // left corner.
    const auto y = std::nearbyint(window.height() / 2.0);
    return window.topLeft() + QPoint(int(x), int(y));
}

QString ChrW32(qint64 codePoint)
{
    // Surrogate values are refused because they are only halves of a character; 0x1F600 passes and
    // gives a string of two QChars.
    if (codePoint < 0 || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return {};
    const char32_t c = char32_t(codePoint);
    return QString::fromUcs4(&c, 1);
}

// ---- sending --------------------------------------------------------------

void WaitMsDoEvents(int milliseconds) { desktop().wait(milliseconds); }

void MoveCursorToForegroundWindow() { desktop().setCursorPos(CursorPointIn(desktop().foregroundWindowRect())); }

// The cursor moves first, so that the button is released over the window that is in front at that
// moment.
void DropTimerProc()
{
    MoveCursorToForegroundWindow();
    desktop().leftButton(false);
}

bool DragDropAttachments()
{
    QStringList paths;
    for (const auto& [name, path] : Attachments())
        paths << path;
    if (paths.isEmpty())
        return false;
    return desktop().dragDropFiles(paths);
}

void ShellSendKeys(const QString& keys, bool wait) { desktop().shellSendKeys(keys, wait); }

SendResult SendWhatsAppMessage(const QString& phone, const QString& message, int waitMs, bool useDesktop)
{
    SendResult r;
    WhatsAppDesktop& d = desktop();
    const QString number = CleanPhoneNumber(phone);
    if (number.isEmpty()) {
        r.error = PhoneEmpty;
        r.errorText = QStringLiteral("Phone number is empty");
        return r;
    }
    waitMs = std::max(waitMs, 0);
    // The active window is read before the overlay shows. From here on every return, early ones
    // included, runs the destructor that undoes the covering.
    OverlayScope overlay(d.activeWindow());

    // Files that cannot be dropped are not tried: the pressed button would
    // only click into the messaging window.
    const bool withAttachments = !Attachments().empty();
    if (withAttachments)
        r.notice = d.cannotDropReason();
    const bool dropping = withAttachments && r.notice.isEmpty();
    if (withAttachments && !dropping)
        r.dropped = false;
    // The button pressed here must be released on each way out: by the early return below or by
    // DropTimerProc.
    if (dropping)
        d.leftButton(true);

    const QString text = EncodeMessage(message);
    if (useDesktop) {
        const QString address = DesktopAddress(number, text);
        const QString title = QLatin1String(kDesktopTitle);
        if (!d.windowExists(title)) {
            d.openAddress(address);
            bool appeared = false;
            // At most 40 looks, 10000 / 250, each after its wait; the loop ends as soon as the
            // window is found.
            for (int waited = 0; waited < kDesktopAppearMs && !appeared; waited += kPollMs) {
                d.wait(kPollMs);
                appeared = d.windowExists(title);
            }
            if (!appeared) {
                if (dropping)
                    d.leftButton(false);
                r.error = DesktopNotOpen;
                r.errorText = QStringLiteral("Can't open WhatsApp Desktop");
                return r;
            }
            d.wait(waitMs);
        }
        // Runs on both paths: an application that had to be started gets the address a second
        // time, after waitMs has passed.
        d.openAddress(address);
        // The keys go to the application's window, wherever the focus was.
        d.bringToFront(title);
        // These chords move the keyboard focus inside the application before the pasting and the
        // Return below.
        d.sendKeys(chord(QStringLiteral("ctrl"), QStringLiteral("f")));
        d.sendKeys(chord(QStringLiteral("shift"), QStringLiteral("Tab")));
        d.sendKeys(chord(QStringLiteral("shift"), QStringLiteral("Tab")));
    } else {
        d.openAddress(WebAddress(number, text));
        d.wait(waitMs);
    }

    for (const QImage& image : Images()) {
        d.putImageOnClipboard(image);
        d.sendKeys(chord(QStringLiteral("ctrl"), QStringLiteral("v")));
        // The next image replaces the clipboard, so the program gets time to take this one first.
        d.wait(kPasteWaitMs);
    }

    if (dropping) {
        // Armed before the drag begins, since the release of the button that completes the drop
        // comes from this timer.
        d.startDropTimer(kDropTimerMs);
        MoveCursorToForegroundWindow();
        r.dropped = DragDropAttachments();
        d.wait(kDropWaitMs);
    }

    d.sendKeys({{QStringLiteral("Return"), true}, {QStringLiteral("Return"), false}});
    d.wait(kAfterEnterMs);
    // NoError says that the steps were gone through, not that the message arrived: sendKeys
    // reports nothing back.
    return r;
}

} // namespace mWhatsAppMsg
