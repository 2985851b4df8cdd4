/*
 * Translates between Qt alignments and the grid's codes. A code is a base of 0, 3 or 6 for the
 * side plus 0, 1 or 2 for top, centre or bottom, so right and bottom give 6 + 2 = 8.
 */
#include "GridAlign.h"

#include <QLocale>

namespace GridAlign {

int codeOf(Qt::Alignment a)
{
    const Qt::Alignment h = a & Qt::AlignHorizontal_Mask;
    int base = -1;
    if (h & Qt::AlignHCenter)
        base = 3;
    else if (h & (Qt::AlignRight | Qt::AlignTrailing))
        base = 6;
    else if (h & (Qt::AlignLeft | Qt::AlignLeading | Qt::AlignJustify))
        base = 0;
    if (base < 0)
        return General;
    if (a & Qt::AlignTop)
        return base;
    if (a & Qt::AlignBottom)
        return base + 2;
    return base + 1;
}

bool looksNumeric(const QString& t)
{
    if (t.isEmpty())
        return false;
    // A leading plus sign or space makes it a text: "+5" goes left under the general code.
    const QChar first = t.front();
    if (!first.isDigit() && first != QLatin1Char('-') && first != QLatin1Char('.'))
        return false;
    bool ok = false;
    QLocale::c().toDouble(t, &ok);
    return ok;
}

Qt::Alignment horizontal(int code, const QString& text)
{
    if (isCentred(code))
        return Qt::AlignHCenter;
    if (isRight(code) || (code == General && looksNumeric(text)))
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

} // namespace GridAlign
