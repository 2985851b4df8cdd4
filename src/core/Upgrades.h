#pragma once
// Columns that databases made by older versions lack, added when missing.
class Connection;

// Window load, online: State, Loc, Pin of CompanyMast.
void UpgradeCompanyMast(Connection& main);
// Login: PinCode of PartyMaster on the year connection, then the e-invoice and
// TCS columns of SALE and Tcs_P of PartyMaster on the main connection. False
// when a statement failed (the caller reports it).
bool UpgradeBillAndPartyTables(Connection& year, Connection& main);
