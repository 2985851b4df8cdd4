#include "OfflineImport.h"

#include "core/LoginState.h"
#include "core/entry/ClsEntry.h"
#include "core/routines/DataAccess.h"
#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "core/schema/Schema.h"
#include "platform/Connection.h"
#include "platform/RowWriter.h"
#include "weighbridge/challan/ChallanSave.h"

#include <QDir>
#include <QSqlQuery>
#include <QUuid>
#include <algorithm>

namespace offlineimport {
namespace {

const QString kTable = QStringLiteral("RoyaltyPass");

// The columns copied unchanged from the local row to the server row: those
// the challan save writes, but the keys, the serial and the year and document
// values, which the import gives anew.
const QStringList& copiedColumns()
{
    static const QStringList c = [] {
        const QStringList given = {QStringLiteral("Id"), QStringLiteral("srno"), QStringLiteral("YearId"),
                                   QStringLiteral("dbc"), QStringLiteral("IO")};
        QStringList out;
        for (const QString& col : challan::challanColumns())
            if (!given.contains(col, Qt::CaseInsensitive))
                out << col;
        return out;
    }();
    return c;
}

// The declared kind of each copied column (one declaration serves both files).
const std::vector<ColType>& copiedTypes()
{
    static const std::vector<ColType> types = [] {
        std::vector<ColType> t;
        const schema::Table* table = schema::find(schema::Db::Year, kTable);
        for (const QString& name : copiedColumns()) {
            ColType type = ColType::Text;
            for (const schema::Col& col : table->cols)
                if (name.compare(QLatin1String(col.name), Qt::CaseInsensitive) == 0)
                    type = col.type;
            t.push_back(type);
        }
        return t;
    }();
    return types;
}

// A text of the local file without the control characters the server
// refuses (an offline row written before they were refused): removed, so
// that the row still reaches the server.
QString withoutControls(QString t)
{
    t.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0x7f;
    });
    return t;
}

// A value read from the local file, made ready to bind on either engine:
// dates as dates, whole numbers as integers, money and tons as exact decimals.
QVariant bindable(const QVariant& v, ColType type)
{
    switch (type) {
    case ColType::Date: return DateToDb(DateFromDb(v));
    case ColType::Int:
    case ColType::BigInt:
    case ColType::Flag:
        return v.isNull() ? QVariant(QMetaType::fromType<qint64>()) : QVariant(ValInt(ValueText(v)));
    case ColType::Double: return v.isNull() ? QVariant(QMetaType::fromType<double>()) : QVariant(v.toDouble());
    case ColType::Money:
    case ColType::Qty:
    case ColType::Rate: return v.isNull() ? QVariant(QMetaType::fromType<double>()) : Decimal::fromVariant(v).toVariant();
    default: return v.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(withoutControls(v.toString()));
    }
}

// By date, then by pass number in the numbers' order; the local Id keeps
// equal rows in the order they were written.
QString orderClause(const Dialect& d)
{
    return QStringLiteral(" ORDER BY r.%1, %2, r.Id").arg(d.ident(QStringLiteral("Date")), d.numberOrder(QStringLiteral("r.PassNo")));
}

struct LocalRow {
    int id = 0;
    QString key;             // ImportKey
    bool keyedBefore = false; // an earlier import attempt gave the key
    QVariant company, masterYear; // whose master copies gave the keys
    Stay stay = Stay::No;    // left in Master.db by this import
    bool done = false;       // the server holds it now: deleted locally
    QVariantList values;     // the copied columns, bindable
};

bool readLocalRows(Connection& local, const ImportTarget& target, std::vector<LocalRow>* rows)
{
    const Dialect& d = local.dialect();
    QStringList cols;
    for (const QString& c : copiedColumns())
        cols << QStringLiteral("r.") + d.ident(c);
    bool ok = false;
    QSqlQuery q = local.query(QStringLiteral("SELECT r.Id, r.ImportKey, r.CompanyCode, r.%1, r.MasterYear, %2 FROM %3 r")
                                      .arg(d.ident(QStringLiteral("Date")), cols.join(u", "), kTable) +
                                  orderClause(d),
                              {}, &ok);
    if (!ok)
        return false;
    const std::vector<ColType>& types = copiedTypes();
    constexpr int first = 5; // the copied columns' first place
    while (q.next()) {
        LocalRow r;
        r.id = q.value(0).toInt();
        r.key = q.value(1).toString().trimmed();
        r.keyedBefore = !r.key.isEmpty();
        r.company = bindable(q.value(2), ColType::Int);
        r.masterYear = bindable(q.value(4), ColType::Text);
        r.stay = stayOf(int(ValInt(ValueText(q.value(2)))), DateFromDb(q.value(3)), target);
        r.values.reserve(cols.size());
        for (int c = 0; c < cols.size(); ++c)
            r.values << bindable(q.value(c + first), types[size_t(c)]);
        rows->push_back(std::move(r));
    }
    return true;
}

