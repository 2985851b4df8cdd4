#include "Ui.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>

namespace Ui {
namespace {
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

Answer firstButton(Buttons b)
{
    switch (b) {
    case Buttons::Ok:
    case Buttons::OkCancel: return Answer::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoCancel: return Answer::Yes;
    case Buttons::RetryCancel: return Answer::Retry;
    case Buttons::AbortRetryIgnore: return Answer::Abort;
    }
    return Answer::Ok;
}
} // namespace

QString programTitle() { return QStringLiteral("Quarry Office"); }

Answer MsgBox(const QString& text, Icon icon, Buttons buttons, const QString& title)
{
    Shown s{Shown::Message, text, title.isEmpty() ? programTitle() : title, icon, buttons};
    if (g_script)
        return g_script->takeAnswer(s);

    QMessageBox box(toQt(icon), s.title, text, QMessageBox::NoButton, QApplication::activeWindow());
    struct Map { QMessageBox::StandardButton b; Answer a; };
    std::vector<Map> map;
    switch (buttons) {
    case Buttons::Ok: map = {{QMessageBox::Ok, Answer::Ok}}; break;
    case Buttons::OkCancel: map = {{QMessageBox::Ok, Answer::Ok}, {QMessageBox::Cancel, Answer::Cancel}}; break;
    case Buttons::YesNo: map = {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}}; break;
    case Buttons::YesNoCancel:
        map = {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}, {QMessageBox::Cancel, Answer::Cancel}};
        break;
    case Buttons::RetryCancel: map = {{QMessageBox::Retry, Answer::Retry}, {QMessageBox::Cancel, Answer::Cancel}}; break;
    case Buttons::AbortRetryIgnore:
        map = {{QMessageBox::Abort, Answer::Abort}, {QMessageBox::Retry, Answer::Retry}, {QMessageBox::Ignore, Answer::Ignore}};
        break;
    }
    QMessageBox::StandardButtons all;
    for (const Map& m : map)
        all |= m.b;
    box.setStandardButtons(all);
    box.setDefaultButton(map.front().b);
    const int r = box.exec();
    for (const Map& m : map)
        if (r == m.b)
            return m.a;
    // closed with Escape or the close box
    for (const Map& m : map)
        if (m.a == Answer::Cancel || m.a == Answer::No)
            return m.a;
    return map.front().a;
}

InputResult InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    Shown s{Shown::Input, prompt, title.isEmpty() ? programTitle() : title, Icon::None, Buttons::OkCancel};
    if (g_script)
        return g_script->takeInput(s);
    bool ok = false;
    const QString t = QInputDialog::getText(QApplication::activeWindow(), s.title, prompt,
                                            QLineEdit::Normal, defaultText, &ok);
    return ok ? InputResult{t, true} : InputResult{QString(), false};
}

int showModal(QWidget* w)
{
    if (!w)
        return 0;
    if (g_script)
        return g_script->takeModal(w);
    if (auto* d = qobject_cast<QDialog*>(w))
        return d->exec();
    QPointer<QWidget> guard(w);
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

Answer ScriptedUi::takeAnswer(const Shown& s)
{
    m_shown.push_back(s);
    if (m_onMessage)
        m_onMessage(s);
    if (m_answers.empty())
        return firstButton(s.buttons);
    const Answer a = m_answers.front();
    m_answers.pop_front();
    return a;
}

InputResult ScriptedUi::takeInput(const Shown& s)
{
    m_shown.push_back(s);
    if (m_inputs.empty()) {
        // A loop that asks until it gets an answer would hang the test.
        if (++m_unanswered > 1000)
            qFatal("ScriptedUi: input box \"%s\" asked again and again with no answer queued", qPrintable(s.text));
        return {};
    }
    const InputResult r = m_inputs.front();
    m_inputs.pop_front();
    return r.accepted ? r : InputResult{};
}

int ScriptedUi::takeModal(QWidget* w)
{
    m_shown.push_back({Shown::Modal, w->objectName(), w->windowTitle()});
    if (m_modals.empty())
        return QDialog::Rejected;
    auto h = std::move(m_modals.front());
    m_modals.pop_front();
    return h(w);
}

QString ScriptedUi::takeFile(const Shown& s)
{
    m_shown.push_back(s);
    if (m_files.empty())
        return {};
    const QString f = m_files.front();
    m_files.pop_front();
    return f;
}

} // namespace Ui
