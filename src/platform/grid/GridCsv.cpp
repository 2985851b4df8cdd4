// Comma-separated save and load of the grid rows.
#include "GridModel.h"
#include "platform/PrivateFiles.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>

namespace {

// A spreadsheet opening the file takes a text that begins with one of these
// for a formula and runs it. A signed number ("-12.50", "+5", "-1,234.50",
// "-5%") is only a number and stays as it is.
bool sheetWouldRun(QStringView text)
{
    static const QString starters = QStringLiteral("=+-@\t\r");
    if (text.isEmpty() || !starters.contains(text.front()))
        return false;
    // After the sign only digits, points, commas and one closing percent sign may follow, so "-5%"
    // is a number and "-5+A1" a formula. A lone "-" passes too, as the digits may be none.
    static const QRegularExpression signedNumber(QStringLiteral("^[+-][0-9.,]*%?$"));
    return !signedNumber.match(text).hasMatch();
}

// The text past its leading quotes.
QStringView pastQuotes(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char('\''))
        ++i;
    // The view points into the caller's string, which has to outlive it.
    return QStringView(text).mid(i);
}

} // namespace

// "=A1" is written as "'=A1" and "'=A1" as "''=A1"; "'tis" stays, as no formula starts with a "t".
QString GridModel::csvText(const QString& cell)
{
    // A leading quote keeps it a text. A text that already begins with quotes
    // before such a character gets one more, so that reading drops exactly one.
    return sheetWouldRun(pastQuotes(cell)) ? QLatin1Char('\'') + cell : cell;
}

// The inverse of csvText: one quote goes only where csvText would have put one, so "''=A1" comes
// back as "'=A1" and "'tis" keeps its quote.
QString GridModel::cellFromCsv(const QString& field)
{
    if (field.startsWith(QLatin1Char('\'')) && sheetWouldRun(pastQuotes(field)))
        return field.mid(1);
    return field;
}

QString GridModel::csvLine(const QStringList& fields)
{
    if (fields.size() == 1 && fields.front().isEmpty())
        return QStringLiteral("\"\""); // one empty field, not an empty line
    QString line;
    for (int i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += QLatin1Char(',');
        // The guarding quote goes in before the quoting, so that it ends up inside the double
        // quotes: "=a,b" needs both.
        const QString f = csvText(fields[i]);
        const bool quote = f.contains(QLatin1Char(',')) || f.contains(QLatin1Char('"'))
            || f.contains(QLatin1Char('\n')) || f.contains(QLatin1Char('\r'));
        if (!quote) {
            line += f;
            continue;
        }
        QString q = f;
        q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        line += QLatin1Char('"') + q + QLatin1Char('"');
    }
    return line;
}

// One pass with a single state, inside or outside double quotes. Rows may differ in length. A
// quote left open takes in everything up to the end of the text, line breaks included.
QList<QStringList> GridModel::parseCsv(const QString& text)
{
    QList<QStringList> out;
    QStringList row;
    QString field;
    bool quoted = false;
    bool lineHasContent = false;
    const int n = int(text.size());
    auto endRow = [&] {
        row << field;
        out << row;
        row.clear();
        field.clear();
        lineHasContent = false;
    };
    for (int i = 0; i < n; ++i) {
        const QChar ch = text[i];
        if (quoted) {
            if (ch == QLatin1Char('"')) {
                // A doubled quote stands for one, and the index skips the second. A single one
                // ends the quoted part, but what follows up to the next comma or line end still
                // joins the same field.
                if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                    field += ch;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += ch;
            }
            continue;
        }
        if (ch == QLatin1Char('"')) {
            quoted = true;
            lineHasContent = true;
        } else if (ch == QLatin1Char(',')) {
            row << field;
            field.clear();
            lineHasContent = true;
        } else if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            if (ch == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            endRow();
        } else {
            field += ch;
            lineHasContent = true;
        }
    }
    // A last line without a line break still counts, while "a,b\r\n" gives one row and no empty
    // one after it.
    if (lineHasContent || !row.isEmpty() || !field.isEmpty())
        endRow();
    return out;
}

// False comes back both on a failure and when tell asks to stop; only a failure fills error, which
// tells the two apart.
bool GridModel::saveCsv(const QString& path, QString* error, const QSet<int>& blankCols,
                        const std::function<bool(int done, int total)>& tell) const
{
    PrivateSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    constexpr int kPart = 4096;
    for (int r = 0; r < rows(); ++r) {
        // Asked before rows 4096, 8192 and so on, so a grid of up to 4096 rows is saved without a
        // call.
        if (tell && r > 0 && r % kPart == 0 && !tell(r, rows())) {
            f.cancelWriting(); // the file as it was
            return false;
        }
        QStringList fields = rowTexts(r);
        // The fields are a copy, so blanking them leaves the model alone. Rows that are not data
        // rows keep their texts in these columns.
        if (isDataRow(r))
            for (int c : blankCols)
                if (c >= 0 && c < fields.size())
                    fields[c].clear();
        f.write(csvLine(fields).toUtf8());
        f.write("\r\n");
    }
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

bool GridModel::loadCsv(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    // Read and parsed before the model is touched: a file that does not open leaves the rows as
    // they were.
    const QList<QStringList> lines = parseCsv(QString::fromUtf8(f.readAll()));
    int cols = 0;
    for (const QStringList& l : lines)
        cols = std::max(cols, int(l.size()));
    beginResetModel();
    m_cols = cols;
    m_rows.clear();
    m_pool.release();
    m_words.clear();
    forgetLooks();
    m_keys.clear();
    m_checks.clear();
    // The fixed rows stand even when the file has fewer lines. The lines fill the grid from row 0,
    // so with one fixed row the first line lands in it.
    m_rows.resize(size_t(std::max(int(lines.size()), m_fixedRows)));
    rowsChangedShape();
    for (int r = 0; r < lines.size(); ++r) {
        QStringList cells = lines[r];
        for (QString& c : cells)
            c = cellFromCsv(c);
        m_rows[size_t(r)] = RowTexts(cells);
    }
    forgetSort();
    endResetModel();
    return true;
}
