#pragma once
// Message boxes, input boxes, modal windows and file dialogs go through here,
// so a test can answer them without blocking and see what was shown.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace Ui {

enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

// The program's title, borne by a message box that names no title of its own.
QString programTitle();

// The button Enter presses on a box: the one the question names when the box
// has it, else the first (Ok, Yes, Retry or Abort).
Answer defaultAnswer(Buttons buttons, std::optional<Answer> named = std::nullopt);

// A message box. defaultButton names the button Enter presses when it is not
// the first: the delete questions preselect No.
Answer MsgBox(const QString& text, Icon icon = Icon::None, Buttons buttons = Buttons::Ok,
              const QString& title = QString(), std::optional<Answer> defaultButton = std::nullopt);

// A question kept as data, for the windows that share one or describe theirs
// in a table.
struct Question {
    QString text;
    Icon icon = Icon::Question;
    Buttons buttons = Buttons::YesNo;
    QString title;
    std::optional<Answer> defaultButton; // none: the first button
};
Answer Ask(const Question& q);

struct InputResult {
    QString text;
    bool accepted = false;
};
// Cancel gives an empty text and accepted false, so a caller that reads
// only the text takes a cancel for nothing typed.
InputResult InputBox(const QString& prompt, const QString& title = QString(),
                     const QString& defaultText = QString());

// Shows a window modally and returns its result (QDialog::Accepted/Rejected,
// or 0 for a plain widget once it closes).
int showModal(QWidget* w);

// The width a window needs for its whole title in the title bar (pixels).
int titleRoom(const QWidget& window);

QString getOpenFileName(QWidget* parent, const QString& caption, const QString& dir = QString(),
                        const QString& filter = QString());
QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir = QString(),
                        const QString& filter = QString());
QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir = QString());

// What a message box showed.
struct Shown {
    enum Kind { Message, Input, Modal, FileOpen, FileSave, Directory } kind = Message;
    QString text;  // message text, input prompt, window objectName or dialog caption
    QString title;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    Answer defaultButton = Answer::Ok; // the button Enter presses
};

// Installed by tests: answers every dialog in turn and records what was shown.
// A message with no queued answer gets its default button, as Enter would; an
// input with none is cancelled; a modal window with no handler is rejected; a
// file dialog with none is cancelled.
class ScriptedUi {
public:
    ScriptedUi();
    ~ScriptedUi();
    ScriptedUi(const ScriptedUi&) = delete;
    ScriptedUi& operator=(const ScriptedUi&) = delete;

    void answer(Answer a) { m_answers.push_back(a); }
    // The next message box in turn is recorded and then shown for real, to be
    // answered with the keyboard.
    void showRealBox() { m_answers.push_back(std::nullopt); }
    void input(const QString& text, bool accepted = true) { m_inputs.push_back({text, accepted}); }
    void file(const QString& path) { m_files.push_back(path); }
    // Called with the window instead of running it modally; returns its result.
    void onModal(std::function<int(QWidget*)> handler) { m_modals.push_back(std::move(handler)); }
    // Called with each message box as it is shown, before it is answered
    // (what another station does while the user reads the question).
    void onMessage(std::function<void(const Shown&)> handler) { m_onMessage = std::move(handler); }

    const std::vector<Shown>& shown() const { return m_shown; }
    QStringList messages() const; // texts of message boxes, in order
    const Shown* last() const { return m_shown.empty() ? nullptr : &m_shown.back(); }
    void clear() { m_shown.clear(); }

    // internal: used by the service
    // No answer: show the real box.
    std::optional<Answer> takeAnswer(const Shown& s);
    InputResult takeInput(const Shown& s);
    int takeModal(QWidget* w);
    QString takeFile(const Shown& s);

private:
    std::deque<std::optional<Answer>> m_answers;
    std::deque<InputResult> m_inputs;
    std::deque<QString> m_files;
    std::deque<std::function<int(QWidget*)>> m_modals;
    std::function<void(const Shown&)> m_onMessage;
    std::vector<Shown> m_shown;
    ScriptedUi* m_previous = nullptr;
    int m_unanswered = 0;
};

} // namespace Ui
