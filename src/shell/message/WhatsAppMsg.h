#pragma once
// Sending one WhatsApp message, with attachments, to one phone number by
// driving the messaging application or its web client. Everything the
// sending needs of the desktop (opening an address, window search, synthetic
// keys and mouse, the clipboard, shell drag-and-drop, waits) goes through a
// WhatsAppDesktop service that tests replace.
#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

class Form2;

namespace mWhatsAppMsg {

// One synthetic key event: key name ("ctrl", "shift", "f", "v", "Tab",
// "Return") and down or up.
struct KeyEvent {
    QString key;
    bool down = true;
    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// The desktop as the sending sees it.
class WhatsAppDesktop {
public:
    virtual ~WhatsAppDesktop() = default;
    // Opens an address through the shell; false when nothing takes it.
    virtual bool openAddress(const QString& address);
    // True when a top-level window with exactly this title exists.
    virtual bool windowExists(const QString& title);
    // Raises the window of this title and gives it the keyboard; false when
    // it cannot be found or reached.
    virtual bool bringToFront(const QString& title);
    // Key events in their order.
    virtual void sendKeys(const QList<KeyEvent>& events);
    // Keys written in the scripting shell's send-keys notation.
    virtual void shellSendKeys(const QString& keys, bool wait);
    virtual void leftButton(bool down);
    virtual void setCursorPos(const QPoint& p);
    virtual void hideCursor(bool hidden);
    // The foreground window's frame on the screen.
    virtual QRect foregroundWindowRect();
    // The window that has the focus, and bringing one back to the front.
    virtual QPointer<QWidget> activeWindow();
    virtual void activate(QWidget* w);
    virtual void putImageOnClipboard(const QImage& image);
    // Why files cannot be dropped into another program here; "" when
    // dragDropFiles can run.
    virtual QString cannotDropReason();
    // The shell drag-and-drop of files that follows the pressed left button;
    // true when the drop reported an effect.
    virtual bool dragDropFiles(const QStringList& paths);
    // Waits this long while window events run.
    virtual void wait(int milliseconds);
    // Starts the one-shot window timer that completes a drop.
    virtual void startDropTimer(int milliseconds);
};

// The service in use; set one for tests (nullptr: the default again).
WhatsAppDesktop& desktop();
void setDesktop(WhatsAppDesktop* d);

// ---- module state ---------------------------------------------------------
// The attachments: full paths keyed by their file name (compared without
// case), in the order added.
using AttachmentList = std::vector<std::pair<QString, QString>>; // name, path
const AttachmentList& Attachments();
void SetAttachments(const AttachmentList& list);
// Adds the path under its file name; false (nothing changes) when a file of
// that name is there already.
bool AddAttachment(const QString& path);
void RemoveAttachment(int position);

const QList<QImage>& Images();
void SetImages(const QList<QImage>& images);

void SetOverlay(Form2* overlay);
Form2* Overlay();

// Set by no code of the program; the message window sends when it is set.
bool AutoSend();
void SetAutoSend(bool on);

// ---- rules ----------------------------------------------------------------
// The number with every "+", " " and "-" removed.
QString CleanPhoneNumber(const QString& phone);
// "%" -> "%25", "&" -> "%26", CR -> "%0D", LF -> "%0A", then "#" -> "%23" and
// "+" -> "%2B" (so that the text after a "#" is not lost and a plus does not
// arrive as a blank).
QString EncodeMessage(const QString& text);
// The web client's host, from the settings (WhatsApp/WebAddress).
QString WebClientHost();
QString DesktopAddress(const QString& number, const QString& encodedText);
QString WebAddress(const QString& number, const QString& encodedText);
// Three quarters of the width and half the height of the window, rounded.
QPoint CursorPointIn(const QRect& window);
// The text of one character; a surrogate pair above U+FFFF; "" for a value
// that is no character.
QString ChrW32(qint64 codePoint);

// ---- sending --------------------------------------------------------------
enum SendError { NoError = 0, PhoneEmpty = 101, DesktopNotOpen = 102 };

struct SendResult {
    // Set only when there were attachments: true when the drop was taken.
    std::optional<bool> dropped;
    int error = NoError;
    QString errorText; // "Phone number is empty", "Can't open WhatsApp Desktop"
    // What the sending could not do, to be told (the attachments that could
    // not be dropped); "" when nothing.
    QString notice;
};

SendResult SendWhatsAppMessage(const QString& phone, const QString& message, int waitMs, bool useDesktop);
bool DragDropAttachments();
void DropTimerProc();
void MoveCursorToForegroundWindow();
void WaitMsDoEvents(int milliseconds);
void ShellSendKeys(const QString& keys, bool wait);

} // namespace mWhatsAppMsg