// Gives every row this import copies and that has none its key, committed
// in Master.db before the server sees any row.
bool giveKeys(Connection& local, std::vector<LocalRow>& rows)
{
    auto wants = [](const LocalRow& r) { return r.key.isEmpty() && r.stay == Stay::No; };
    const bool needed = std::any_of(rows.begin(), rows.end(), wants);
    if (!needed)
        return true;
    TransactionGuard tr(local);
    bool ok = tr.ok();
    QSqlQuery set = ok ? local.prepare(QStringLiteral("UPDATE %1 SET ImportKey = ? WHERE Id = ? AND ImportKey IS NULL").arg(kTable), &ok)
                       : QSqlQuery();
    std::vector<QString> keys(rows.size());
    for (size_t i = 0; ok && i < rows.size(); ++i) {
        if (!wants(rows[i]))
            continue;
        keys[i] = QUuid::createUuid().toString(QUuid::WithoutBraces);
        ok = local.run(set, {keys[i], rows[i].id});
    }
    if (!ok || !tr.commit())
        return false;
    for (size_t i = 0; i < rows.size(); ++i)
        if (!keys[i].isEmpty())
            rows[i].key = keys[i];
    return true;
}

QString insertSql(const Dialect& d)
{
    QStringList cols = {QStringLiteral("Id"), QStringLiteral("srno")};
    cols += copiedColumns();
    cols << QStringLiteral("YearId") << QStringLiteral("dbc") << QStringLiteral("IO") << QStringLiteral("ImportKey")
         << QStringLiteral("CompanyCode") << QStringLiteral("MasterYear");
    return RowWriter::insertSql(d, kTable, cols);
}

QVariantList serverValues(const LocalRow& r, int id, const QString& srno, const QString& yearCode)
{
    QVariantList v;
    v.reserve(r.values.size() + 8);
    v << id << srno;
    v += r.values;
    v << yearCode << QStringLiteral("RCHL") << QStringLiteral("O") << r.key << r.company << r.masterYear;
    return v;
}

// Deletes exactly the rows whose keys the server now holds.
bool deleteCopied(Connection& local, const std::vector<LocalRow>& rows)
{
    if (std::none_of(rows.begin(), rows.end(), [](const LocalRow& r) { return r.done; }))
        return true;
    TransactionGuard tr(local);
    bool ok = tr.ok();
    QSqlQuery del =
        ok ? local.prepare(QStringLiteral("DELETE FROM %1 WHERE Id = ? AND ImportKey = ?").arg(kTable), &ok) : QSqlQuery();
    for (size_t i = 0; ok && i < rows.size(); ++i)
        if (rows[i].done)
            ok = local.run(del, {rows[i].id, rows[i].key});
    return ok && tr.commit();
}

} // namespace

ImportTarget ImportTarget::ofLogin()
{
    const LoginState& s = ls();
    return {s.YearCode, s.CompanyCode, s.FinYearFrom, s.FinYearTo, s.CompanyName};
}

Stay stayOf(int rowCompany, const QDate& rowDate, const ImportTarget& target)
{
    if (rowCompany > 0 && target.companyCode > 0 && rowCompany != target.companyCode)
        return Stay::OtherCompany;
    if (target.from.isValid() && target.to.isValid() &&
        (!rowDate.isValid() || rowDate < target.from || rowDate > target.to))
        return Stay::OtherYear;
    return Stay::No;
}

QString stayRemark(Stay stay)
{
    switch (stay) {
    case Stay::OtherCompany: return QStringLiteral("Not imported: another company's weighing");
    case Stay::OtherYear: return QStringLiteral("Not imported: dated outside the financial year");
    case Stay::No: break;
    }
    return {};
}

