/*
 * Builds the entry boxes and gives them their keyboard behaviour through event filters and
 * completion helpers. codeBox and numberBox both start from textBox and add to it, so a change
 * there reaches them too. Each filter object is created with its box as parent, so Qt deletes it
 * together with the box.
 */
#include "MasterFields.h"

#include "core/entry/ClsEntry.h"
#include "core/entry/EntryControls.h"
#include "core/routines/ComboAutoComplete.h"
#include "platform/TypedText.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace masters {
namespace {

bool isEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

class EnterMovesOn : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* obj, QEvent* e) override
    {
        // Only a press of Enter is taken. Every other event, the Tab sent below included, gets
        // false and goes on to the box, so the filter does not catch its own Tab.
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
        // A locked or disabled combo opens nothing, yet its F3 is still swallowed by the true
        // below.
        if (!entry::isLocked(m_combo) && m_combo->isEnabled())
            ClsEntry().OnLineAdd(m_master, m_combo);
        return true;
    }

private:
    QComboBox* m_combo;
    QString m_master;
};

} // namespace

QLineEdit* textBox(QWidget* parent, const char* name, int maxLength, bool capitals)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    if (capitals)
        typesCapitals(e);
    enterMovesOn(e);
    return e;
}

QLineEdit* codeBox(QWidget* parent, const char* name, int maxLength, bool capitals)
{
    QLineEdit* e = textBox(parent, name, maxLength, capitals);
    keepsNoInvisibleMarks(e);
    return e;
}

QLineEdit* numberBox(QWidget* parent, const char* name, int maxLength, Entry entry)
{
    QLineEdit* e = textBox(parent, name, maxLength);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Any gets no entry check here, while Whole passes 1 and Decimal passes 2 to installValidText
    // as the kind of entry.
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

void showInCombo(QComboBox* combo, const QString& text)
{
    // The old selection is dropped first, because setting the index to -1 also empties the edit
    // text. The other way round, the stored text would be lost.
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
    int key = 0;
    ComboAutoComplete(combo, key, true);
}

} // namespace masters
