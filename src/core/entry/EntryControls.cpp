/*
 * Sorts the widgets of a window into kinds of control, and locks or unlocks them against editing.
 * The kind decides everything else: the walk through a window collects what has a kind, and
 * locking and its query switch on it. Text boxes are locked through their own read-only flag,
 * while combo boxes, list boxes and entry grids carry a dynamic property on the widget. For combo
 * and list boxes an event filter reads that property at each event, so unlocking only clears the
 * property and the filter stays installed.
 */
#include "EntryControls.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTreeView>

namespace entry {
namespace {

const char* const LockedProperty = "qoLocked";
const char* const TriggersProperty = "qoEditTriggers";

// Keys a locked box still takes: moving on, copying, selecting.
bool allowedWhileLocked(const QKeyEvent* k, bool hasText)
{
    // Tested before the switch, because Ctrl+C arrives as the key C and would be refused by the
    // default case.
    if (k->matches(QKeySequence::Copy) || k->matches(QKeySequence::SelectAll))
        return true;
    switch (k->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
        return true;
    // These move the cursor in an editable combo box, but in a list they would choose another
    // item, hence the test for text. Up and Down are refused in both.
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return hasText && !(k->modifiers() & Qt::AltModifier);
    default:
        return false;
    }
}

// Swallows what would change a locked combo or list box; a click still gives
// it the focus.
class BrowseLockFilter : public QObject {
public:
    // The owner is the locked control itself; the object an event arrives at may be its line edit
    // or viewport instead.
    BrowseLockFilter(QWidget* owner, QObject* parent) : QObject(parent), m_owner(owner) {}

protected:
    bool eventFilter(QObject* obj, QEvent* e) override
    {
        if (!m_owner->property(LockedProperty).toBool())
            return false;
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease: {
            // The text of an editable combo box may be selected with the mouse.
            auto* combo = qobject_cast<QComboBox*>(m_owner);
            if (combo && combo->isEditable() && obj == combo->lineEdit())
                return false;
            // The control never sees the swallowed press, so the focus is set here.
            if (e->type() == QEvent::MouseButtonPress)
                m_owner->setFocus(Qt::MouseFocusReason);
            return true;
        }
        case QEvent::Wheel:
            return true;
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride: {
            auto* combo = qobject_cast<QComboBox*>(m_owner);
            const bool hasText = combo && combo->isEditable();
            return !allowedWhileLocked(static_cast<QKeyEvent*>(e), hasText);
        }
        default:
            return false;
        }
    }

private:
    QWidget* m_owner;
};

void installLockFilter(QWidget* w)
{
    // Looked up by name, so that a control locked many times still has one filter. As a child of
    // the control it is deleted along with it.
    auto* f = w->findChild<QObject*>(QStringLiteral("qoBrowseLock"), Qt::FindDirectChildrenOnly);
    if (!f) {
        f = new BrowseLockFilter(w, w);
        f->setObjectName(QStringLiteral("qoBrowseLock"));
    }
    // Installed again so it runs before any filter added since (completion
    // filters must not change a locked box).
    QList<QObject*> targets{w};
    // Typing in an editable combo box goes to its line edit, and clicks on a list go to its
    // viewport. A filter on the outer widget alone would miss both.
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit())
        targets << combo->lineEdit();
    if (auto* view = qobject_cast<QAbstractItemView*>(w))
        targets << view->viewport();
    for (QObject* t : targets) {
        t->removeEventFilter(f);
        t->installEventFilter(f);
    }
}

bool isEntryGrid(const QWidget* w) { return w->property("entryGrid").toBool(); }

// Controls whose parts are not controls of the window.
bool isLeaf(const QWidget* w)
{
    // A calendar has no kind of its own, yet it is built from inner widgets that would otherwise
    // be listed as controls.
    return controlKind(w) != ControlKind::None || qobject_cast<const QCalendarWidget*>(w);
}

// Depth first, each control before what follows it in its parent. A frame holding a line edit and
// an editable combo box adds two entries: the frame itself has no kind, and the combo box's own
// line edit is not visited.
void collect(QWidget* parent, QList<QWidget*>& out)
{
    const QList<QWidget*> kids = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* w : kids) {
        if (controlKind(w) != ControlKind::None)
            out << w;
        if (!isLeaf(w))
            collect(w, out);
    }
}

} // namespace

