#pragma once
// The figures of the monthly returns, each return's from one query over the
// older royal table (and its master row). Opening stock follows the same
// rule as the period's movements, so one month's closing stock is the next
// month's opening stock.
#include "core/older/OlderMasters.h"
#include "core/routines/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>

class Connection;

namespace statutory {

struct Period {
    QDate from, to;
};

// Form F-2 of one plant: received (PROD), sold on passes (ROYL, online 'O'
// and manual 'M') and wasted (WEST). A production row on a pass counts as
// production on passes; one on a challan alone as production on challans.
struct F2Figures {
    Decimal opening; // the plant's Opstk and the movements before the period
    Decimal prodPass, prodChallan;
    qint64 prodPassNos = 0, prodChallanNos = 0;
    Decimal onlineSales, manualSales;
    QString onlineFirst, onlineLast; // first as its number value, last as stored
    QString manualFirst, manualLast; // as stored
    qint64 onlinePassCount = 0;      // a pass number holding a comma counts twice
    Decimal onlineTons;
    qint64 manualPassCount = 0;
    Decimal manualTons;
    Decimal wastage;
    qint64 wastagePassCount = 0;

    Decimal stockBeforeWastage() const { return opening + prodPass + prodChallan - onlineSales - manualSales; }
    Decimal closing() const { return stockBeforeWastage() - wastage; }
};
bool loadF2(Connection& cn, const older::Party& plant, const Period& p, F2Figures* out, QString* error);

// Form J of one quarry, or of a quarry with its linked mine.
struct FormJFigures {
    Decimal opening, production, outward, difference;
    QString firstPass, lastPass;             // the quarry's passes, as stored
    QString linkedFirstPass, linkedLastPass; // the linked mine's (linked return)

    Decimal closing() const { return opening + production - outward - difference; }
};
// Plain: production is the production on a pass (above 0) not marked as
// less stock, outward every production row, difference the DROY rows.
bool loadFormJ(Connection& cn, const older::Mine& quarry, const Period& p, FormJFigures* out, QString* error);
// Linked: the quarry's and its linked mine's production rows together, as
// production and as outward; the opening stock is the two masters'.
bool loadFormJLinked(Connection& cn, const older::Mine& quarry, const Period& p, FormJFigures* out, QString* error);

// Form H over every mine.
struct FormHMine {
    qint64 code = 0;
    QString name;       // empty when the mine has no master row
    Decimal production; // in the period
};
struct FormHFigures {
    QStringList headingMines;   // mines with production or passes in the period
    QList<FormHMine> producers; // mines with production rows, by code
    Decimal opening, production, outward, difference;

    Decimal closing() const { return opening + production - outward - difference; }
};
bool loadFormH(Connection& cn, const Period& p, FormHFigures* out, QString* error);

} // namespace statutory
