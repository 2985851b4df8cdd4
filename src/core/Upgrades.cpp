#include "Upgrades.h"

#include "Connection.h"

namespace {

struct Upgrade {
    const char* table;
    const char* column;
    ColType type;
    int len;
    const char* startValue; // SQL literal for the UPDATE, nullptr: none
};

bool apply(Connection& c, const Upgrade& u)
{
    const QString table = QLatin1String(u.table);
    if (c.columns(table).contains(QLatin1String(u.column), Qt::CaseInsensitive))
        return true;
    const Dialect& d = c.dialect();
    if (!c.exec(QStringLiteral("ALTER TABLE %1 ADD %2 %3")
                    .arg(table, d.ident(QLatin1String(u.column)), d.typeName(u.type, u.len))))
        return false;
    if (u.startValue)
        return c.exec(QStringLiteral("UPDATE %1 SET %2 = %3")
                          .arg(table, d.ident(QLatin1String(u.column)), QLatin1String(u.startValue)));
    return true;
}

} // namespace

void UpgradeCompanyMast(Connection& main)
{
    static const Upgrade ups[] = {
        {"CompanyMast", "State", ColType::Text, 50, nullptr},
        {"CompanyMast", "Loc", ColType::Text, 50, nullptr},
        {"CompanyMast", "Pin", ColType::Text, 8, nullptr},
    };
    for (const Upgrade& u : ups)
        apply(main, u); // a failing statement is skipped
}

bool UpgradeBillAndPartyTables(Connection& year, Connection& main)
{
    if (!apply(year, {"PartyMaster", "PinCode", ColType::Text, 6, "''"}))
        return false;
    static const Upgrade onMain[] = {
        {"SALE", "EWayBillNo", ColType::Text, 30, nullptr},
        {"SALE", "IRN", ColType::Text, 200, "''"},
        {"SALE", "AckNo", ColType::Text, 50, nullptr},
        {"SALE", "SignedQRCode", ColType::Memo, 0, "''"},
        {"SALE", "AckDate", ColType::DateTime, 0, "NULL"},
        {"SALE", "Tcs_P", ColType::Double, 0, "0"},
        {"SALE", "Tcs_A", ColType::Double, 0, "0"},
        {"PartyMaster", "Tcs_P", ColType::Double, 0, "0"},
    };
    for (const Upgrade& u : onMain)
        if (!apply(main, u))
            return false;
    return true;
}
