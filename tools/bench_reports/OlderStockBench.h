#pragma once
// The mines stock statement, the carting sales report with its summary and
// the carting statements over a year of older rows, each filled into a grid
// against the bare grouped (or listed) SQL of the rows it reads, best of
// three, as a ratio.
#include <QDate>
#include <QString>

class Connection;
class QSqlQuery;

namespace bench {

// `rows` rows of royal with their masters (OlderYear.h) and of Carting, a
// tenth as many carting bills and older sales bills (GST 5 %, a line each).
bool generateOlderStock(Connection& c, const QString& yearCode, const QDate& from, const QDate& to, int rows);
// The carting part alone: `rows` carting trips, a tenth as many carting
// bills and older sales bills (GST 5 %) of a line each (in a transaction of its own, or the
// caller's); the caller brings the planner's statistics up to date.
bool generateCartingYear(Connection& c, const QDate& from, const QDate& to, int rows);

// `bills` older purchase bills (Purc, code PURC) spread over the period,
// each of a supplier among the older parties 1 to 200, two tax slots (5 %
// and 18 %) on 3,000 taxable; the suppliers without a GST number get one
// (the register lists registered suppliers by default). In a transaction of
// its own, or the caller's.
bool generateOlderPurchases(Connection& c, const QDate& from, const QDate& to, int bills);

// The rows the older bills' generators share: a purchase bill as above,
// and a line of an older sales bill (iled, code SALE).
QSqlQuery preparePurchaseBill(Connection& c, bool* ok);
bool writePurchaseBill(Connection& c, QSqlQuery& q, int id, const QString& billNo, const QDate& day, int supplier);
QSqlQuery prepareSaleLine(Connection& c, bool* ok);
// Line `srno` of bill `id` (number `invno`): `qty` of the material, by the
// ton ("T") or the brass, special ("1") or semi material.
bool writeSaleLine(Connection& c, QSqlQuery& q, int id, const QString& invno, const QDate& day, int srno, int icode,
                   double qty, const QString& rateper, const QString& spsmi);

bool measureOlderStock(const QString& label, Connection& c, const QDate& from, const QDate& to);

} // namespace bench
