/*
 * Reads and writes two tables keyed by report: one row of grid look in gridformat and the column
 * rows in tbReportDesign. The three writing methods share one sequence: open a transaction, wait
 * in the queue, change the rows, then commit. Failures pass through fail(), which leaves a message
 * in m_error, while the public methods clear it first, so an empty message after loadFormat()
 * means that there is simply no row. The small helpers translate flags, numbers and nulls between
 * the database and the structs.
 */
#include "GridFormatStore.h"

#include "core/routines/NextNumber.h"
#include "platform/Connection.h"

#include <QRegularExpression>
#include <QSqlRecord>

namespace report_output {

QStringList gridLineStyleNames()
{
    // Thirteen entries, 0 to 12, to agree with kGridLineStyles. loadFormat() accepts a style below
    // that count, so the list and the constant must change together.
    return {QStringLiteral("0 - flexGrirNone"),       QStringLiteral("1 - flexGrirFlat"),
            QStringLiteral("2 - flexGrirInset"),      QStringLiteral("3 - flexGrirRaised"),
            QStringLiteral("4 - flexGrirFlatHorz"),   QStringLiteral("5 - flexGrirInsetHorz"),
            QStringLiteral("6 - flexGrirSkipHorz"),   QStringLiteral("7 - flexGrirFlatVert"),
            QStringLiteral("8 - flexGrirInsetVert"),  QStringLiteral("9 - flexGrirRaisedVert"),
            QStringLiteral("10- flexGrirSkipVert"),   QStringLiteral("11- flexGrirSkipExplorer"),
            QStringLiteral("12- flexGrirExcel")};
}

// Matches an optional sign, digits and a decimal part after leading blanks, then cuts the fraction
// off: "-3.7 cm" gives -3.
int leadingNumber(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*([-+]?\\d+(\\.\\d*)?)"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return 0;
    bool ok = false;
    const double v = m.captured(1).toDouble(&ok);
    // Converting a double outside the range of int is undefined, so "3000000000" gives 0 and does
    // not reach the cast.
    if (!ok || v > 2147483647.0 || v < -2147483648.0)
        return 0;
    return int(v);
}

namespace {

// A stored flag: the engines give 0/1, older rows may hold "true"/"false".
bool flagValue(const QVariant& v)
{
    if (v.isNull())
        return false;
    const QString t = v.toString().trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    // Any other text is read as a number: "1" and "-1" are set, "0" is not, and text that is no
    // number counts as 0.
    return t.toDouble() != 0;
}

// Null must survive the reading, since putDesign() shows a column whose flag is Null but hides one
// whose flag is false.
QVariant flagOrNull(const QVariant& v) { return v.isNull() ? QVariant() : QVariant(flagValue(v)); }
QVariant intOrNull(const QVariant& v) { return v.isNull() ? QVariant() : QVariant(v.toInt()); }

// The writing side of intOrNull(): a missing value is bound as a Null of type int, so the
// parameter still carries a type.
QVariant nullableInt(const QVariant& v) { return v.isValid() && !v.isNull() ? QVariant(v.toInt()) : QVariant(QMetaType(QMetaType::Int)); }
QVariant nullableFlag(const QVariant& v)
{
    return v.isValid() && !v.isNull() ? QVariant(v.toBool() ? 1 : 0) : QVariant(QMetaType(QMetaType::Int));
}

} // namespace

// Returns false in all cases, so callers can write "return fail()" or "|| fail()". The fallback
// text keeps the message from being empty, which readGridLayout() would take for a report without
// a look.
bool GridFormatStore::fail()
{
    m_error = m_cn.errorText();
    if (m_error.isEmpty())
        m_error = QStringLiteral("The database could not be read.");
    return false;
}

std::optional<GridFormat> GridFormatStore::loadFormat(const QString& report)
{
    m_error.clear();
    bool ok = false;
    QSqlQuery q = m_cn.query(QStringLiteral("SELECT alt_clr, grd_line, Gridlines, FontName, FontSize, ForColor, "
                                            "BackColor FROM gridformat WHERE Report = ?"),
                             {report}, &ok);
    if (!ok) {
        fail();
        return std::nullopt;
    }
    if (!q.next())
        return std::nullopt;
    GridFormat f;
    f.altColour = flagValue(q.value(0));
    f.gridLines = flagValue(q.value(1));
    // A style outside the list (or none) reads as the default one.
    const int style = q.value(2).isNull() ? -1 : q.value(2).toInt();
    f.gridLineStyle = style >= 0 && style < kGridLineStyles ? style : kDefaultGridLineStyle;
    f.fontName = q.value(3).toString();
    f.fontSize = q.value(4).toDouble();
    // save() writes colours as signed 32-bit numbers, and this cast turns them back: 0xFF000000 is
    // stored as -16777216 and read as 0xFF000000 again.
    f.foreColor = quint32(q.value(5).toLongLong());
    f.backColor = quint32(q.value(6).toLongLong());
    return f;
}

bool GridFormatStore::loadDesign(const QString& report, QVector<ColumnDesign>* rows, bool bySrno)
{
    m_error.clear();
    // Emptied before the query, so after a failed read the caller holds no rows from an earlier
    // call.
    rows->clear();
    bool ok = false;
    // A column name cannot be bound as a parameter, so the order is joined to the statement from
    // one of two fixed words.
    const QString order = bySrno ? QStringLiteral("srno") : QStringLiteral("colno");
    QSqlQuery q = m_cn.query(QStringLiteral("SELECT srno, Field, Width, Show, colno FROM tbReportDesign "
                                            "WHERE Report = ? ORDER BY ") + order,
                             {report}, &ok);
    if (!ok)
        return fail();
    while (q.next()) {
        ColumnDesign d;
        d.srno = intOrNull(q.value(0));
        d.field = q.value(1).toString();
        d.width = q.value(2).toInt();
        d.show = flagOrNull(q.value(3));
        d.colno = intOrNull(q.value(4));
        rows->push_back(d);
    }
    return true;
}

// Runs inside the caller's transaction and stops at the first failure; the caller then returns
// without a commit, so the rows already added are not kept.
bool GridFormatStore::insertDesign(const QString& report, const QVector<ColumnDesign>& rows)
{
    const QString sql = QStringLiteral("INSERT INTO tbReportDesign (Report, srno, Field, Width, Show, colno) "
                                       "VALUES (?, ?, ?, ?, ?, ?)");
    for (const ColumnDesign& d : rows) {
        if (!m_cn.exec(sql, {report, nullableInt(d.srno), d.field, d.width, nullableFlag(d.show),
                             nullableInt(d.colno)}))
            return fail();
    }
    return true;
}

bool GridFormatStore::queue()
{
    // A station's count of the rows, or its delete, then sees what another
    // has committed meanwhile: on PostgreSQL neither sees a row another
    // station has not yet committed, and a delete does not reach rows
    // committed after it began.
    return QueueForKeys(m_cn, QStringLiteral("tbReportDesign"), QStringLiteral("Report")) || fail();
}

bool GridFormatStore::save(const QString& report, const GridFormat& f, const QVector<ColumnDesign>& rows)
{
    m_error.clear();
    TransactionGuard tx(m_cn);
    if (!tx.ok())
        return fail();
    // queue() has already set the message. It must come before the deletes, so that they also
    // reach rows another station committed while this one waited.
    if (!queue())
        return false;
    if (!m_cn.exec(QStringLiteral("DELETE FROM tbReportDesign WHERE Report = ?"), {report})
        || !m_cn.exec(QStringLiteral("DELETE FROM gridformat WHERE Report = ?"), {report}))
        return fail();
    if (!m_cn.exec(QStringLiteral("INSERT INTO gridformat (Report, alt_clr, grd_line, Gridlines, FontName, "
                                  "FontSize, ForColor, BackColor) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                   {report, f.altColour ? 1 : 0, f.gridLines ? 1 : 0, f.gridLineStyle, f.fontName, f.fontSize,
                    qint32(f.foreColor), qint32(f.backColor)}))
        return fail();
    if (!insertDesign(report, rows))
        return false;
    return tx.commit() || fail();
}

bool GridFormatStore::saveColumn(const QString& report, int colno, const QString& caption, int widthTwips,
                                 bool hidden)
{
    m_error.clear();
    TransactionGuard tx(m_cn);
    if (!tx.ok())
        return fail();
    if (!queue())
        return false;
    // Shared by the count and the update. It takes two values, report and caption, which is why
    // the update binds the caption twice: first as the new Field, last for the comparison.
    // Rewriting Field also takes over a change of case, such as "TOTAL" to "Total".
    const QString where = QStringLiteral(" WHERE Report = ? AND ") + m_cn.dialect().ciEquals(QStringLiteral("Field"));
    bool ok = false;
    const QVariant n = m_cn.scalar(QStringLiteral("SELECT COUNT(*) FROM tbReportDesign") + where, {report, caption}, &ok);
    if (!ok)
        return fail();
    const int width = hidden ? 1440 : widthTwips;
    const int show = hidden ? 0 : 1;
    // The new row gets no srno, and putDesign() passes over such rows, so it does not alter a grid
    // until it is given one.
    if (n.toInt() == 0)
        ok = m_cn.exec(QStringLiteral("INSERT INTO tbReportDesign (Report, Field, colno, Width, Show) VALUES (?, ?, ?, ?, ?)"),
                       {report, caption, colno, width, show});
    else
        ok = m_cn.exec(QStringLiteral("UPDATE tbReportDesign SET Field = ?, colno = ?, Width = ?, Show = ?") + where,
                       {caption, colno, width, show, report, caption});
    return (ok && tx.commit()) || fail();
}

bool GridFormatStore::seedDesign(const QString& report, const QVector<ColumnDesign>& rows)
{
    m_error.clear();
    TransactionGuard tx(m_cn);
    if (!tx.ok())
        return fail();
    if (!queue())
        return false;
    // Seeded once: a seed put off, or another station's, may have come first.
    bool ok = false;
    const qint64 held = m_cn.scalar(QStringLiteral("SELECT COUNT(*) FROM tbReportDesign WHERE Report = ?"), {report}, &ok)
                            .toLongLong();
    if (!ok)
        return fail();
    // Rows already there count as success. Nothing has been written, so there is nothing to
    // commit.
    if (held > 0)
        return true;
    if (!insertDesign(report, rows))
        return false;
    return tx.commit() || fail();
}

} // namespace report_output
