#include "VoucherRenumber.h"

#include "Connection.h"
#include "routines/DataAccess.h"
#include "routines/Numbers.h"
#include "schema/Schema.h"

#include <QHash>
#include <QSqlQuery>

namespace olderbills {

namespace {

// Rows elsewhere that carry a bill's number, by the book of the bill.
struct NumberLink {
    const char* book;
    const char* table;
    const char* key;
    const char* column;
    const char* scope; // which rows of the table may carry it
};

const NumberLink kLinks[] = {
    {"SALE", "royal", "Id", "BILLNO", "dbc = 'ROYL'"},
    {"WSAL", "royal", "Id", "BILLNO", "dbc = 'ROYL'"},
    {"CSAL", "Carting", "id", "BILLNO", "1 = 1"},
};

// The year table of that name when it has the columns; its declared name
// (a code constant from here on), else a refusal in *error.
const schema::Table* usableTable(Connection& cn, const QString& name, const QStringList& columns, QString* error)
{
    const schema::Table* t = schema::find(schema::Db::Year, name.trimmed());
    if (t && cn.tableExists(QLatin1String(t->name))) {
        const QStringList have = cn.columns(QLatin1String(t->name));
        bool all = true;
        for (const QString& c : columns)
            all = all && have.contains(c, Qt::CaseInsensitive);
        if (all)
            return t;
    }
    *error = QStringLiteral("The book \"%1\" cannot be renumbered: its table has no numbered documents.").arg(name);
    return nullptr;
}

const QStringList kDocColumns = {QStringLiteral("Invno"), QStringLiteral("DummyInv"), QStringLiteral("Date"),
                                 QStringLiteral("dbc")};
const QStringList kDetailColumns = {QStringLiteral("invno"), QStringLiteral("DummyInv"), QStringLiteral("dbc")};

bool renumberOne(Connection& cn, const RenumberBook& b, QString* error)
{
    const QString dbc = b.dbc.trimmed();
    const schema::Table* doc = usableTable(cn, dbc, kDocColumns, error);
    if (!doc)
        return false;
    if (doc->primaryKey.size() != 1) {
        *error = QStringLiteral("The book \"%1\" cannot be renumbered: its documents have no key.").arg(dbc);
        return false;
    }
    QStringList details;
    if (b.ledger)
        details << QStringLiteral("gl_led");
    if (b.stock)
        details << QStringLiteral("iled");
    if (b.billwise)
        details << QStringLiteral("bills");
    if (!b.mltFile.trimmed().isEmpty())
        details << b.mltFile.trimmed();
    QStringList tables;
    for (const QString& d : details) {
        const schema::Table* t = usableTable(cn, d, kDetailColumns, error);
        if (!t)
            return false;
        tables << QLatin1String(t->name);
    }
    const Dialect& d = cn.dialect();
    const QString docTable = d.ident(QLatin1String(doc->name));
    const QString key = d.ident(QLatin1String(doc->primaryKey.front()));
    auto dbError = [&] {
        *error = cn.errorText();
        return false;
    };
    // The old numbers are kept in DummyInv: the detail rows are found by them.
    if (!cn.exec(QStringLiteral("UPDATE %1 SET DummyInv = Invno WHERE dbc = ?").arg(docTable), {dbc}))
        return dbError();
    for (const QString& t : tables)
        if (!cn.exec(QStringLiteral("UPDATE %1 SET DummyInv = invno WHERE dbc = ?").arg(d.ident(t)), {dbc}))
            return dbError();

    struct Doc {
        QVariant key;
        QString old;
    };
    QList<Doc> docs;
    bool ok = false;
    QSqlQuery q = cn.query(QStringLiteral("SELECT %1, Invno FROM %2 WHERE dbc = ? ORDER BY %3, %1%4")
                               .arg(key, docTable, d.ident(QStringLiteral("Date")), d.forUpdate()),
                           {dbc}, &ok);
    if (!ok)
        return dbError();
    while (q.next())
        docs.append({q.value(0), q.value(1).toString()});
    q.finish();

    const QString start = b.start.trimmed().isEmpty() ? QStringLiteral("0") : b.start.trimmed();
    const int width = int(start.size());
    QHash<QString, QString> renamed; // old number -> new
    QString number;
    for (const Doc& doc : docs) {
        number = number.isEmpty() ? start : NextVoucherNumber(number, width);
        if (!renamed.contains(doc.old))
            renamed.insert(doc.old, number);
        if (!cn.exec(QStringLiteral("UPDATE %1 SET Invno = ? WHERE %2 = ?").arg(docTable, key), {number, doc.key}))
            return dbError();
        for (const QString& t : tables)
            if (!cn.exec(QStringLiteral("UPDATE %1 SET invno = ? WHERE dbc = ? AND DummyInv = ?").arg(d.ident(t)),
                         {number, dbc, doc.old}))
                return dbError();
    }
    // The passes and trips carrying an old number take the new one; read
    // first and written by key, so a number given to another document in
    // this run is never taken for an old one.
    for (const NumberLink& l : kLinks) {
        if (dbc.compare(QLatin1String(l.book), Qt::CaseInsensitive) != 0 || renamed.isEmpty())
            continue;
        QList<QPair<QVariant, QString>> moves;
        const bool read = cn.forEachRow(
            QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 AND COALESCE(%2, '') <> ''")
                .arg(QLatin1String(l.key), QLatin1String(l.column), QLatin1String(l.table), QLatin1String(l.scope)),
            {}, [&](const QSqlQuery& row) {
                const auto it = renamed.constFind(row.value(1).toString());
                if (it != renamed.constEnd() && *it != row.value(1).toString())
                    moves.append({row.value(0), *it});
                return true;
            });
        if (!read)
            return dbError();
        for (const auto& [k, n] : moves)
            if (!cn.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                             .arg(QLatin1String(l.table), QLatin1String(l.column), QLatin1String(l.key)),
                         {n, k}))
                return dbError();
    }
    return true;
}

} // namespace

