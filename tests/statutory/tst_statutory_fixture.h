#pragma once
// The older tables of the returns' tests: two quarries (1 "SHIV QUARRY" with
// an opening stock of 100, 2 "OTHER QUARRY"), parties 11 and 12, material 21
// with its sales rate and taxes, a party rate of party 11; April moves the
// stock before May (production 20, a pass of 5, a difference ton of 1), and
// May holds production on the 2nd, passes on the 2nd and 3rd (one of them
// split, "103/1"), a difference ton of 1.5 on the 4th and a pass of the other
// quarry on the 5th.
#include "core/LoginState.h"
#include "platform/Connection.h"

#include <QDate>

namespace qotest {

inline bool insertRoyal(Connection& c, int id, const char* dbc, QDate date, int mcode, double tons, const QString& rpno,
                        int party = 11, int item = 21, bool lessStock = false)
{
    return c.exec(QStringLiteral("INSERT INTO royal (Id, dbc, Date, YearId, rpno, Pcode, Mcode, Icode, TrNo, Place, tqty, "
                                 "LessStock) VALUES (?, ?, ?, '2425', ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {id, QLatin1String(dbc), date, rpno, party, mcode, item, QStringLiteral("GJ%1").arg(id),
                   QStringLiteral("PLACE %1").arg(id), tons, lessStock ? 1 : 0});
}

inline bool seedReturns()
{
    Connection& y = CnYear();
    bool ok = y.exec("INSERT INTO mmast (mcode, mname, opstk, MsrNo, Place, Gam, Tal) VALUES "
                     "(1, 'SHIV QUARRY', 100, 'P-12 01-01-2020', 'Survey 4', 'Rampur', 'Sihor')")
              && y.exec("INSERT INTO mmast (mcode, mname, opstk) VALUES (2, 'OTHER QUARRY', 0)")
              && y.exec("INSERT INTO pmast (pcode, pname) VALUES (11, 'SHREE BUILDERS')")
              && y.exec("INSERT INTO pmast (pcode, pname) VALUES (12, 'RAM TRADERS')")
              && y.exec("INSERT INTO imast (icode, iname, SALESRATE, vattax, vattax1) VALUES (21, '20 MM', 250, 2.5, 2.5)")
              && y.exec("INSERT INTO PRRATE1 (PCODE, ICODE, Rate) VALUES (11, 21, 100)");
    const QDate apr(2024, 4, 10);
    ok = ok && insertRoyal(y, 1, "PROD", apr, 1, 20, QString()) && insertRoyal(y, 2, "ROYL", apr, 1, 5, QStringLiteral("90"))
         && insertRoyal(y, 3, "DROY", apr, 1, 1, QString());
    ok = ok && insertRoyal(y, 10, "PROD", QDate(2024, 5, 2), 1, 30, QString())
         && insertRoyal(y, 11, "ROYL", QDate(2024, 5, 2), 1, 10, QStringLiteral("101"), 11)
         && insertRoyal(y, 12, "ROYL", QDate(2024, 5, 2), 1, 8, QStringLiteral("102"), 12)
         && insertRoyal(y, 13, "ROYL", QDate(2024, 5, 3), 1, 12, QStringLiteral("104"), 12)
         && insertRoyal(y, 14, "ROYL", QDate(2024, 5, 3), 1, 2, QStringLiteral("103/1"), 11)
         && insertRoyal(y, 15, "DROY", QDate(2024, 5, 4), 1, 1.5, QString())
         && insertRoyal(y, 16, "ROYL", QDate(2024, 5, 5), 2, 7, QStringLiteral("500"), 11);
    return ok;
}

} // namespace qotest