ControlKind controlKind(const QWidget* w)
{
    if (!w)
        return ControlKind::None;
    if (w->inherits("XPButton") || qobject_cast<const QPushButton*>(w))
        return ControlKind::Button;
    if (qobject_cast<const QCheckBox*>(w))
        return ControlKind::CheckBox;
    if (qobject_cast<const QRadioButton*>(w))
        return ControlKind::OptionButton;
    // Must come before the text box test: QDateTimeEdit derives from QAbstractSpinBox and would be
    // taken for a text box there.
    if (w->inherits("MyDate") || qobject_cast<const QDateTimeEdit*>(w))
        return ControlKind::DateBox;
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
        qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
        return ControlKind::TextBox;
    if (qobject_cast<const QComboBox*>(w))
        return ControlKind::ComboBox;
    if (auto* view = qobject_cast<const QAbstractItemView*>(w)) {
        // The property wins over the widget class, so a tree or table view marked with it counts
        // as an entry grid.
        if (isEntryGrid(view))
            return ControlKind::EntryGrid;
        if (qobject_cast<const QTreeView*>(view))
            return ControlKind::ListView;
        if (qobject_cast<const QListView*>(view))
            return ControlKind::ListBox;
        return ControlKind::OtherGrid;
    }
    return ControlKind::None;
}

QList<QWidget*> windowControls(QWidget* frm)
{
    QList<QWidget*> out;
    if (frm)
        collect(frm, out);
    return out;
}

// Kinds without a case here, such as buttons, check boxes and date boxes, are left as they are,
// and so is a null widget, whose kind is None.
void setLocked(QWidget* w, bool locked)
{
    switch (controlKind(w)) {
    case ControlKind::TextBox:
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setReadOnly(locked);
        else if (auto* t = qobject_cast<QTextEdit*>(w))
            t->setReadOnly(locked);
        else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
            p->setReadOnly(locked);
        else if (auto* s = qobject_cast<QAbstractSpinBox*>(w))
            s->setReadOnly(locked);
        break;
    case ControlKind::ComboBox: {
        auto* c = static_cast<QComboBox*>(w);
        // Read-only stops typing but not a choice from the list, by wheel or by arrow keys; the
        // property and the filter cover those.
        if (c->lineEdit())
            c->lineEdit()->setReadOnly(locked);
        w->setProperty(LockedProperty, locked);
        if (locked)
            installLockFilter(w);
        break;
    }
    case ControlKind::ListBox:
        w->setProperty(LockedProperty, locked);
        if (locked)
            installLockFilter(w);
        break;
    case ControlKind::EntryGrid: {
        auto* v = static_cast<QAbstractItemView*>(w);
        if (locked) {
            // Saved only when nothing is stored yet: a second lock in a row would otherwise store
            // NoEditTriggers, and unlocking would then bring back a grid that cannot be edited.
            if (!v->property(TriggersProperty).isValid())
                v->setProperty(TriggersProperty, int(v->editTriggers()));
            v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        } else if (v->property(TriggersProperty).isValid()) {
            // A grid that was never locked has nothing stored and keeps its triggers.
            v->setEditTriggers(QAbstractItemView::EditTriggers(v->property(TriggersProperty).toInt()));
        }
        // No filter is installed for a grid, so moving about in it still works; the property is
        // what the lock query reads.
        w->setProperty(LockedProperty, locked);
        break;
    }
    default:
        break;
    }
}

// A text box made read-only by other means also counts as locked, since its flag is the only
// record.
bool isLocked(const QWidget* w)
{
    switch (controlKind(w)) {
    case ControlKind::TextBox:
        if (auto* e = qobject_cast<const QLineEdit*>(w))
            return e->isReadOnly();
        if (auto* t = qobject_cast<const QTextEdit*>(w))
            return t->isReadOnly();
        if (auto* p = qobject_cast<const QPlainTextEdit*>(w))
            return p->isReadOnly();
        if (auto* s = qobject_cast<const QAbstractSpinBox*>(w))
            return s->isReadOnly();
        return false;
    case ControlKind::ComboBox:
    case ControlKind::ListBox:
    case ControlKind::EntryGrid:
        // A control that was never locked lacks the property, which reads as false.
        return w->property(LockedProperty).toBool();
    default:
        return false;
    }
}

} // namespace entry