QString missingTableMessage(const Connection& local)
{
    return QStringLiteral("No offline weighing was saved to the server: the table %1 is not in %2.")
        .arg(kTable, QDir::toNativeSeparators(local.params().database));
}

QString otherCompanyMessage(int rows, const ImportTarget& target)
{
    if (rows <= 0)
        return {};
    return QStringLiteral("%1 offline weighing(s) were entered with the masters of another company and are not "
                          "imported into %2. They stay in Master.db for a login of their own company.")
        .arg(rows)
        .arg(target.companyName);
}

QString otherYearMessage(int rows, const ImportTarget& target)
{
    if (rows <= 0)
        return {};
    return QStringLiteral("%1 offline weighing(s) are dated outside the financial year %2 to %3 and are not "
                          "imported into it. They stay in Master.db for a login of their own year.")
        .arg(rows)
        .arg(FormatDate(target.from), FormatDate(target.to));
}

QStringList listHeadings()
{
    return {QStringLiteral("Date"),         QStringLiteral("Serial\nNo"),   QStringLiteral("Vehicle No"),
            QStringLiteral("Gross Weight"), QStringLiteral("Tare Weight"),  QStringLiteral("Net Weight"),
            QStringLiteral("Royalty Ton"),  QStringLiteral("Plant"),        QStringLiteral("R.Pass No"),
            QStringLiteral("Party Name"),   QStringLiteral("Material"),     QStringLiteral("Pcode"),
            QStringLiteral("Icode"),        QStringLiteral("Mcode")};
}

QString remarkHeading() { return QStringLiteral("Remark"); }

SqlCond listQuery(const Dialect& d)
{
    const QString name = QStringLiteral("(SELECT %1 FROM %2 m WHERE m.%3 = r.%4") + d.limit(1) + QStringLiteral(")");
    return SqlCond(
        QStringLiteral("SELECT r.Id, r.%1, r.InvoiceNo, r.VehicalNo, r.GrossWeight, r.TareWeight, r.NetWeight, "
                       "r.PassTon, %2, r.PassNo, %3, %4, r.PartyMid, r.Imid, r.PlantMid, r.CompanyCode FROM %5 r")
                .arg(d.ident(QStringLiteral("Date")),
                     name.arg(QStringLiteral("PName"), QStringLiteral("PartyMaster"), QStringLiteral("Pcode"),
                              QStringLiteral("PlantMid")),
                     name.arg(QStringLiteral("Pname"), QStringLiteral("PartyMaster"), QStringLiteral("Pcode"),
                              QStringLiteral("PartyMid")),
                     name.arg(QStringLiteral("Iname"), QStringLiteral("ItemMaster"), QStringLiteral("Icode"),
                              QStringLiteral("Imid")),
                     kTable)
            + orderClause(d),
        {});
}

ListedWeighing listedWeighing(const QSqlQuery& q)
{
    auto whole = [](const QVariant& v) { return Format(Val(ValueText(v)), u"#####0"); };
    auto key = [](const QVariant& v) { return QString::number(ValInt(ValueText(v))); };
    ListedWeighing w;
    w.id = q.value(0).toInt();
    w.date = DateFromDb(q.value(1));
    w.cells = {FormatDate(w.date),
               q.value(2).toString(),
               q.value(3).toString(),
               whole(q.value(4)),
               whole(q.value(5)),
               whole(q.value(6)),
               FormatQty(Decimal::fromVariant(q.value(7))),
               q.value(8).toString(),
               q.value(9).toString(),
               q.value(10).toString(),
               q.value(11).toString(),
               key(q.value(12)),
               key(q.value(13)),
               key(q.value(14))};
    w.companyCode = int(ValInt(ValueText(q.value(15))));
    return w;
}

QString nextSerial(const QString& serial)
{
    const QString s = serial.trimmed();
    return QString::number(ValInt(s) + 1).rightJustified(int(s.size()), QLatin1Char('0'));
}

ImportResult importOfflineWeighings(Connection& server, Connection& local, const QString& yearCode,
                                    const ImportProgress& progress)
{
    ImportTarget any;
    any.yearCode = yearCode;
    return importOfflineWeighings(server, local, any, progress);
}

