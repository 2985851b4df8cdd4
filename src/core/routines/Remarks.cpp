/*
 * Keeps and offers values typed before. SaveModuleRemark writes the ModuleRmks rows that
 * RemarkAutoComplete later searches, both selecting by window and field through remarkCondition.
 * AddToMasters is separate: it writes to Masters after asking the user, and only then changes the
 * combo box. All of them work on the CnYear connection.
 */
#include "Remarks.h"

#include "ComboAutoComplete.h"
#include "Scramble.h"
#include "core/LoginState.h"
#include "platform/Connection.h"
#include "platform/Ui.h"

#include <QComboBox>
#include <QLineEdit>

namespace {
// Window comes first and field second, so the values bound to a statement using this must begin in
// that order.
QString remarkCondition(const Dialect& d)
{
    return d.ciEquals(QStringLiteral("ModuleName")) + QStringLiteral(" AND ") + d.ciEquals(QStringLiteral("FieldName"));
}
} // namespace

bool SaveModuleRemark(const QString& window, const QString& field, const QString& value)
{
    if (value.isEmpty())
        return true;
    Connection& cn = CnYear();
    const Dialect& d = cn.dialect();
    bool ok = false;
    const QVariant found = cn.scalar(QStringLiteral("SELECT COUNT(*) FROM ModuleRmks WHERE %1 AND %2")
                                         .arg(remarkCondition(d), d.ciEquals(QStringLiteral("TRIM(Value)"))),
                                     {window, field, TrimSpaces(value)}, &ok);
    // A failed count must not pass for zero, or the insert below could repeat a remembered value.
    if (!ok)
        return false;
    if (found.toInt() > 0)
        return true;
    return cn.exec(QStringLiteral("INSERT INTO ModuleRmks (ModuleName, FieldName, Value) VALUES (?, ?, ?)"),
                   {window, field, value});
}

void RemarkAutoComplete(const QString& window, const QString& field, int& key, QLineEdit* box)
{
    if (!box || key < 31 || key > 127 || box->text().isEmpty())
        return;
    Connection& cn = CnYear();
    bool ok = false;
    QSqlQuery q = cn.query(QStringLiteral("SELECT Value FROM ModuleRmks WHERE %1 ORDER BY ModuleName, FieldName")
                               .arg(remarkCondition(cn.dialect())),
                           {window, field}, &ok);
    if (!ok)
        return;
    // The typed character is not in the box yet, so it is added here for the comparison.
    const QString typed = (box->text() + QChar(char16_t(key))).toUpper();
    while (q.next()) {
        const QString value = q.value(0).toString();
        if (value.left(typed.size()).toUpper() != typed)
            continue;
        // Read before setText, which moves the caret to the end. With "Go" in the box, the caret
        // at 2 and "o" typed, "Goods" is shown with 2 characters selected from position 3, so the
        // next key replaces "ds".
        const int p = box->cursorPosition();
        box->setText(value);
        box->setSelection(p + 1, int(value.size()) - (p + 1));
        key = 0;
        return;
    }
}

bool AddToMasters(QComboBox* combo, const QString& a, const QString& b)
{
    if (!combo)
        return false;
    const QString text = TrimSpaces(combo->currentText());
    if (text.isEmpty())
        return false;
    // MatchFixedString ignores case, so "cash" finds a listed "Cash" and no second entry is
    // offered.
    const int listed = combo->findText(text, Qt::MatchFixedString);
    if (listed >= 0) {
        if (combo->currentIndex() != listed)
            combo->setCurrentIndex(listed);
        return false;
    }
    if (Ui::MsgBox(QStringLiteral("Do you want to add this value in default Master??"), Ui::Icon::Question,
                   Ui::Buttons::YesNo)
        != Ui::Answer::Yes)
        return false;
    // Column names cannot be bound, so they are put into the text; a, b and text must follow the
    // order of kMastersColumns.
    const QString sql = QStringLiteral("INSERT INTO Masters (%1, %2, %3) VALUES (?, ?, ?)")
                            .arg(QLatin1String(kMastersColumns[0]), QLatin1String(kMastersColumns[1]),
                                 QLatin1String(kMastersColumns[2]));
    // The row is written before the list is touched, so a refused insert leaves the combo box as
    // it was.
    if (!CnYear().exec(sql, {a, b, text}))
        return false;
    combo->addItem(text);
    combo->setEditText(text);
    int key = 0;
    ComboAutoComplete(combo, key, true);
    return true;
}
