/*
 * Puts messages, questions, input boxes, modal windows and file choosers before the user, or
 * before a script standing in for the user. Each entry point looks at g_script first: when it is
 * set, the call is recorded there and answered from the script's queues, else the Qt dialog runs.
 * Message boxes work from one table of buttons per set, which gives the buttons shown, the default
 * and the meaning of the result.
 */
#include "Ui.h"

#include "DirectionMarks.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QPointer>

namespace Ui {
namespace {
// The script in force, null when there is none. It is not owned here: a ScriptedUi sets it for its
// own lifetime.
ScriptedUi* g_script = nullptr;

QMessageBox::Icon toQt(Icon i)
{
    switch (i) {
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

struct ButtonMap {
    QMessageBox::StandardButton button;
    Answer answer;
};

// The buttons of a set, in their order on the box.
std::vector<ButtonMap> buttonsOf(Buttons b)
{
    switch (b) {
    case Buttons::Ok: return {{QMessageBox::Ok, Answer::Ok}};
    case Buttons::OkCancel: return {{QMessageBox::Ok, Answer::Ok}, {QMessageBox::Cancel, Answer::Cancel}};
    case Buttons::YesNo: return {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}};
    case Buttons::YesNoCancel:
        return {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}, {QMessageBox::Cancel, Answer::Cancel}};
    case Buttons::RetryCancel: return {{QMessageBox::Retry, Answer::Retry}, {QMessageBox::Cancel, Answer::Cancel}};
    case Buttons::AbortRetryIgnore:
        return {{QMessageBox::Abort, Answer::Abort}, {QMessageBox::Retry, Answer::Retry},
                {QMessageBox::Ignore, Answer::Ignore}};
    }
    // Reached only by a value outside the enumerators. It keeps the list from being empty, which
    // the calls of front() rely on.
    return {{QMessageBox::Ok, Answer::Ok}};
}

} // namespace

// The width in pixels a window needs to show its whole title: a title 200 wide in bold gives 360.
int titleRoom(const QWidget& window)
{
    // The title bar's own font is bold on most desktops; its buttons and
    // icon take about as much again as a few characters.
    QFont f = window.font();
    f.setBold(true);
    return QFontMetrics(f).horizontalAdvance(window.windowTitle()) + 160;
}

namespace {

Answer runBox(const Shown& s)
{
    QMessageBox box(toQt(s.icon), s.title, s.text, QMessageBox::NoButton, QApplication::activeWindow());
    // A box narrower than its title would show the title cut.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(titleRoom(box), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    const std::vector<ButtonMap> map = buttonsOf(s.buttons);
    for (const ButtonMap& m : map) {
        box.addButton(m.button);
        if (m.answer == s.defaultButton)
            box.setDefaultButton(m.button);
    }
    const int r = box.exec();
    // exec() gives the standard button pressed, which the same table turns back into an answer.
    for (const ButtonMap& m : map)
        if (r == m.button)
            return m.answer;
    // closed with Escape or the close box
    for (const ButtonMap& m : map)
        if (m.answer == Answer::Cancel || m.answer == Answer::No)
            return m.answer;
    // Sets with neither Cancel nor No end here: Ok alone gives Ok, and AbortRetryIgnore gives
    // Abort.
    return map.front().answer;
}
} // namespace

QString programTitle() { return QStringLiteral("Quarry Office"); }

// The answer named, if its button is in the set, else the first button's: YesNo with none named
// gives Yes. A named answer that is not in the set stops a build with assertions on and falls back
// to the first button in others.
Answer defaultAnswer(Buttons buttons, std::optional<Answer> named)
{
    const std::vector<ButtonMap> map = buttonsOf(buttons);
    if (named)
        for (const ButtonMap& m : map)
            if (m.answer == *named)
                return *named;
    Q_ASSERT_X(!named, "Ui::defaultAnswer", "the default button is not on the box");
    return map.front().answer;
}

Answer MsgBox(const QString& text, Icon icon, Buttons buttons, const QString& title,
              std::optional<Answer> defaultButton)
{
    // A message often quotes what a person typed or a file held: it shows it
    // in the order it was typed, whatever direction controls it carries.
    const Shown s{Shown::Message, WithoutDirectionControls(text),
                  title.isEmpty() ? programTitle() : WithoutDirectionControls(title), icon, buttons,
                  defaultAnswer(buttons, defaultButton)};
    // A script that returns no answer lets the real box run.
    if (g_script) {
        if (const std::optional<Answer> a = g_script->takeAnswer(s))
            return *a;
    }
    return runBox(s);
}

Answer Ask(const Question& q) { return MsgBox(q.text, q.icon, q.buttons, q.title, q.defaultButton); }

InputResult InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    Shown s{Shown::Input, WithoutDirectionControls(prompt),
            title.isEmpty() ? programTitle() : WithoutDirectionControls(title), Icon::None, Buttons::OkCancel,
            Answer::Ok};
    // The script is not shown defaultText, so an input it leaves unanswered comes back as not
    // accepted, not as the default.
    if (g_script)
        return g_script->takeInput(s);
    bool ok = false;
    const QString t = QInputDialog::getText(QApplication::activeWindow(), s.title, s.text,
                                            QLineEdit::Normal, defaultText, &ok);
    // The flag tells an empty text confirmed with OK from a cancelled box, as the text is empty in
    // both.
    return ok ? InputResult{t, true} : InputResult{QString(), false};
}

