/*
 * Checks what was typed or chosen in a window's fields, and offers small helpers for cleaning
 * text, finding a row in a list and pausing. The field checks read a widget through ControlText,
 * show a message box when the entry fails and then put the focus back on that field. Their results
 * run opposite ways: IsBlankField returns true for a failed entry, IsValidDate returns false. The
 * year check depends on the financial year held in the shared login state.
 */
#include "Validation.h"

#include "Dates.h"
#include "core/LoginState.h"
#include "platform/Ui.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>

// Tries one widget class after another. A null pointer fails each cast and so gives an empty text,
// as does a widget of another kind.
QString ControlText(const QWidget* control)
{
    if (auto* e = qobject_cast<const QLineEdit*>(control))
        return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(control))
        return c->currentText();
    if (auto* t = qobject_cast<const QTextEdit*>(control))
        return t->toPlainText();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(control))
        return p->toPlainText();
    if (auto* l = qobject_cast<const QLabel*>(control))
        return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(control))
        return b->text();
    return {};
}

void ShowErrorMessage(const QString& message)
{
    Ui::MsgBox(message, Ui::Icon::Exclamation, Ui::Buttons::Ok, QStringLiteral("Error"));
}

bool ShowsListEntry(const QComboBox* c)
{
    const int i = c->currentIndex();
    if (i < 0)
        return false;
    // In an editable box the typed text can differ from the entry the index still points at, so
    // the two must match exactly, letter case included.
    return !c->isEditable() || c->currentText() == c->itemText(i);
}

QString BlankTextMessage(const QString& caption) { return caption + QStringLiteral(" can't be blank"); }

QString NotChosenMessage(const QString& caption) { return QStringLiteral("Select valid ") + caption; }

QString InvalidFieldTitle(const QString& caption) { return QStringLiteral("Invalid ") + caption; }

bool IsBlankField(QWidget* control, const QString& caption)
{
    if (!control)
        return false;
    // The first three letters of the object name decide the check, in either case: "txt" must hold
    // more than blanks, "cmb" must show a list entry. A control with another prefix passes as not
    // blank, so renaming a widget can switch its check off.
    const QString kind = control->objectName().left(3).toLower();
    QString message;
    if (kind == QLatin1String("txt") && ControlText(control).trimmed().isEmpty())
        message = BlankTextMessage(caption);
    else if (kind == QLatin1String("cmb")) {
        auto* c = qobject_cast<QComboBox*>(control);
        if (!c || !ShowsListEntry(c))
            message = NotChosenMessage(caption);
    }
    if (message.isEmpty())
        return false;
    Ui::MsgBox(message, Ui::Icon::Information, Ui::Buttons::Ok, InvalidFieldTitle(caption));
    control->setFocus();
    return true;
}

bool IsValidDate(QWidget* control, bool checkYear)
{
    if (!control)
        return false;
    const QDate d = ParseDate(ControlText(control));
    if (!d.isValid()) {
        ShowErrorMessage(QStringLiteral("Enter Valid Date"));
        control->setFocus();
        return false;
    }
    if (!checkYear)
        return true;
    const LoginState& s = ls();
    // Both ends count as inside: the first and the last day of the year are accepted.
    if (d >= s.FinYearFrom && d <= s.FinYearTo)
        return true;
    Ui::MsgBox(OutOfYearMessage(s.FinYearFrom, s.FinYearTo), Ui::Icon::Exclamation, Ui::Buttons::Ok,
               QStringLiteral("Invalid Date"));
    control->setFocus();
    return false;
}

QString OutOfYearMessage(const QDate& from, const QDate& to)
{
    return QStringLiteral("Date should between current financial year.\r\ni.e.) date shoule between ")
           + FormatDate(from) + QStringLiteral(" and ") + FormatDate(to);
}

QString ReplaceSpecialChars(const QString& text)
{
    static const QString special = QStringLiteral("~`!@#$%^&*()_-+=<,>.?/:;'{}[]");
    // The special characters are all ASCII, so the code test spares other letters the search
    // through the list.
    const auto isSpecial = [](QChar c) { return c.unicode() < 0x80 && special.contains(c); };
    // A text without any (most GST numbers, each row of a register) is
    // handed back as it is, not copied.
    const qsizetype first = std::find_if(text.cbegin(), text.cend(), isSpecial) - text.cbegin();
    if (first == text.size())
        return text;
    QString out = text;
    // Each character is replaced by one space, so the length and the positions stay: "A-1/B"
    // becomes "A 1 B".
    for (qsizetype i = first; i < out.size(); ++i)
        if (isSpecial(out.at(i)))
            out[i] = QLatin1Char(' ');
    return out;
}

QString StripSpaces(const QString& text)
{
    QString out = text;
    out.remove(QLatin1Char(' '));
    return out;
}

QString StripSpaces(const QWidget* control) { return StripSpaces(ControlText(control)); }

bool ListViewFind(QAbstractItemView* view, const QString& typed, int column)
{
    if (!view || !view->model())
        return false;
    const QAbstractItemModel* m = view->model();
    const int rows = m->rowCount(view->rootIndex());
    if (typed.isEmpty()) {
        if (rows > 0) {
            const QModelIndex first = m->index(0, 0, view->rootIndex());
            // An empty search text unselects the first row and scrolls back to the top, but still
            // reports nothing found.
            if (view->selectionModel())
                view->selectionModel()->select(first, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
            view->scrollTo(first);
        }
        return false;
    }
    if (column < 0 || column >= m->columnCount(view->rootIndex()))
        return false;
    const QString wanted = typed.toUpper();
    for (int r = 0; r < rows; ++r) {
        const QModelIndex cell = m->index(r, column, view->rootIndex());
        // A match is a prefix in either case: "ra" finds "Ram". The cell is cut to the typed
        // length before upper-casing, because upper-casing can lengthen a text ("ß" becomes "SS").
        if (m->data(cell).toString().left(typed.size()).toUpper() != wanted)
            continue;
        // The search may run on another column, but the first cell of the row is made current and
        // the whole row selected.
        const QModelIndex item = m->index(r, 0, view->rootIndex());
        if (view->selectionModel())
            view->selectionModel()->setCurrentIndex(
                item, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        view->scrollTo(item);
        return true;
    }
    return false;
}

// Waits in a nested event loop, so the windows keep painting and reacting meanwhile. Other
// handlers can run before this returns, and a caller must not assume that its state is unchanged.
void WaitMs(double milliseconds)
{
    if (milliseconds <= 0) {
        QCoreApplication::processEvents();
        return;
    }
    QEventLoop loop;
    // The cap keeps the value within an int, whose largest value is 2147483647. Fractions are cut
    // off, so 0.5 becomes a timer of 0 ms.
    QTimer::singleShot(int(qMin(milliseconds, 2.0e9)), &loop, &QEventLoop::quit);
    loop.exec();
}
