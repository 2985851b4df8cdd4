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
#include <QHash>
#include <QSet>
#include <QUuid>
#include <algorithm>
#include <span>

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
    QVariantList values;     // the copied columns, bindable: read with the row's part
};

// How often the read of the local rows asks whether the import is stopped.
constexpr int kAskEveryRows = 1000;

bool stoppedNow(const ImportProgress& progress) { return progress.stopped && progress.stopped(); }

// Every local row in import order, without its copied columns (read with
// its part: a year's offline weighings are never held whole). False when
// the read fails or the import is stopped meanwhile (*stopped set).
bool readLocalRows(Connection& local, const ImportTarget& target, const ImportProgress& progress,
                   std::vector<LocalRow>* rows, bool* stopped)
{
    const Dialect& d = local.dialect();
    bool ok = false;
    QSqlQuery q = local.query(QStringLiteral("SELECT r.Id, r.ImportKey, r.CompanyCode, r.%1, r.MasterYear FROM %2 r")
                                      .arg(d.ident(QStringLiteral("Date")), kTable) +
                                  orderClause(d),
                              {}, &ok);
    if (!ok)
        return false;
    while (q.next()) {
        if (rows->size() % kAskEveryRows == 0 && stoppedNow(progress)) {
            *stopped = true;
            return false;
        }
        LocalRow r;
        r.id = q.value(0).toInt();
        r.key = q.value(1).toString().trimmed();
        r.keyedBefore = !r.key.isEmpty();
        r.company = bindable(q.value(2), ColType::Int);
        r.masterYear = bindable(q.value(4), ColType::Text);
        r.stay = stayOf(int(ValInt(ValueText(q.value(2)))), DateFromDb(q.value(3)), target);
        rows->push_back(std::move(r));
    }
    return true;
}

QString marks(qsizetype n) { return QStringList(n, QStringLiteral("?")).join(u", "); }

// The copied columns of a part's rows, bindable, and each row's key as
// Master.db holds it (giveKeys first). A row no longer there is left
// without values: it is not copied, and stays out of the counts.
bool readValues(Connection& local, std::span<LocalRow> part)
{
    const Dialect& d = local.dialect();
    QStringList cols;
    for (const QString& c : copiedColumns())
        cols << d.ident(c);
    QVariantList ids;
    QHash<int, LocalRow*> byId;
    for (LocalRow& r : part) {
        ids << r.id;
        byId.insert(r.id, &r);
        r.values.clear();
    }
    bool ok = false;
    QSqlQuery q = local.query(QStringLiteral("SELECT Id, ImportKey, %1 FROM %2 WHERE Id IN (%3)")
                                  .arg(cols.join(u", "), kTable, marks(ids.size())),
                              ids, &ok);
    if (!ok)
        return false;
    const std::vector<ColType>& types = copiedTypes();
    while (q.next()) {
        LocalRow* r = byId.value(q.value(0).toInt());
        if (!r)
            continue;
        r->key = q.value(1).toString().trimmed();
        r->values.reserve(cols.size());
        for (int c = 0; c < cols.size(); ++c)
            r->values << bindable(q.value(c + 2), types[size_t(c)]);
    }
    return true;
}

// The import's own key: a UUID's first 28 hex digits. Each row's key is
// made of it and the row's local Id, unique wherever the row goes (the Id
// is unique in Master.db, the import's key in the world) and within the 40
// characters of the column.
QString importKey() { return QUuid::createUuid().toString(QUuid::Id128).left(28) + QLatin1Char('-'); }

