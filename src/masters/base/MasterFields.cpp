#include "MasterFields.h"

#include "core/entry/ClsEntry.h"
#include "core/entry/EntryControls.h"
#include "core/routines/ComboAutoComplete.h"
#include "core/routines/DocNumbers.h"
#include "platform/DirectionMarks.h"
#include "platform/Ui.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

namespace masters {
namespace {

// What is typed or pasted into a box: every letter a capital, and in a box
// of a number or code no invisible mark.
class TypedTextValidator : public QValidator {
public:
    TypedTextValidator(QObject* parent, bool capitals, bool code)
        : QValidator(parent), m_capitals(capitals), m_code(code)
    {
    }
    void setCode() { m_code = true; }
    State validate(QString& input, int& pos) const override
    {
        if (m_code) {
            const QString before = WithoutInvisibleMarks(input.left(pos));
            input = before + WithoutInvisibleMarks(input.mid(pos));
            pos = int(before.size());
        }
        if (m_capitals)
            input = input.toUpper();
        return Acceptable;
    }

private:
    bool m_capitals;
    bool m_code;
};

bool isEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

class EnterMovesOn : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* obj, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || !isEnter(static_cast<QKeyEvent*>(e)))
            return false;
        if (auto* w = qobject_cast<QWidget*>(obj)) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(w, &tab);
        }
        return true;
    }
};

class OnLineAddKey : public QObject {
public:
    OnLineAddKey(QComboBox* combo, QString master) : QObject(combo), m_combo(combo), m_master(std::move(master)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_F3)
            return false;
        if (!entry::isLocked(m_combo) && m_combo->isEnabled())
            ClsEntry().OnLineAdd(m_master, m_combo);
        return true;
    }

private:
    QComboBox* m_combo;
    QString m_master;
};

class LeaveFilter : public QObject {
public:
    LeaveFilter(QObject* parent, std::function<void()> action) : QObject(parent), m_action(std::move(action)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusOut)
            m_action();
        return false;
    }

private:
    std::function<void()> m_action;
};

} // namespace

QLineEdit* textBox(QWidget* parent, const char* name, int maxLength, bool capitals)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    if (capitals)
        e->setValidator(new TypedTextValidator(e, true, false));
    enterMovesOn(e);
    return e;
}

QLineEdit* codeBox(QWidget* parent, const char* name, int maxLength, bool capitals)
{
    QLineEdit* e = textBox(parent, name, maxLength, capitals);
    keepsNoInvisibleMarks(e);
    return e;
}

bool refusedTooBig(QLineEdit* box, const QString& caption, bool focusBack)
{
    if (!SerialTooBig(box->text()))
        return false;
    Ui::MsgBox(SerialTooBigMessage(caption), Ui::Icon::Critical, Ui::Buttons::Ok, QStringLiteral("Invalid ") + caption);
    if (focusBack)
        box->setFocus();
    return true;
}

void keepsNoInvisibleMarks(QLineEdit* box)
{
    if (!box)
        return;
    if (auto* v = dynamic_cast<TypedTextValidator*>(const_cast<QValidator*>(box->validator())))
        v->setCode();
    else
        box->setValidator(new TypedTextValidator(box, false, true));
}

QLineEdit* numberBox(QWidget* parent, const char* name, int maxLength, Entry entry)
{
    QLineEdit* e = textBox(parent, name, maxLength);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (entry != Entry::Any)
        ClsEntry::installValidText(e, entry == Entry::Whole ? 1 : 2);
    return e;
}

QComboBox* comboBox(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    installComboAutoComplete(c); // Enter moves on too
    return c;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    enterMovesOn(c);
    return c;
}

void enterMovesOn(QWidget* box)
{
    if (box)
        box->installEventFilter(new EnterMovesOn(box));
}

void onLineAddKey(QComboBox* combo, const QString& masterWindow)
{
    if (combo)
        combo->installEventFilter(new OnLineAddKey(combo, masterWindow));
}

void onLeave(QWidget* w, std::function<void()> action)
{
    if (w)
        w->installEventFilter(new LeaveFilter(w, std::move(action)));
}

void showInCombo(QComboBox* combo, const QString& text)
{
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
    int key = 0;
    ComboAutoComplete(combo, key, true);
}

} // namespace masters