ImportResult importOfflineWeighings(Connection& server, Connection& local, const ImportTarget& target,
                                    const ImportProgress& progress)
{
    ImportResult result;
    const QString& yearCode = target.yearCode;
    // The weighings' table gone from Master.db (the file replaced or the
    // table dropped since the list was read): said, never made anew empty
    // and reported as copied.
    if (!local.tableExists(kTable)) {
        result.error = {0, missingTableMessage(local)};
        return result;
    }
    std::vector<LocalRow> all;
    // A file of an older version gains the columns read here.
    if (!CreateLocalSchema(local, nullptr) || !readLocalRows(local, target, &all) || !giveKeys(local, all)) {
        result.error = entry::errNumFor(local);
        return result;
    }
    // The rows this import looks at: those it files, and those an earlier
    // attempt keyed, which may be on the server already.
    std::vector<LocalRow> rows;
    for (LocalRow& r : all) {
        if (r.stay == Stay::No || r.keyedBefore)
            rows.push_back(std::move(r));
        else
            ++(r.stay == Stay::OtherCompany ? result.otherCompany : result.otherYear);
    }
    if (rows.empty()) {
        result.ok = true;
        return result;
    }
    if (progress.begin)
        progress.begin(int(rows.size()));

    {
        TransactionGuard tr(server);
        bool ok = tr.ok();
        QSqlQuery insert = ok ? server.prepare(insertSql(server.dialect()), &ok) : QSqlQuery();
        const bool anyKeyedBefore =
            std::any_of(rows.begin(), rows.end(), [](const LocalRow& r) { return r.keyedBefore; });
        QSqlQuery seen;
        if (ok && anyKeyedBefore)
            seen = server.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ImportKey = ?").arg(kTable), &ok);

        int nextId = 0; // 0 until the first row has read the highest Id and serial
        QString nextSrno;
        for (size_t i = 0; ok && i < rows.size(); ++i) {
            const LocalRow& r = rows[i];
            if (r.keyedBefore) {
                ok = server.run(seen, {r.key}) && seen.next();
                const bool there = ok && seen.value(0).toInt() > 0;
                seen.finish();
                if (there) {
                    ++result.alreadyThere;
                    rows[i].done = true;
                    if (progress.step)
                        progress.step(int(i) + 1);
                    continue;
                }
            }
            if (!ok)
                break;
            if (r.stay != Stay::No) {
                ++(r.stay == Stay::OtherCompany ? result.otherCompany : result.otherYear);
                if (progress.step)
                    progress.step(int(i) + 1);
                continue;
            }
            if (nextId == 0) {
                // The first row queues this station behind the others that
                // number RoyaltyPass and reads the highest Id and serial; the
                // queue holds until the commit, so the rest follow on.
                QString srno;
                const NextNumberInsert first = InsertWithNextNumber(server, kTable, QStringLiteral("Id"), [&](int id) {
                    bool good = false;
                    srno = ClsEntry().GetNextCode(kTable, QStringLiteral("SrNo"),
                                                  SqlCond(QStringLiteral("dbc = ? AND YearId = ?"),
                                                          {QStringLiteral("RCHL"), yearCode}),
                                                  QString(), 6, QString(), &server, &good);
                    return good && server.run(insert, serverValues(r, id, srno, yearCode));
                });
                ok = first.ok;
                nextId = first.key + 1;
                nextSrno = nextSerial(srno);
            } else {
                ok = server.run(insert, serverValues(r, nextId, nextSrno, yearCode));
                ++nextId;
                nextSrno = nextSerial(nextSrno);
            }
            if (ok) {
                ++result.copied;
                rows[i].done = true;
                if (progress.step)
                    progress.step(int(i) + 1);
            }
        }
        insert.finish();
        if (!ok || !tr.commit()) {
            result.error = entry::errNumFor(server);
            result.copied = 0;
            result.alreadyThere = 0;
            result.otherCompany = 0;
            result.otherYear = 0;
            return result; // the guard rolls back
        }
    }
    result.ok = true;

    if (!deleteCopied(local, rows)) {
        result.localCleanupFailed = true;
        result.cleanupError = entry::errNumFor(local);
    }
    return result;
}

} // namespace offlineimport