QString NextVoucherNumber(const QString& previous, int width)
{
    return QString::number(ValInt(previous) + 1).rightJustified(width, QLatin1Char('0'));
}

bool LoadVoucherBooks(Connection& cn, QList<VoucherBook>* out, QString* error)
{
    out->clear();
    bool ok = false;
    QSqlQuery q = cn.query(QStringLiteral("SELECT Name, dbc, FromNo, Ledger, ItemLedger, Billwise, MltFile "
                                          "FROM ReNumVoucher"),
                           {}, &ok);
    if (!ok) {
        *error = cn.errorText();
        return false;
    }
    while (q.next()) {
        VoucherBook b{q.value(0).toString(), q.value(1).toString().trimmed(), q.value(2).toString(),
                      q.value(6).toString(), FlagValue(q.value(3)), FlagValue(q.value(4)), FlagValue(q.value(5))};
        out->append(b);
    }
    q.finish();
    for (VoucherBook& b : *out) {
        QString why;
        const schema::Table* t = usableTable(cn, b.dbc, kDocColumns, &why);
        b.documents = -1;
        if (!t)
            continue;
        bool counted = false;
        const QVariant n = cn.scalar(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE dbc = ?").arg(cn.dialect().ident(QLatin1String(t->name))),
            {b.dbc}, &counted);
        if (counted)
            b.documents = n.toInt();
    }
    return true;
}

RenumberResult RenumberBooks(Connection& cn, const QList<RenumberBook>& books)
{
    RenumberResult r;
    TransactionGuard tr(cn);
    if (!tr.ok()) {
        r.error = cn.errorText();
        return r;
    }
    for (const RenumberBook& b : books)
        if (!renumberOne(cn, b, &r.error))
            return r;
    if (!tr.commit()) {
        r.error = cn.errorText();
        return r;
    }
    r.ok = true;
    return r;
}

} // namespace olderbills
