#include "YearRules.h"

#include "core/LoginState.h"
#include "core/entry/DbErrors.h"
#include "core/routines/DataAccess.h"
#include "core/routines/Dates.h"
#include "core/work/KeptSessions.h"
#include "core/work/LongWork.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/FileRemoval.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>

#include <optional>

namespace years {

bool loadCompanies(Connection& cn, QList<CompanyItem>* out)
{
    out->clear();
    bool ok = cn.ensureOpen();
    QSqlQuery q;
    if (ok)
        q = cn.query(QStringLiteral("SELECT ccode, cname FROM CompanyMast"), {}, &ok);
    while (ok && q.next())
        out->append({q.value(0).toInt(), ValueText(q.value(1))});
    return ok;
}

bool loadYears(Connection& cn, int coCode, QList<YearItem>* out)
{
    out->clear();
    bool ok = cn.ensureOpen();
    QSqlQuery q;
    if (ok)
        q = cn.query(QStringLiteral("SELECT YearId, finyear FROM tbYear WHERE cocode = ? ORDER BY finyear DESC"),
                     {coCode}, &ok);
    while (ok && q.next())
        out->append({q.value(0).toInt(), ValueText(q.value(1))});
    return ok;
}

// ---- new year ------------------------------------------------------------------

namespace {
QDate withYear(const QDate& d, int year)
{
    const QDate first(year, d.month(), 1);
    return first.isValid() ? QDate(year, d.month(), qMin(d.day(), first.daysInMonth())) : QDate();
}
} // namespace

Proposal proposeNextYear(const QString& oldFinYear, const QDate& shownFrom, const QDate& shownTo)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{4})-(\\d{4})$"));
    Proposal p;
    const QRegularExpressionMatch m = form.match(oldFinYear.trimmed());
    if (!m.hasMatch() || !shownFrom.isValid() || !shownTo.isValid())
        return p;
    p.from = withYear(shownFrom, m.captured(1).toInt() + 1);
    p.to = withYear(shownTo, m.captured(2).toInt() + 1);
    p.ok = p.from.isValid() && p.to.isValid();
    return p;
}

QDate yearEndFrom(const QDate& start) { return start.isValid() ? start.addYears(1).addDays(-1) : QDate(); }

QString finYearOf(const QDate& from, const QDate& to)
{
    return QString::number(from.year()) + QLatin1Char('-') + QString::number(to.year());
}

bool yearExists(Connection& cn, int coCode, const QDate& from, bool* failed)
{
    bool ok = cn.ensureOpen();
    QVariant v;
    if (ok)
        v = cn.scalar(QStringLiteral("SELECT YearId FROM tbYear WHERE cocode = ? AND FromDate = ?") + cn.dialect().limit(1),
                      {coCode, DateToDb(from)}, &ok);
    if (failed)
        *failed = !ok;
    return ok && v.isValid();
}

NewYearOutcome createYear(Connection& cn, int coCode, const QDate& from, const QDate& to, const QString& dbName)
{
    NewYearOutcome out;
    auto fail = [&] {
        const entry::ErrNumDesc e = entry::errNumFor(cn);
        out.errorText = e.desc;
        out.errorNumber = QString::number(qint64(e.num));
        return out;
    };
    if (!cn.ensureOpen())
        return fail();
    TransactionGuard tr(cn);
    if (!tr.ok())
        return fail();
    bool failed = false;
    if (yearExists(cn, coCode, from, &failed)) {
        out.ok = out.existed = true;
        return out;
    }
    if (failed)
        return fail();
    // A year made in the main database says so (NamesMainDatabase).
    const QString yearDb = NamesMainDatabase(dbName) ? QStringLiteral("") : dbName;
    bool overflow = false;
    bool madeMeanwhile = false;
    const NextNumberInsert r = InsertWithNextNumber(cn, QStringLiteral("tbYear"), QStringLiteral("YearId"), [&](int id) {
        // Looked at again once this station's turn for the numbers has come:
        // another station may have made the year while this one waited.
        bool lookFailed = false;
        madeMeanwhile = yearExists(cn, coCode, from, &lookFailed);
        if (madeMeanwhile || lookFailed)
            return false;
        if (id > kMaxYearId) {
            overflow = true;
            return false;
        }
        return cn.exec(QStringLiteral("INSERT INTO tbYear (YearId, cocode, FromDate, ToDate, finyear, DataBaseName, "
                                      "EndYrP, CloseYrP, EndYrC, CloseYrC) VALUES (?, ?, ?, ?, ?, ?, 0, 0, 0, 0)"),
                       {id, coCode, DateToDb(from), DateToDb(to), finYearOf(from, to), yearDb});
    });
    if (madeMeanwhile) {
        out.ok = out.existed = true;
        return out;
    }
    if (overflow) {
        out.errorText = QStringLiteral("Overflow");
        out.errorNumber = QStringLiteral("6");
        return out;
    }
    if (!r.ok || !tr.commit())
        return fail();
    out.ok = true;
    out.yearId = r.key;
    return out;
}

