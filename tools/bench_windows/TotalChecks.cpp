// The window's totals against the plain SQL's: the fields the checks name
// summed over the plain statements' rows, each compared with the grid's
// cell at the decimals the grid shows; and a grid written out as it shows.
#include "WindowBench.h"

#include "core/routines/Decimal.h"
#include "platform/Connection.h"
#include "platform/grid/Grid.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTextStream>

#include <vector>

namespace bench {

namespace {

QString heading(const Grid& g, int c)
{
    QStringList lines;
    for (int r = 0; r < g.fixedRows(); ++r)
        lines << g.textMatrix(r, c).simplified();
    return lines.join(QLatin1Char(' ')).simplified();
}

// The column a check names: by its heading, or "#n" for the n-th (from 0;
// "#-1" the last).
int columnHeaded(const Grid& g, const QString& caption)
{
    if (caption.startsWith(QLatin1Char('#'))) {
        const int at = caption.mid(1).toInt();
        return at < 0 ? g.cols() + at : at;
    }
    for (int c = 0; c < g.cols(); ++c)
        if (heading(g, c) == caption.simplified())
            return c;
    return -1;
}

// The last row with a cell whose text (blanks around it aside) the
// pattern matches whole.
int lastRowReading(const Grid& g, const QString& pattern)
{
    const QRegularExpression label(QRegularExpression::anchoredPattern(pattern));
    for (int r = g.rows() - 1; r >= g.fixedRows(); --r)
        for (int c = 0; c < g.cols(); ++c)
            if (label.match(g.textMatrix(r, c).trimmed()).hasMatch())
                return r;
    return -1;
}

// The decimals of a number as the grid writes it ("2924353.301" 3, "154035" 0).
int decimalsOf(const QString& text)
{
    const QString t = text.trimmed();
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return 0;
    int n = 0;
    for (qsizetype i = dot + 1; i < t.size() && t.at(i).isDigit(); ++i)
        ++n;
    return n;
}

} // namespace

bool writeGridText(const Grid& grid, const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&f);
    for (int r = 0; r < grid.rows(); ++r) {
        for (int c = 0; c < grid.cols(); ++c) {
            if (c > 0)
                out << '\t';
            out << grid.textMatrix(r, c);
        }
        out << '\n';
    }
    out.flush();
    return f.error() == QFile::NoError;
}

bool checkTotals(Connection& c, const PlainSql& plain, const Grid& grid, QString* said)
{
    said->clear();
    if (plain.checks.isEmpty())
        return true;
    // Each statement the checks name read once, each check's sum taken.
    std::vector<Decimal> sums(size_t(plain.checks.size()));
    std::vector<qint64> rows(size_t(plain.checks.size())); // the rows each check summed
    for (int s = 0; s < plain.statements.size(); ++s) {
        QList<int> mine;
        for (int k = 0; k < plain.checks.size(); ++k)
            if (plain.checks.at(k).statement == s)
                mine << k;
        if (mine.isEmpty())
            continue;
        const Statement& st = plain.statements.at(s);
        if (!c.forEachRow(st.sql, st.values, [&](const QSqlQuery& q) {
                for (int k : mine) {
                    const TotalCheck& check = plain.checks.at(k);
                    if (check.groupField >= 0 && q.value(check.groupField).toString() != check.group)
                        continue;
                    ++rows[size_t(k)];
                    if (check.fields.isEmpty())
                        sums[size_t(k)] += 1;
                    for (int f : check.fields)
                        sums[size_t(k)] += Decimal::fromVariant(q.value(f));
                }
                return true;
            })) {
            *said = QStringLiteral("the plain SQL failed: ") + c.errorText();
            return false;
        }
    }
    QStringList agreed, differ;
    for (int k = 0; k < plain.checks.size(); ++k) {
        const TotalCheck& check = plain.checks.at(k);
        const int col = columnHeaded(grid, check.column);
        const int row = check.row.isEmpty() ? grid.rows() - 1 : lastRowReading(grid, check.row);
        const Decimal want = sums[size_t(k)] / Decimal(check.per);
        const QString what = (check.row.isEmpty() ? QStringLiteral("last row") : check.row) + QStringLiteral(" / ")
                             + check.column + (check.group.isEmpty() ? QString() : QStringLiteral(" of ") + check.group);
        if (col < 0 || row < grid.fixedRows()) {
            // A period with nothing to sum: the window shows no total of it.
            if (rows[size_t(k)] == 0) {
                agreed << QStringLiteral("none");
                continue;
            }
            differ << QStringLiteral("%1: not in the grid (plain %2)").arg(what, want.toString());
            continue;
        }
        const QString shown = grid.textMatrix(row, col);
        const int places = decimalsOf(shown);
        if (Decimal::fromText(shown) == want.round(places))
            agreed << shown.trimmed();
        else
            differ << QStringLiteral("%1: grid %2, plain %3").arg(what, shown.trimmed(), want.toString(places));
    }
    if (!differ.isEmpty()) {
        *said = QStringLiteral("TOTALS DIFFER: ") + differ.join(QStringLiteral("; "));
        return false;
    }
    *said = QStringLiteral("totals agree: ") + agreed.join(QStringLiteral(", "));
    return true;
}

} // namespace bench
