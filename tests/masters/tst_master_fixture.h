#pragma once
// What the master window tests share: opening a master as the menu or
// another window would, and small reads of the year and local databases.
// Buttons are pressed through WindowDriver.
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "core/entry/EntryWindow.h"
#include "platform/Connection.h"
#include "platform/Ui.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace qotest {

// A master opened the way the menu opens it: rights set, then loaded.
template <class W>
std::unique_ptr<W> openMaster(int callFrom = 0, bool rights = true)
{
    auto w = std::make_unique<W>();
    w->CanAdd = w->CanEdit = w->CanDelete = rights;
    w->CallFrom = callFrom;
    w->load();
    qotest::WindowDriver::worksEnded(); // the opening's reads, as the clerk waits for them
    return w;
}

inline QVariant yearValue(const QString& sql, const QVariantList& values = {})
{
    return CnYear().scalar(sql, values);
}

inline int yearCount(const QString& table, const QString& cond = QString(), const QVariantList& values = {})
{
    return CnYear()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table + (cond.isEmpty() ? QString() : " WHERE " + cond), values)
        .toInt();
}

// The rows of a local table as "v1|v2|..." texts, in the order asked.
inline QStringList localRows(const QString& sql)
{
    QStringList out;
    QSqlQuery q = CnLocal().query(sql);
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << q.value(i).toString();
        out << cells.join('|');
    }
    return out;
}

// The user's rights row for a module (user and module numbers as given).
inline bool setRights(int user, int module, bool add, bool edit, bool del)
{
    Connection& c = CnMain();
    const Dialect& d = c.dialect();
    return c.exec(QStringLiteral("DELETE FROM tbUserRights WHERE UserId = ? AND ModuleId = ?"), {user, module}) &&
           c.exec(QStringLiteral("INSERT INTO tbUserRights (UserId, ModuleId, %1, %2, %3) VALUES (?, ?, ?, ?, ?)")
                      .arg(d.ident("Add"), d.ident("Edit"), d.ident("Delete")),
                  {user, module, add ? 1 : 0, edit ? 1 : 0, del ? 1 : 0});
}

// The module of a menu entry.
inline int moduleOf(const QString& menu, int index)
{
    const Dialect& d = CnMain().dialect();
    return CnMain()
        .scalar(QStringLiteral("SELECT ModuleId FROM tbModule WHERE Menu_Name = ? AND %1 = ?").arg(d.ident("Index")),
                {menu, index})
        .toInt();
}

} // namespace qotest