// ---- change of company or year ----------------------------------------------

bool ChangeCompanyYear(int coCode, const QString& companyName, int yearId, QString* error)
{
    LoginState& s = ls();
    const LoginState before = s;
    // The year's and the company's rows are read before anything changes: a
    // read that failed leaves the program in the year and company it was in
    // (a row not there leaves the values it had).
    const auto readFailed = [&] {
        const QString why = CnMain().errorText();
        if (why.isEmpty())
            return false;
        if (error)
            *error = why;
        ls() = before;
        return true;
    };
    if (!LoadYearValues(yearId) && readFailed())
        return false;
    const bool companyRead = LoadCompanyValues(coCode, companyName);
    if (!companyRead && readFailed())
        return false;
    if (companyRead) {
        const std::optional<QString> remark = LookupValue(CnMain(), QStringLiteral("CompanyMast"),
                                                          QStringLiteral("BRmk3"), QStringLiteral("ccode = ?"), {coCode});
        if (!remark) {
            if (!readFailed()) {
                if (error)
                    *error = QStringLiteral("The company's details could not be read.");
                ls() = before;
            }
            return false;
        }
        s.BillRemark3 = *remark;
    }
    // The year connection is opened afresh on the year's database; while it
    // is the main database it is the main connection itself, which stays open.
    if (s.CnYear && s.CnYear != s.CnMain)
        s.CnYear->close();
    if (!OpenYear()) {
        if (error)
            *error = CnYear().errorText();
        ls() = before;
        OpenYear();
        return false;
    }
    s.CompanyCode = coCode;
    s.CompanyName = companyName;
    // The server sessions kept for the next work are of the year left.
    work::LongWork::letKeptSessionsGo();
    return true;
}

// ---- removal ---------------------------------------------------------------------

bool isWorkingYear(int coCode, const QString& finYear)
{
    return finYear == ls().CurrentFinYear && coCode == ls().CompanyCode;
}

namespace {
bool sameName(const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

bool isPg() { return GetConnectionParams(QString()).driver == QLatin1String("QPSQL"); }

// A database name fit to be written into a statement, and a file name of
// the data folder itself (no folder in it).
bool plainName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

// A database that a removed year may take with it: one of a year, never the
// data folder's own files (the local copy of the masters, the hand-over
// files) nor the server's own databases. A data file must lie in the data
// folder and hold the year's tables. "" when it may go, else why not;
// `unread` (when given) is set when the file could not be read, so that
// nothing was learnt of it.
QString notAYearDatabase(const QString& name, bool* unread = nullptr)
{
    if (unread)
        *unread = false;
    const QString refusal = QStringLiteral("it is not a year database of the data folder.");
    static const QStringList own{QStringLiteral("Master"), QStringLiteral("Royalty"), QStringLiteral("Main"),
                                 QStringLiteral("postgres"), QStringLiteral("template0"), QStringLiteral("template1")};
    if (!plainName(name) || own.contains(name, Qt::CaseInsensitive))
        return refusal;
    if (isPg())
        return QString();
    ConnectionParams p = GetConnectionParams(name);
    if (QFileInfo(p.database).absolutePath() != QDir(AppEnv::home()).absolutePath())
        return refusal;
    p.readOnly = true;
    Connection file;
    std::optional<bool> year = file.open(p) ? file.hasTable(QStringLiteral("RoyaltyPass")) : std::nullopt;
    if (year && *year)
        year = file.hasTable(QStringLiteral("Sale"));
    if (!year) {
        if (unread)
            *unread = true;
        return QStringLiteral("its data file %1 could not be read (%2).")
            .arg(QDir::toNativeSeparators(p.database), file.errorText());
    }
    return *year ? QString() : refusal;
}

// The data file (SQLite) or the database on the server: is it there?
// Nothing when the server could not be asked (*why tells why).
std::optional<bool> databaseThere(const QString& name, QString* where, QString* why)
{
    if (!isPg()) {
        *where = GetConnectionParams(name).database;
        return QFileInfo::exists(*where);
    }
    *where = name;
    if (!plainName(name))
        return false;
    Connection admin;
    bool read = admin.open(GetConnectionParams(QStringLiteral("postgres")));
    QVariant found;
    if (read)
        found = admin.scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"),
                             {GetConnectionParams(name).database}, &read);
    if (!read) {
        *why = QStringLiteral("whether its database %1 is there could not be read (%2).").arg(name, admin.errorText());
        return std::nullopt;
    }
    return found.isValid();
}

// Why the server did not drop a year's database, in the program's words
// (a lost or closed connection tells its own, with the next step).
QString notDroppedOnServer(const Connection& c, const QString& database)
{
    const QString code = c.errorCode();
    if (code == QLatin1String("55006") || code == QLatin1String("55P03"))
        return QStringLiteral("another station is still working in it (its database %1 is in use).\r\n"
                              "Try again once every station has left that year.")
            .arg(database);
    if (code == QLatin1String("42501"))
        return QStringLiteral("the server login of this station may not remove its database %1.").arg(database);
    // A lost, closed or stopped connection: its own message, with the next step.
    for (const char* own : {"08", "closed", "stopped", "busy"})
        if (code.startsWith(QLatin1String(own)))
            return c.errorText();
    return QStringLiteral("the server did not remove its database %1%2.")
        .arg(database, code.isEmpty() ? QString() : QStringLiteral(" (error %1)").arg(code));
}

// The year's database removed; false, and *why in the program's words,
// when it could not be.
bool dropDatabase(const QString& name, QString* why)
{
    if (!isPg()) {
        // Never while a connection has the file open (its saves would be
        // told done and lost), as the server refuses to drop a database in use.
        const QString path = GetConnectionParams(name).database;
        QString holder, error;
        switch (platform::removeDataFile(path, &holder, &error)) {
        case platform::FileRemoval::Removed: return true;
        case platform::FileRemoval::InUse:
            *why = QStringLiteral("its data file %1 is in use: %2 has it open.\r\n"
                                  "Try again once every station has left that year and its works have ended.")
                       .arg(QDir::toNativeSeparators(path), holder);
            return false;
        case platform::FileRemoval::Failed: break;
        }
        *why = QStringLiteral("its data file %1 could not be removed (%2).\r\n"
                              "Check that the data folder may be written.")
                   .arg(QDir::toNativeSeparators(path), error);
        return false;
    }
    // This station's sessions kept for its next work are no holders; nor
    // are those another station keeps idle on the database: they are ended
    // there (never a session a work uses). The name was checked to hold
    // only letters, digits and _.
    const QString database = GetConnectionParams(name).database;
    if (!plainName(name)) {
        *why = notAYearDatabase(name);
        return false;
    }
    work::LongWork::letKeptSessionsGo();
    {
        Connection there;
        if (there.open(GetConnectionParams(name)) && !work::endKeptSessionsOn(there)) {
            *why = notDroppedOnServer(there, database);
            return false;
        }
    }
    Connection admin;
    if (admin.open(GetConnectionParams(QStringLiteral("postgres")))
        && admin.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + database))
        return true;
    *why = notDroppedOnServer(admin, database);
    return false;
}
} // namespace

