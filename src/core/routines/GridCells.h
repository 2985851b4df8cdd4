#pragma once
// Dates and amounts written straight into a row on its way to a grid
// (RowScratch), as FormatDate and the fixed pictures ("######0.00") show
// them, without a string a cell.
#include "Dates.h"
#include "Decimal.h"
#include "platform/grid/RowScratch.h"

// "dd-MM-yyyy"; empty for no date.
inline void writeDateCell(RowScratch& s, int c, const QDate& d)
{
    if (const int n = WriteDate(s.room(c), d); n >= 0)
        s.written(c, n);
    else
        s.own(c, FormatDate(d));
}

// The value with `places` decimals, half away from zero.
inline void writeFixedCell(RowScratch& s, int c, const Decimal& v, int places)
{
    static_assert(Decimal::FixedRoom <= RowScratch::Room);
    s.written(c, v.writeFixed(s.room(c), places));
}
