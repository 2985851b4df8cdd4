#pragma once
// What the tests of a clerk's rights share: a menu entry's module and a
// user's rights row on it as the user window writes them, the windows the
// program shows over its main window, and the bill of the GST sales
// register's first row opened as a clerk opens it (Enter on the row).
#include "WindowDriver.h"
#include "billing/windows/frmSales.h"
#include "platform/Connection.h"
#include "platform/grid/Grid.h"
#include "reports/framework/ReportWindow.h"
#include "shell/mainwindow/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTest>

namespace rightsfix {

// The module of the menu entry (its array and index).
inline int moduleOf(Connection& cn, const char* menu, int index)
{
    return cn
        .scalar(QStringLiteral("SELECT ModuleId FROM tbModule WHERE Menu_Name = ? AND %1 = ?")
                    .arg(cn.dialect().ident(QStringLiteral("Index"))),
                {QString::fromLatin1(menu), index})
        .toInt();
}

inline int salesModule(Connection& cn) { return moduleOf(cn, "mnuAc", 0); }

// A user's rights row on a module, as the user window writes it.
inline bool grant(Connection& cn, int user, int module, bool add, bool edit, bool del)
{
    const Dialect& d = cn.dialect();
    return cn.exec(
        QStringLiteral("INSERT INTO tbUserRights (UserId, ModuleId, Run, %1, %2, %3) VALUES (?, ?, 1, ?, ?, ?)")
            .arg(d.ident(QStringLiteral("Add")), d.ident(QStringLiteral("Edit")), d.ident(QStringLiteral("Delete"))),
        {user, module, add ? 1 : 0, edit ? 1 : 0, del ? 1 : 0});
}

// The window of that name the program shows over its main window.
template <class W = QWidget> W* shown(frmMain& main, const QString& name)
{
    for (QWidget* w : main.findChildren<QWidget*>(name))
        if (w->isVisible())
            return qobject_cast<W*>(w);
    return nullptr;
}

// The GST sales register of April 2024 from the menu, then Enter on its
// first bill row: the bill's entry window once it has read its bill, or
// nullptr.
inline QPointer<frmSales> billFromRegister(frmMain& main)
{
    main.findChild<QAction*>(QStringLiteral("mnuAc_3"))->trigger();
    auto* reg = shown<reports::ReportWindow>(main, QStringLiteral("rptSalesTaxRegisterGST"));
    if (!reg || !qotest::WindowDriver(reg).set("txtFDate", QStringLiteral("01042024"))
        || !qotest::WindowDriver(reg).set("txtTDate", QStringLiteral("30042024"))
        || !qotest::WindowDriver(reg).press("cmdDetail"))
        return nullptr;
    Grid* g = reg->grid();
    if (g->rows() <= g->fixedRows() || !qotest::WindowDriver::clickCell(g, g->fixedRows(), 1))
        return nullptr;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    if (!qotest::WindowDriver::worksEnded()) // the opening's reads, as the clerk waits for them
        return nullptr;
    return shown<frmSales>(main, QStringLiteral("frmSales"));
}

} // namespace rightsfix