RemoveOutcome removeYear(Connection& cn, int yearId)
{
    RemoveOutcome out;
    auto fail = [&] {
        out.result = RemoveResult::Failed;
        out.errorText = cn.errorText();
        return out;
    };
    if (!cn.ensureOpen())
        return fail();
    bool ok = false;
    QSqlQuery q = cn.query(QStringLiteral("SELECT DataBaseName FROM tbYear WHERE YearId = ?"), {yearId}, &ok);
    if (!ok)
        return fail();
    if (!q.next()) {
        out.result = RemoveResult::NoRow;
        return out;
    }
    const QString db = ValueText(q.value(0)).trimmed();
    out.database = db;
    bool shared = NamesMainDatabase(db) || sameName(db, ls().YearDbName);
    if (!shared) {
        const QVariant other = cn.scalar(QStringLiteral("SELECT COUNT(*) FROM tbYear WHERE YearId <> ? AND ")
                                             + cn.dialect().ciEquals(QStringLiteral("TRIM(DataBaseName)"),
                                                                     QStringLiteral("TRIM(?)")),
                                         {yearId, db}, &ok);
        if (!ok)
            return fail();
        shared = other.toInt() > 0;
    }
    if (!shared) {
        const std::optional<bool> there = databaseThere(db, &out.database, &out.errorText);
        if (!there) {
            // Not known: the year and its database both stay.
            out.result = RemoveResult::NotRemoved;
            return out;
        }
        if (!*there) {
            out.result = RemoveResult::DataMissing;
            return out;
        }
    }
    // A name that is no year database of its own: the year goes, and
    // whatever the name points at stays.
    bool unread = false;
    const QString foreign = shared ? QString() : notAYearDatabase(db, &unread);
    if (unread) {
        // Whose the file is was not learnt: the year and its file both stay.
        out.result = RemoveResult::NotRemoved;
        out.errorText = foreign;
        return out;
    }
    // The year's own database goes with its row or not at all: the row is
    // deleted in a transaction that commits once the database is gone.
    TransactionGuard tr(cn);
    if (!tr.ok() || !cn.exec(QStringLiteral("DELETE FROM tbYear WHERE YearId = ?"), {yearId}))
        return fail();
    if (!shared && foreign.isEmpty() && !dropDatabase(db, &out.errorText)) {
        out.result = RemoveResult::NotRemoved;
        return out; // the row stays (rolled back)
    }
    if (!tr.commit())
        return fail();
    out.result = RemoveResult::Deleted;
    if (!foreign.isEmpty()) {
        out.result = RemoveResult::DatabaseKept;
        out.errorText = foreign;
    }
    return out;
}

} // namespace years