// Gives every row this import files and that has none its key, committed in
// Master.db before the server sees any: one statement a part's worth of
// rows, all in one transaction, the rows taken in the order of their Ids (a
// statement's rows then lie together in the file and each page of the table
// is read and written once, where the import's order puts a part's rows all
// over it). False when a statement fails or the import is stopped
// meanwhile (*stopped set): nothing is given then.
bool giveKeys(Connection& local, std::span<const LocalRow> rows, const ImportProgress& progress, bool* stopped)
{
    std::vector<int> sorted;
    for (const LocalRow& r : rows)
        if (r.key.isEmpty() && r.stay == Stay::No)
            sorted.push_back(r.id);
    if (sorted.empty())
        return true;
    std::sort(sorted.begin(), sorted.end());
    QVariantList ids;
    ids.reserve(qsizetype(sorted.size()));
    for (int id : sorted)
        ids << id;
    const QString key = importKey();
    TransactionGuard tr(local);
    if (!tr.ok())
        return false;
    for (qsizetype from = 0; from < ids.size(); from += kPartRows) {
        if (stoppedNow(progress)) {
            *stopped = true;
            return false;
        }
        const QVariantList some = ids.mid(from, kPartRows);
        if (!local.exec(QStringLiteral("UPDATE %1 SET ImportKey = ? || Id WHERE (ImportKey IS NULL OR "
                                       "TRIM(ImportKey) = '') AND Id IN (%2)")
                            .arg(kTable, marks(some.size())),
                        QVariantList{key} + some))
            return false;
    }
    return tr.commit();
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

// Deletes exactly the rows whose keys the server now holds, in one
// transaction, one statement a part's worth of rows taken in the order of
// their Ids (as giveKeys): a row of those Ids that holds one of their keys
// (a row written meanwhile under one of the Ids holds none). The number of
// rows it was to delete, `*rowsDone`.
bool deleteCopied(Connection& local, std::span<const LocalRow> rows, int* rowsDone)
{
    std::vector<const LocalRow*> done;
    for (const LocalRow& r : rows)
        if (r.done)
            done.push_back(&r);
    std::sort(done.begin(), done.end(), [](const LocalRow* a, const LocalRow* b) { return a->id < b->id; });
    QVariantList ids, keys;
    ids.reserve(qsizetype(done.size()));
    keys.reserve(qsizetype(done.size()));
    for (const LocalRow* r : done) {
        ids << r->id;
        keys << r->key;
    }
    *rowsDone = int(ids.size());
    if (ids.isEmpty())
        return true;
    TransactionGuard tr(local);
    if (!tr.ok())
        return false;
    for (qsizetype from = 0; from < ids.size(); from += kPartRows) {
        const qsizetype n = std::min<qsizetype>(kPartRows, ids.size() - from);
        if (!local.exec(QStringLiteral("DELETE FROM %1 WHERE Id IN (%2) AND ImportKey IN (%3)").arg(kTable, marks(n), marks(n)),
                        ids.mid(from, n) + keys.mid(from, n)))
            return false;
    }
    return tr.commit();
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

QString partlySavedMessage(const ImportResult& result)
{
    if (!result.stopped)
        return {};
    return QStringLiteral("Saving Cancelled. %1 offline weighing(s) were saved to the server; the others stay in "
                          "Master.db for the next Save To Online Server.")
        .arg(result.copied + result.alreadyThere);
}

namespace {
QString notRemovedNote(int rows)
{
    return QStringLiteral("%1 of the weighings saved could not be removed from Master.db: the next Save To Online "
                          "Server removes them without saving them again.")
        .arg(rows);
}
} // namespace

QString failedMessage(const ImportResult& result)
{
    const QString error = entry::errorMessage(result.error.num, result.error.desc);
    if (result.weighings == 0)
        return error; // failed before the weighings were read: nothing was looked at
    const int saved = result.copied + result.alreadyThere;
    QString counts;
    if (saved == 0)
        counts = QStringLiteral("No offline weighing was saved to the server: all %1 stay in Master.db for the next "
                                "Save To Online Server.")
                     .arg(result.left);
    else
        counts = QStringLiteral("%1 offline weighing(s) were saved to the server before the error; the other %2 stay "
                                "in Master.db for the next Save To Online Server.")
                     .arg(saved)
                     .arg(result.left);
    QStringList said{error, counts};
    if (result.notRemoved > 0)
        said << notRemovedNote(result.notRemoved);
    return said.join(QStringLiteral("\r\n"));
}

QString notRemovedMessage(const ImportResult& result)
{
    if (!result.localCleanupFailed)
        return {};
    return entry::errorMessage(result.cleanupError.num, result.cleanupError.desc) + QStringLiteral("\r\n")
           + notRemovedNote(result.notRemoved);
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

namespace {

// What a part wrote: added to the import's counts once its commit has gone through.
struct PartCounts {
    int copied = 0, alreadyThere = 0, otherCompany = 0, otherYear = 0;
};

// The part's rows written to the server in a transaction of their own and
// committed; `before`: the rows of the parts before it. False when a row
// or the commit fails or the import is stopped: the part is rolled back.
bool savePart(Connection& server, std::span<LocalRow> part, const QString& yearCode, int before,
              const ImportProgress& progress, PartCounts* counts)
{
    TransactionGuard tr(server);
    bool ok = tr.ok();
    QSqlQuery insert = ok ? server.prepare(insertSql(server.dialect()), &ok) : QSqlQuery();
    // The keys an earlier attempt gave that the server holds, looked up
    // together.
    QVariantList keyedBefore;
    for (const LocalRow& r : part)
        if (r.keyedBefore && !r.values.isEmpty())
            keyedBefore << r.key;
    QSet<QString> there;
    if (ok && !keyedBefore.isEmpty())
        ok = server.forEachRow(QStringLiteral("SELECT ImportKey FROM %1 WHERE ImportKey IN (%2)")
                                   .arg(kTable, marks(keyedBefore.size())),
                               keyedBefore, [&](const QSqlQuery& q) {
                                   there.insert(q.value(0).toString());
                                   return true;
                               });

    int nextId = 0; // 0 until the part's first row has read the highest Id and serial
    QString nextSrno;
    const auto told = [&](size_t i) {
        if (progress.step)
            progress.step(before + int(i) + 1);
    };
    for (size_t i = 0; ok && i < part.size(); ++i) {
        if (stoppedNow(progress))
            return false;
        LocalRow& r = part[i];
        if (r.values.isEmpty()) {
            told(i); // gone from Master.db since it was listed
            continue;
        }
        if (r.keyedBefore && there.contains(r.key)) {
            ++counts->alreadyThere;
            r.done = true;
            told(i);
            continue;
        }
        if (r.stay != Stay::No) {
            ++(r.stay == Stay::OtherCompany ? counts->otherCompany : counts->otherYear);
            told(i);
            continue;
        }
        if (nextId == 0) {
            // The first row queues this station behind the others that
            // number RoyaltyPass and reads the highest Id and serial; the
            // queue holds until the part's commit, so the rest follow on.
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
            ++counts->copied;
            r.done = true;
            told(i);
        }
    }
    insert.finish();
    return ok && tr.commit(); // else the guard rolls back
}

} // namespace

ImportResult importOfflineWeighings(Connection& server, Connection& local, const ImportTarget& target,
                                    const ImportProgress& progress)
{
    ImportResult result;
    // The weighings' table gone from Master.db (the file replaced or the
    // table dropped since the list was read): said, never made anew empty
    // and reported as copied. A file that cannot be read says why.
    bool read = false;
    const QVariant tables =
        local.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)"),
                     {kTable}, &read);
    if (!read) {
        result.error = entry::errNumFor(local);
        return result;
    }
    if (tables.toInt() == 0) {
        result.error = {0, missingTableMessage(local)};
        return result;
    }
    std::vector<LocalRow> all;
    // A file of an older version gains the columns read here.
    bool stopped = false;
    if (!CreateLocalSchema(local, nullptr) || !readLocalRows(local, target, progress, &all, &stopped)) {
        if (stopped)
            result.stopped = true;
        else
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
    all = {};
    result.weighings = int(rows.size());
    if (rows.empty()) {
        result.ok = true;
        return result;
    }
    if (progress.begin)
        progress.begin(int(rows.size()));
    if (!giveKeys(local, rows, progress, &stopped)) {
        if (stopped)
            result.stopped = true;
        else
            result.error = entry::errNumFor(local);
        result.left = int(std::count_if(rows.begin(), rows.end(), [](const LocalRow& r) { return r.stay == Stay::No; }));
        return result;
    }

    size_t saved = 0;   // the rows of the parts committed
    size_t removed = 0; // of those, the rows whose local delete was done (or tried)
    // The rows saved since the last removal leave Master.db (a row left
    // there keeps its key, and the next import only deletes it).
    const auto removeSaved = [&] {
        if (removed == saved)
            return;
        if (progress.removing)
            progress.removing(int(saved));
        int rowsDone = 0;
        if (!deleteCopied(local, std::span<const LocalRow>(rows.data() + removed, saved - removed), &rowsDone)) {
            if (!result.localCleanupFailed)
                result.cleanupError = entry::errNumFor(local);
            result.localCleanupFailed = true;
            result.notRemoved += rowsDone;
        }
        removed = saved;
    };
    while (saved < rows.size()) {
        if (stoppedNow(progress)) {
            result.stopped = true;
            break;
        }
        const std::span<LocalRow> part(rows.data() + saved, std::min(size_t(kPartRows), rows.size() - saved));
        if (!readValues(local, part)) {
            result.error = entry::errNumFor(local);
            break;
        }
        PartCounts counts;
        if (!savePart(server, part, target.yearCode, int(saved), progress, &counts)) {
            // A statement refused for the stop, or the commit given up for
            // it, is the stop's: nothing of the part stays.
            if (stoppedNow(progress))
                result.stopped = true;
            else
                result.error = entry::errNumFor(server);
            break;
        }
        result.copied += counts.copied;
        result.alreadyThere += counts.alreadyThere;
        result.otherCompany += counts.otherCompany;
        result.otherYear += counts.otherYear;
        saved += part.size();
        for (LocalRow& r : part)
            r.values = {};
        if (saved - removed >= size_t(kRemoveRows))
            removeSaved();
    }
    // Whatever ended the copy, what the server holds leaves Master.db.
    removeSaved();
    result.ok = saved == rows.size();
    // What the next import still has to save: the rows of this target in
    // the parts not committed.
    result.left = int(std::count_if(rows.begin() + qsizetype(saved), rows.end(),
                                     [](const LocalRow& r) { return r.stay == Stay::No; }));
    return result;
}

} // namespace offlineimport
