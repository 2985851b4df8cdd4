#pragma once
// The sales bill windows driven as a person drives them (WindowDriver), the
// material list used through its own keys.
#include "Keys.h"
#include "WindowDriver.h"
#include "billing/windows/frmSales.h"
#include "core/LoginState.h"
#include "masters/lists/frmNHelp.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace salesdrive {

using qotest::WindowDriver;

// The window opened from the menu by a user with every right.
inline bool openSales(frmSales& w)
{
    w.CanAdd = w.CanEdit = w.CanDelete = true;
    return qotest::showActive(&w);
}

// The bill date typed over today's.
inline void typeBillDate(frmSales& w, const QString& date) { QVERIFY(WindowDriver(&w).set("txtDate", date)); }

// A dialog closed: the window manager gives the window under it the focus
// again.
inline void backUnder(QWidget* dialog)
{
    if (QWidget* under = dialog->parentWidget())
        QVERIFY(qotest::showActive(under->window()));
}

inline QStringList listed(const frmNHelp* help)
{
    QStringList out;
    for (int r = help->grid()->fixedRows(); r < help->grid()->rows(); ++r)
        out << help->grid()->textMatrix(r, 0);
    return out;
}

inline QString onRow(const frmNHelp* help) { return help->grid()->textMatrix(help->grid()->row(), 0); }

// What the material list held and the name its cursor was on when it came
// up and when it was left.
struct ListSeen {
    QString keyString;
    QStringList names;
    QString first, last;
};

// The next material list as a person uses it: it comes up over the window,
// the rest is typed into its search box, and Enter takes the current row
// (Escape leaves it).
inline void useList(Ui::ScriptedUi& ui, const QString& more, ListSeen* seen = nullptr, Qt::Key leaveBy = Qt::Key_Return)
{
    ui.onModal([more, seen, leaveBy](QWidget* d) {
        auto* help = qobject_cast<frmNHelp*>(d);
        if (!help || !qotest::showActive(help))
            return int(QDialog::Rejected);
        if (seen) {
            seen->keyString = help->KeyString;
            seen->names = listed(help);
            seen->first = onRow(help);
        }
        QTest::keyClicks(QApplication::focusWidget(), more);
        if (seen)
            seen->last = onRow(help);
        QTest::keyClick(QApplication::focusWidget(), leaveBy);
        backUnder(help);
        return help->result();
    });
}

// The material of a row chosen from the list: the cell clicked, its first
// letter typed, the rest typed into the list.
inline void chooseMaterial(Ui::ScriptedUi& ui, Grid* g, int row, const QString& name)
{
    useList(ui, name.mid(1));
    QVERIFY(WindowDriver::clickCell(g, row, frmSales::ColItem));
    QTest::keyClicks(QApplication::focusWidget(), name.left(1));
}

inline bool localMasters()
{
    Connection& l = CnLocal();
    return l.exec("INSERT INTO PartyMaster (Pname, Pcode) VALUES ('BHARAT BUILDERS', 11), ('ANAND INFRA', 12)")
        && l.exec("INSERT INTO ItemMaster (Iname, Icode, Unit) VALUES ('GRIT', 21, 'Ton'), ('METAL 40MM', 22, 'Ton')");
}

} // namespace salesdrive
