/*
 * Finds what the logged-in user may add, edit and delete in a window, and hands it to the window
 * as dynamic properties. A menu name and index lead to a module, and the module with company and
 * user leads to the rights row.
 */
#include "CompanyRights.h"

#include "Connection.h"
#include "LoginState.h"

#include <QObject>
#include <QSqlQuery>

UserRights CompanyUserRights(const QString& menuName, int menuIndex)
{
    const LoginState& s = ls();
    // User 1 has full rights without any table being read.
    if (s.LoginUserId == 1)
        return {true, true, true};
    UserRights r;
    Connection& c = CnMain();
    if (!c.ensureOpen())
        return r;
    const Dialect& d = c.dialect();
    // Index, like Add, Edit and Delete below, is an SQL keyword and must be quoted through
    // ident().
    QSqlQuery m = c.query(QStringLiteral("SELECT ModuleId, AED FROM tbModule WHERE %1 AND %2 = ? ORDER BY ModuleId")
                              .arg(d.ciEquals(QStringLiteral("Menu_Name")), d.ident(QStringLiteral("Index"))),
                          {menuName, menuIndex});
    // An unknown module, or one whose AED is 0, ends here before tbUserRights is read.
    if (!m.next() || m.value(1).toInt() == 0)
        return r;
    const int moduleId = m.value(0).toInt();
    QSqlQuery q = c.query(QStringLiteral("SELECT %1, %2, %3 FROM tbUserRights WHERE CoCode = ? AND UserId = ? AND ModuleId = ?")
                              .arg(d.ident(QStringLiteral("Add")), d.ident(QStringLiteral("Edit")),
                                   d.ident(QStringLiteral("Delete"))),
                          {s.CompanyCode, s.LoginUserId, moduleId});
    if (q.next())
        r = {q.value(0).toInt() != 0, q.value(1).toInt() != 0, q.value(2).toInt() != 0};
    return r;
}

void ApplyCompanyUserRights(const QString& menuName, int menuIndex, QObject* window)
{
    if (!window)
        return;
    const UserRights r = CompanyUserRights(menuName, menuIndex);
    window->setProperty("CanAdd", r.CanAdd);
    window->setProperty("CanEdit", r.CanEdit);
    window->setProperty("CanDelete", r.CanDelete);
}
