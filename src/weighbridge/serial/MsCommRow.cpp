/*
 * Keeps the weight reader's settings as a row of one table and derives the slip heading from it.
 * Reading has three outcomes: a row, an empty table, or a failure, told apart by the error text.
 * Loading answers an empty table with defaults in memory only, storeMissingReaderSettingsRow
 * writes them, and saving replaces the table's whole content. The heading uses the row only when
 * it was really stored.
 */
#include "MsCommRow.h"

#include "core/LoginState.h"
#include "core/routines/Numbers.h"
#include "platform/Connection.h"
#include "platform/RowWriter.h"

#include <QSqlQuery>
#include <QStringList>

namespace {

const char* const kTable = "MsCommSeting";

// Column order of the read below.
const char* const kColumns[] = {"CommPortNo", "setting",      "InBufferSize", "OutBufferSize", "RThreshold",
                                "InputLen",   "ParityReplace", "InterValTime", "ResultLen",     "LblMidStart",
                                "LessVal",    "pCOPY",         "HypReverce",   "CName",         "Add1",
                                "Add2",       "Add3"};

QString columnList(const Dialect& d, const QStringList& names)
{
    QStringList cols;
    for (const QString& c : names)
        cols << d.ident(c);
    return cols.join(QStringLiteral(", "));
}

// Gives the names in kColumns order, which readMsCommRow relies on when it fetches values by
// position.
QStringList allColumns()
{
    QStringList names;
    for (const char* c : kColumns)
        names << QLatin1String(c);
    return names;
}

// NULL stays an empty optional, so a number never entered is not taken for 0.
std::optional<qint64> wholeOf(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    return Decimal::fromVariant(v).toInt();
}

// The reverse of wholeOf: an empty optional becomes a null of integer type, which is stored as
// NULL and not as 0.
QVariant bindWhole(const std::optional<qint64>& v)
{
    return v ? QVariant(*v) : QVariant(QMetaType::fromType<qint64>());
}

bool insert(Connection& c, const RowValues& row)
{
    return RowWriter(c, QLatin1String(kTable)).insert(row).ok;
}

// Writes all the columns of kColumns; one added there needs a line here too, or a save would drop
// its value, since saving deletes the old row first.
bool insertRow(Connection& c, const MsCommRow& r)
{
    return insert(c, {{QStringLiteral("CommPortNo"), bindWhole(r.CommPortNo)},
                      {QStringLiteral("setting"), r.setting},
                      {QStringLiteral("InBufferSize"), bindWhole(r.InBufferSize)},
                      {QStringLiteral("OutBufferSize"), bindWhole(r.OutBufferSize)},
                      {QStringLiteral("RThreshold"), bindWhole(r.RThreshold)},
                      {QStringLiteral("InputLen"), bindWhole(r.InputLen)},
                      {QStringLiteral("ParityReplace"), r.ParityReplace},
                      {QStringLiteral("InterValTime"), bindWhole(r.InterValTime)},
                      {QStringLiteral("ResultLen"), bindWhole(r.ResultLen)},
                      {QStringLiteral("LblMidStart"), bindWhole(r.LblMidStart)},
                      {QStringLiteral("LessVal"), bindWhole(r.LessVal)},
                      {QStringLiteral("pCOPY"), bindWhole(r.pCOPY)},
                      {QStringLiteral("HypReverce"), r.HypReverce ? 1 : 0},
                      {QStringLiteral("CName"), r.CName},
                      {QStringLiteral("Add1"), r.Add1},
                      {QStringLiteral("Add2"), r.Add2},
                      {QStringLiteral("Add3"), r.Add3}});
}

} // namespace

// Each number set here is dereferenced unchecked in storeMissingReaderSettingsRow, so none of them
// may be left empty.
MsCommRow createdRowDefaults()
{
    MsCommRow r;
    r.CommPortNo = 1;
    r.setting = QStringLiteral("2400,N,8,1");
    r.InBufferSize = 1024;
    r.OutBufferSize = 100;
    r.RThreshold = 6;
    r.InputLen = 10;
    r.ParityReplace = QStringLiteral("?");
    r.InterValTime = 10;
    r.ResultLen = 5;
    r.LblMidStart = 2;
    r.pCOPY = 2;
    return r;
}

// The created row plus what it leaves open: LessVal 1 and the login's company name with two
// address lines. Add3 is not filled.
MsCommRow windowDefaults(const LoginState& st)
{
    MsCommRow r = createdRowDefaults();
    r.LessVal = 1;
    r.CName = st.CompanyName;
    r.Add1 = st.CompanyAdd1;
    r.Add2 = st.CompanyAdd2;
    return r;
}