// Runs a window until it closes. A dialog gives its own result; a plain widget has none and gives
// 0, as a null pointer does.
int showModal(QWidget* w)
{
    if (!w)
        return 0;
    if (g_script)
        return g_script->takeModal(w);
    if (auto* d = qobject_cast<QDialog*>(w))
        return d->exec();
    QPointer<QWidget> guard(w);
    // The modality has to be set before show(), since Qt does not apply a change to a window
    // already visible. Deleting on close is turned off so that the widget outlives its closing and
    // stays the caller's; the guard ends the loop if it is deleted all the same.
    w->setWindowModality(Qt::ApplicationModal);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    QEventLoop loop;
    while (guard && guard->isVisible())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    return 0;
}

QString getOpenFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    // The script sees the kind and the caption only; the folder and the filter are neither
    // recorded nor applied to the path it returns.
    if (g_script)
        return g_script->takeFile({Shown::FileOpen, caption, caption});
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    if (g_script)
        return g_script->takeFile({Shown::FileSave, caption, caption});
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir)
{
    if (g_script)
        return g_script->takeFile({Shown::Directory, caption, caption});
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}

// Scripts nest: each remembers the one before it and puts it back when destroyed, so they must be
// destroyed in the reverse order of their making.
ScriptedUi::ScriptedUi() : m_previous(g_script) { g_script = this; }
ScriptedUi::~ScriptedUi() { g_script = m_previous; }

QStringList ScriptedUi::messages() const
{
    QStringList out;
    for (const Shown& s : m_shown)
        if (s.kind == Shown::Message)
            out << s.text;
    return out;
}

std::optional<Answer> ScriptedUi::takeAnswer(const Shown& s)
{
    // Recorded first, then handed to the callback, and only then is the queue read, so an answer
    // queued by the callback serves this very box. With nothing queued the default button is
    // taken.
    m_shown.push_back(s);
    if (m_onMessage)
        m_onMessage(s);
    if (m_answers.empty())
        return s.defaultButton;
    const std::optional<Answer> a = m_answers.front();
    m_answers.pop_front();
    return a;
}

InputResult ScriptedUi::takeInput(const Shown& s)
{
    m_shown.push_back(s);
    // Unanswered boxes are counted over the script's calls, not per prompt, and an answered one
    // does not set the count back. The 1001st ends the program.
    if (m_inputs.empty()) {
        // A loop that asks until it gets an answer would hang the test.
        if (++m_unanswered > 1000)
            qFatal("ScriptedUi: input box \"%s\" asked again and again with no answer queued", qPrintable(s.text));
        return {};
    }
    const InputResult r = m_inputs.front();
    m_inputs.pop_front();
    // A refused entry loses any text it carried, as a cancelled real box does.
    return r.accepted ? r : InputResult{};
}

int ScriptedUi::takeModal(QWidget* w)
{
    m_shown.push_back({Shown::Modal, w->objectName(), w->windowTitle()});
    if (m_modals.empty())
        return QDialog::Rejected;
    // The handler is taken off the queue before it runs, so that a modal window opened from inside
    // it gets the next handler and not the same one again.
    auto h = std::move(m_modals.front());
    m_modals.pop_front();
    return h(w);
}

QString ScriptedUi::takeFile(const Shown& s)
{
    m_shown.push_back(s);
    // An empty path is also what the Qt choosers return when cancelled, so an empty queue reads as
    // a cancel.
    if (m_files.empty())
        return {};
    const QString f = m_files.front();
    m_files.pop_front();
    return f;
}

} // namespace Ui
