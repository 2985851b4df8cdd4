#include "Upgrades.h"

#include "core/schema/Schema.h"
#include "platform/Connection.h"

bool AddColumnIfMissing(Connection& c, const ColumnUpgrade& u)
{
    const QString table = QLatin1String(u.table);
    const QString column = c.dialect().ident(QLatin1String(u.column));
    if (c.columns(table).contains(QLatin1String(u.column), Qt::CaseInsensitive))
        return true;
    if (!c.exec(QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(table, column, c.dialect().typeName(u.type, u.len))))
        return false;
    return !u.startValue.isValid() || c.exec(QStringLiteral("UPDATE %1 SET %2 = ?").arg(table, column), {u.startValue});
}

void UpgradeCompanyMast(Connection& main)
{
    static const ColumnUpgrade ups[] = {
        {"CompanyMast", "State", ColType::Text, 50, QVariant()},
        {"CompanyMast", "Loc", ColType::Text, 50, QVariant()},
        {"CompanyMast", "Pin", ColType::Text, 8, QVariant()},
    };
    for (const ColumnUpgrade& u : ups)
        AddColumnIfMissing(main, u); // a failing statement is skipped
}

void UpgradeUserAccounts(Connection& main)
{
    // A failing statement is skipped; the login then says the users cannot be read.
    AddColumnIfMissing(main, {"tbUserAccount", "AccountKey", ColType::Text, 40, QVariant()});
}

bool UpgradeBillAndPartyTables(Connection& year, Connection& main)
{
    if (!AddColumnIfMissing(year, {"PartyMaster", "PinCode", ColType::Text, 6, QStringLiteral("")}))
        return false;
    static const ColumnUpgrade onMain[] = {
        {"SALE", "EWayBillNo", ColType::Text, 30, QVariant()},
        {"SALE", "IRN", ColType::Text, 200, QStringLiteral("")},
        {"SALE", "AckNo", ColType::Text, 50, QVariant()},
        {"SALE", "SignedQRCode", ColType::Memo, 0, QStringLiteral("")},
        {"SALE", "AckDate", ColType::DateTime, 0, QVariant()},
        {"SALE", "Tcs_P", ColType::Double, 0, 0},
        {"SALE", "Tcs_A", ColType::Double, 0, 0},
        {"PartyMaster", "Tcs_P", ColType::Double, 0, 0},
    };
    for (const ColumnUpgrade& u : onMain)
        if (!AddColumnIfMissing(main, u))
            return false;
    return true;
}

void UpgradeIndexes(Connection& year, Connection& main)
{
    schema::upgradeIndexes(main, schema::Db::Main);
    schema::upgradeIndexes(year, schema::Db::Year);
}
