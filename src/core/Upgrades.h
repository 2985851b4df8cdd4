#pragma once
// Columns that databases made by older versions lack, added when missing.
#include "platform/Dialect.h"

#include <QVariant>

class Connection;

// A column that older databases lack, and the value its rows start with when it
// is added (bound; an invalid QVariant leaves them Null).
struct ColumnUpgrade {
    const char* table;
    const char* column;
    ColType type;
    int len;
    QVariant startValue;
};
// Adds the column when the table has none of that name (compared without case).
bool AddColumnIfMissing(Connection& c, const ColumnUpgrade& u);

// Window load, online: State, Loc, Pin of CompanyMast.
void UpgradeCompanyMast(Connection& main);
// Window load, online: AccountKey of tbUserAccount (accounts made before it
// keep none).
void UpgradeUserAccounts(Connection& main);
// Login: PinCode of PartyMaster on the year connection, then the e-invoice and
// TCS columns of SALE and Tcs_P of PartyMaster on the main connection. False
// when a statement failed (the caller reports it).
bool UpgradeBillAndPartyTables(Connection& year, Connection& main);

// Login: the indexes of the main and year databases brought up to date, so
// that a database made by an older version is searched as a new one is (the
// first login after an update makes them). Failures are skipped: the
// program works without an index, only slower.
void UpgradeIndexes(Connection& year, Connection& main);