// With no row to return, the error text decides: empty means the table has no row, filled means
// the read failed. A caller that passes no error pointer cannot tell the two apart.
std::optional<MsCommRow> readMsCommRow(Connection& c, QString* error)
{
    // Cleared first, so that text left from an earlier call does not pass for a failure of this
    // one.
    if (error)
        error->clear();
    if (!c.ensureOpen()) {
        if (error)
            *error = c.errorText();
        return std::nullopt;
    }
    bool ok = false;
    QSqlQuery q = c.query(QStringLiteral("SELECT %1 FROM %2").arg(columnList(c.dialect(), allColumns()), QLatin1String(kTable))
                              + c.dialect().limit(1),
                          {}, &ok);
    if (!ok) {
        if (error)
            *error = c.errorText();
        return std::nullopt;
    }
    if (!q.next())
        return std::nullopt;
    MsCommRow r;
    // The positions follow kColumns: a column inserted in the middle there shifts every index
    // after it.
    r.CommPortNo = wholeOf(q.value(0));
    r.setting = q.value(1).toString();
    r.InBufferSize = wholeOf(q.value(2));
    r.OutBufferSize = wholeOf(q.value(3));
    r.RThreshold = wholeOf(q.value(4));
    r.InputLen = wholeOf(q.value(5));
    r.ParityReplace = q.value(6).toString();
    r.InterValTime = wholeOf(q.value(7));
    r.ResultLen = wholeOf(q.value(8));
    r.LblMidStart = wholeOf(q.value(9));
    r.LessVal = wholeOf(q.value(10));
    r.pCOPY = wholeOf(q.value(11));
    // NULL counts as false and any number other than 0 as true; insertRow writes 1 or 0.
    r.HypReverce = wholeOf(q.value(12)).value_or(0) != 0;
    r.CName = q.value(13).toString();
    r.Add1 = q.value(14).toString();
    r.Add2 = q.value(15).toString();
    r.Add3 = q.value(16).toString();
    return r;
}

ReaderSettingsRow loadReaderSettingsRow(Connection& c)
{
    ReaderSettingsRow out;
    QString error;
    out.row = readMsCommRow(c, &error);
    // Defaults are for an empty table only. After a failed read the row stays empty, so stored
    // settings are not masked by made-up ones.
    if (out.row || !error.isEmpty())
        return out;
    // Nothing is stored for it: the row is written when the clerk saves the
    // settings (a new site's setup stores it).
    out.row = createdRowDefaults();
    // Tells setSlipHeading that this row's heading was never stored.
    out.defaults = true;
    return out;
}

bool storeMissingReaderSettingsRow(Connection& c)
{
    QString error;
    // A row already there gives true and a failed read gives false, both without writing; only an
    // empty table goes on to the insert.
    if (readMsCommRow(c, &error) || !error.isEmpty())
        return error.isEmpty();
    const MsCommRow r = createdRowDefaults();
    // Eleven values; LessVal, HypReverce and the heading stay empty (NULL).
    return insert(c, {{QStringLiteral("CommPortNo"), *r.CommPortNo},
                      {QStringLiteral("setting"), r.setting},
                      {QStringLiteral("InBufferSize"), *r.InBufferSize},
                      {QStringLiteral("OutBufferSize"), *r.OutBufferSize},
                      {QStringLiteral("RThreshold"), *r.RThreshold},
                      {QStringLiteral("InputLen"), *r.InputLen},
                      {QStringLiteral("ParityReplace"), r.ParityReplace},
                      {QStringLiteral("InterValTime"), *r.InterValTime},
                      {QStringLiteral("ResultLen"), *r.ResultLen},
                      {QStringLiteral("LblMidStart"), *r.LblMidStart},
                      {QStringLiteral("pCOPY"), *r.pCOPY}});
}

// Deletes every row and inserts the new one in one transaction, so a successful save leaves
// exactly one row.
bool saveMsCommRow(Connection& c, const MsCommRow& row, QString* error)
{
    // Runs before the guard goes out of scope, so the error text is taken ahead of the rollback.
    auto fail = [&] {
        if (error)
            *error = c.errorText();
        return false;
    };
    if (!c.ensureOpen())
        return fail();
    // Must be open before the DELETE, or a failed insert would leave the table empty.
    TransactionGuard tr(c);
    if (!tr.ok())
        return fail();
    if (!c.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(kTable))) || !insertRow(c, row))
        return fail(); // the guard rolls back: the old row stays
    if (!tr.commit())
        return fail();
    return true;
}

// Fills the heading from the login's company first, then lets a stored row replace it. Without
// withRemark, SlipAdd3 keeps whatever it held.
void setSlipHeading(LoginState& st, const ReaderSettingsRow& s, bool withRemark)
{
    st.SlipCompanyName = st.CompanyName;
    st.SlipAdd1 = st.CompanyAdd1;
    st.SlipAdd2 = st.CompanyAdd2;
    if (withRemark)
        st.SlipAdd3 = st.CompanyAdd3;
    // After a failed read, or with defaults, the company heading stands; the default row's empty
    // name and address would otherwise blank it.
    if (!s.row || s.defaults)
        return;
    // The stored heading replaces the company's as a whole: an empty stored Add2 gives an empty
    // line, not the company's second address line.
    st.SlipCompanyName = s.row->CName;
    st.SlipAdd1 = s.row->Add1;
    st.SlipAdd2 = s.row->Add2;
    if (withRemark)
        st.SlipAdd3 = s.row->Add3;
}
