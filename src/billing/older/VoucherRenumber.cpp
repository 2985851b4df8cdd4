#include "VoucherRenumber.h"

#include "core/routines/DataAccess.h"
#include "core/routines/Dates.h"
#include "core/routines/NextNumber.h"
#include "core/routines/Numbers.h"
#include "core/schema/Schema.h"
#include "platform/Connection.h"
#include "platform/RowBatch.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <map>
#include <vector>

namespace olderbills {

namespace {

// Rows elsewhere that carry a bill's number, by the book of the bill:
// passes (found by pass, account, place, customer and period where several
// bills had the number) or carting trips (by account and period).
struct NumberLink {
    const char* book;
    const char* table;
    const char* key;
    const char* column;
    const char* scope; // which rows of the table may carry it
    bool passes;
};

const NumberLink kLinks[] = {
    {"SALE", "royal", "Id", "BILLNO", "royal.dbc = 'ROYL'", true},
    {"WSAL", "royal", "Id", "BILLNO", "royal.dbc = 'ROYL'", true},
    {"CSAL", "Carting", "id", "BILLNO", "1 = 1", false},
};

bool linksBook(const NumberLink& l, const QString& dbc) { return dbc.compare(QLatin1String(l.book), Qt::CaseInsensitive) == 0; }

// What the step that writes a table writes, as the window tells it.
QString tableStep(const QString& table)
{
    const struct {
        const char* table;
        const char* what;
    } named[] = {{"gl_led", "the ledger lines"}, {"iled", "the item lines"},    {"bills", "the settled bills"},
                 {"royal", "the passes"},        {"Carting", "the carting trips"}};
    for (const auto& n : named)
        if (table.compare(QLatin1String(n.table), Qt::CaseInsensitive) == 0)
            return QLatin1String(n.what);
    return QStringLiteral("the lines of ") + table;
}

// The numbers of the book being renumbered, one row per document: its key,
// its old and new number, and whether other documents had the old number
// too. A table of the connection's own, kept from one renumbering to the
// next and emptied for each book.
const QString kMap = QStringLiteral("qo_renumber_map");

bool makeMap(Connection& cn)
{
    bool ok = false;
    const QVariant made = cn.scalar(cn.dialect().isPg()
                                        ? QStringLiteral("SELECT to_regclass('pg_temp.qo_renumber_map') IS NOT NULL")
                                        : QStringLiteral("SELECT COUNT(*) FROM sqlite_temp_master WHERE name = 'qo_renumber_map'"),
                                    {}, &ok);
    if (!ok)
        return false;
    if (made.toBool())
        return true;
    return cn.exec(QStringLiteral("CREATE TEMP TABLE qo_renumber_map "
                                  "(k BIGINT PRIMARY KEY, oldno TEXT, newno TEXT, shared INTEGER)"))
        && cn.exec(QStringLiteral("CREATE INDEX qo_renumber_map_old ON qo_renumber_map (oldno)"));
}

// The year table of that name when it has the columns; its declared name
// (a code constant from here on), else a refusal in *error.
const schema::Table* usableTable(Connection& cn, const QString& name, const QStringList& columns, QString* error)
{
    const schema::Table* t = schema::find(schema::Db::Year, name.trimmed());
    const std::optional<bool> there = t ? cn.hasTable(QLatin1String(t->name)) : false;
    bool read = there.has_value();
    if (there && *there) {
        const QStringList have = cn.columns(QLatin1String(t->name), &read);
        bool all = true;
        for (const QString& c : columns)
            all = all && have.contains(c, Qt::CaseInsensitive);
        if (read && all)
            return t;
    }
    if (!read) {
        *error = QStringLiteral("The book \"%1\" cannot be renumbered: its table could not be read (%2).")
                     .arg(name, cn.errorText());
        return nullptr;
    }
    *error = QStringLiteral("The book \"%1\" cannot be renumbered: its table has no numbered documents.").arg(name);
    return nullptr;
}

const QStringList kDocColumns = {QStringLiteral("Invno"), QStringLiteral("DummyInv"), QStringLiteral("Date"),
                                 QStringLiteral("dbc")};
const QStringList kDetailColumns = {QStringLiteral("invno"), QStringLiteral("DummyInv"), QStringLiteral("dbc")};

// A book checked: its document table and its detail tables.
struct Book {
    QString dbc, start;
    const schema::Table* doc = nullptr;
    QStringList details;
};

bool checkBook(Connection& cn, const RenumberBook& b, Book* out, QString* error)
{
    out->dbc = b.dbc.trimmed();
    out->start = b.start.trimmed().isEmpty() ? QStringLiteral("0") : b.start.trimmed();
    out->doc = usableTable(cn, out->dbc, kDocColumns, error);
    if (!out->doc)
        return false;
    if (out->doc->primaryKey.size() != 1) {
        *error = QStringLiteral("The book \"%1\" cannot be renumbered: its documents have no key.").arg(out->dbc);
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
    for (const QString& d : details) {
        const schema::Table* t = usableTable(cn, d, kDetailColumns, error);
        if (!t)
            return false;
        out->details << QLatin1String(t->name);
    }
    return true;
}

// What decides which of several documents of one old number a pass or a
// trip belongs to.
struct Cover {
    QString newNo;
    qlonglong key = 0;
    int pcode = 0, cashCode = 0;
    QDate date, from, to;
    QString chlno, place;
};

struct Held {
    QVariant key;
    QString number;
    int pcode = 0, cashCode = 0;
    QDate date;
    QString place, rpno;
};

// The new number of the document among `docs` that covers the row: the one
// written for its pass, else the latest of those whose account and period
// (and for a pass place and customer, where the document names them) take
// it in; "" when none does.
QString coveringNumber(const std::vector<Cover>& docs, const Held& h, bool passes)
{
    const Cover* best = nullptr;
    for (const Cover& c : docs) {
        if (c.pcode != h.pcode)
            continue;
        if (passes && !c.chlno.isEmpty()) {
            if (c.date == h.date && c.chlno == h.rpno.trimmed())
                return c.newNo;
            continue;
        }
        if (!c.from.isValid() || !c.to.isValid() || h.date < c.from || h.date > c.to)
            continue;
        if (passes && !c.place.isEmpty() && c.place.compare(h.place.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        if (passes && c.cashCode != 0 && c.cashCode != h.cashCode)
            continue;
        if (!best || c.key > best->key)
            best = &c;
    }
    return best ? best->newNo : QString();
}

QString inList(qsizetype n) { return QStringList(n, QStringLiteral("?")).join(QStringLiteral(", ")); }

class Renumbering {
public:
    Renumbering(Connection& cn, const Book& b, QString* error, const std::function<void(int, const QString&)>& told)
        : m_cn(cn), m_d(cn.dialect()), m_b(b), m_error(error), m_docTable(m_d.ident(QLatin1String(b.doc->name))),
          m_key(m_d.ident(QLatin1String(b.doc->primaryKey.front()))), m_told(told)
    {
    }

    // The steps of the book: the numbering, the documents, each detail
    // table and each table of passes or trips.
    static int steps(const Book& b)
    {
        int n = 2 + int(b.details.size());
        for (const NumberLink& l : kLinks)
            n += linksBook(l, b.dbc) ? 1 : 0;
        return n;
    }

    bool run()
    {
        tell(QStringLiteral("numbering the documents by date"));
        if (!numbers() || !sharedCovers())
            return false;
        tell(QStringLiteral("the documents"));
        return exec(QStringLiteral("UPDATE %1 SET DummyInv = Invno, Invno = m.newno "
                                   "FROM qo_renumber_map m WHERE %1.%2 = m.k")
                        .arg(m_docTable, m_key))
            && details() && links();
    }

private:
    void tell(const QString& what)
    {
        if (m_told)
            m_told(m_step, what);
        ++m_step;
    }

    bool dbError()
    {
        *m_error = m_cn.errorText();
        return false;
    }
    bool exec(const QString& sql, const QVariantList& values = {}) { return m_cn.exec(sql, values) || dbError(); }

    // The documents in date order (a day's in the numbers' order of their
    // old numbers, then as entered), each with its new number, into the map.
    bool numbers()
    {
        struct Doc {
            qlonglong key;
            QString old;
        };
        std::vector<Doc> docs;
        const bool read = m_cn.forEachRow(QStringLiteral("SELECT %1, Invno FROM %2 WHERE dbc = ? ORDER BY %3, %4, %1")
                                              .arg(m_key, m_docTable, m_d.ident(QStringLiteral("Date")),
                                                   m_d.numberOrder(QStringLiteral("Invno"))),
                                          {m_b.dbc}, [&](const QSqlQuery& q) {
                                              docs.push_back({q.value(0).toLongLong(), q.value(1).toString()});
                                              return true;
                                          });
        if (!read || !exec(QStringLiteral("DELETE FROM qo_renumber_map")))
            return read ? false : dbError();
        QHash<QString, int> uses;
        for (const Doc& d : docs)
            ++uses[d.old];
        RowBatch map(m_cn, kMap, {QStringLiteral("k"), QStringLiteral("oldno"), QStringLiteral("newno"),
                                  QStringLiteral("shared")});
        const int width = int(m_b.start.size());
        QString number;
        for (const Doc& d : docs) {
            number = number.isEmpty() ? m_b.start : NextVoucherNumber(number, width);
            const bool shared = !d.old.isEmpty() && uses.value(d.old) > 1;
            if (shared)
                m_shared[d.key] = number;
            if (!map.add(QVariantList{d.key, d.old, number, shared ? 1 : 0}))
                return dbError();
        }
        return map.flush() || dbError();
    }

    // The documents whose old number others had too: what their passes and
    // trips are told apart by, read before anything is written.
    bool sharedCovers()
    {
        QVariantList keys;
        for (auto it = m_shared.constBegin(); it != m_shared.constEnd(); ++it)
            keys << it.key();
        const QStringList have = m_cn.columns(QLatin1String(m_b.doc->name));
        auto col = [&](const char* name) {
            return have.contains(QLatin1String(name), Qt::CaseInsensitive) ? m_d.ident(QLatin1String(name))
                                                                           : QStringLiteral("NULL");
        };
        for (qsizetype at = 0; at < keys.size(); at += 400) {
            const QVariantList chunk = keys.mid(at, 400);
            const bool read = m_cn.forEachRow(
                QStringLiteral("SELECT %1, Invno, %2, %3, %4, %5, %6, %7, %8 FROM %9 WHERE %1 IN (%10)")
                    .arg(m_key, col("Pcode"), m_d.ident(QStringLiteral("Date")), col("Chlno"), col("FDate"), col("tDate"),
                         col("Place"), col("cashcode"), m_docTable)
                    .arg(inList(chunk.size())),
                chunk, [&](const QSqlQuery& q) {
                    const qlonglong key = q.value(0).toLongLong();
                    m_covers[q.value(1).toString()].push_back({m_shared.value(key), key, q.value(2).toInt(),
                                                               q.value(8).toInt(), DateFromDb(q.value(3)),
                                                               DateFromDb(q.value(5)), DateFromDb(q.value(6)),
                                                               q.value(4).toString().trimmed(),
                                                               q.value(7).toString().trimmed()});
                    return true;
                });
            if (!read)
                return dbError();
        }
        return true;
    }

    // Each detail row by its document's key (or, in a table without one, by
    // the old number a single document had); every row of the book keeps
    // its old number in DummyInv.
    bool details()
    {
        for (const QString& t : m_b.details) {
            tell(tableStep(t));
            QString keyColumn;
            for (const QString& c : m_cn.columns(t))
                if (c.compare(QLatin1String("mastid"), Qt::CaseInsensitive) == 0)
                    keyColumn = c;
            const QString table = m_d.ident(t);
            const QString match = keyColumn.isEmpty()
                ? QStringLiteral("m.oldno = %1.invno AND m.oldno <> '' AND m.shared = 0").arg(table)
                : QStringLiteral("m.k = %1.%2").arg(table, m_d.ident(keyColumn));
            if (!exec(QStringLiteral("UPDATE %1 SET DummyInv = invno WHERE dbc = ? AND NOT EXISTS "
                                     "(SELECT 1 FROM qo_renumber_map m WHERE %2)")
                          .arg(table, match),
                      {m_b.dbc})
                || !exec(QStringLiteral("UPDATE %1 SET DummyInv = invno, invno = m.newno FROM qo_renumber_map m "
                                        "WHERE %1.dbc = ? AND %2")
                             .arg(table, match),
                         {m_b.dbc}))
                return false;
        }
        return true;
    }

    // The passes and trips: those of an old number a single document had
    // take its new number; those of a shared one, read first, the number
    // of the document covering them.
    bool links()
    {
        for (const NumberLink& l : kLinks) {
            if (!linksBook(l, m_b.dbc))
                continue;
            const QString table = QLatin1String(l.table);
            tell(tableStep(table));
            const QString column = QLatin1String(l.column);
            std::map<QString, QVariantList> moves;
            if (!sharedMoves(l, &moves))
                return false;
            if (!exec(QStringLiteral("UPDATE %1 SET %2 = m.newno FROM qo_renumber_map m WHERE %3 AND %1.%2 = m.oldno "
                                     "AND m.oldno <> '' AND m.shared = 0 AND m.newno <> m.oldno")
                          .arg(table, column, QLatin1String(l.scope))))
                return false;
            for (const auto& [number, keys] : moves)
                for (qsizetype at = 0; at < keys.size(); at += 400) {
                    const QVariantList chunk = keys.mid(at, 400);
                    if (!exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 IN (%4)")
                                  .arg(table, column, QLatin1String(l.key), inList(chunk.size())),
                              QVariantList{number} + chunk))
                        return false;
                }
        }
        return true;
    }

    bool sharedMoves(const NumberLink& l, std::map<QString, QVariantList>* moves)
    {
        const QStringList numbers = m_covers.keys();
        const QString date = m_d.ident(QStringLiteral("Date"));
        const QString cols = l.passes ? QStringLiteral("%1, %2, Pcode, cashcode, Place, %3, rpno").arg(QLatin1String(l.key), QLatin1String(l.column), date)
                                      : QStringLiteral("%1, %2, pcode, 0, '', %3, ''").arg(QLatin1String(l.key), QLatin1String(l.column), date);
        for (qsizetype at = 0; at < numbers.size(); at += 400) {
            const QStringList chunk = numbers.mid(at, 400);
            QVariantList values;
            for (const QString& n : chunk)
                values << n;
            const bool read = m_cn.forEachRow(
                QStringLiteral("SELECT %1 FROM %2 WHERE %3 AND %4 IN (%5)")
                    .arg(cols, QLatin1String(l.table), QLatin1String(l.scope), QLatin1String(l.column), inList(chunk.size())),
                values, [&](const QSqlQuery& q) {
                    const Held h{q.value(0), q.value(1).toString(), q.value(2).toInt(), q.value(3).toInt(),
                                 DateFromDb(q.value(5)), q.value(4).toString(), q.value(6).toString()};
                    const QString number = coveringNumber(m_covers.value(h.number), h, l.passes);
                    if (!number.isEmpty())
                        (*moves)[number] << h.key;
                    return true;
                });
            if (!read)
                return dbError();
        }
        return true;
    }

    Connection& m_cn;
    const Dialect& m_d;
    const Book& m_b;
    QString* m_error;
    const QString m_docTable, m_key;
    QHash<qlonglong, QString> m_shared;             // key -> new number, of the documents sharing an old number
    QHash<QString, std::vector<Cover>> m_covers;    // shared old number -> its documents
    const std::function<void(int, const QString&)>& m_told;
    int m_step = 0;
};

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

RenumberResult RenumberBooks(Connection& cn, const QList<RenumberBook>& books,
                             const std::function<void(const RenumberStep&)>& told)
{
    RenumberResult r;
    // Every book is checked before anything is changed.
    std::vector<Book> checked(size_t(books.size()));
    for (qsizetype i = 0; i < books.size(); ++i)
        if (!checkBook(cn, books[i], &checked[size_t(i)], &r.error))
            return r;
    if (!makeMap(cn)) {
        r.error = cn.errorText();
        return r;
    }
    TransactionGuard tr(cn);
    if (!tr.ok()) {
        r.error = cn.errorText();
        return r;
    }
    // In turn with the other writers of the books' tables, always taken in
    // the same order, so that two renumberings never wait for each other
    // round in a circle.
    std::map<QString, const schema::Table*> tables;
    for (const Book& b : checked)
        tables[QString::fromLatin1(b.doc->name).toLower()] = b.doc;
    for (const auto& [name, t] : tables)
        if (!QueueForKeys(cn, QLatin1String(t->name), QLatin1String(t->primaryKey.front()))) {
            r.error = cn.errorText();
            return r;
        }
    for (size_t i = 0; i < checked.size(); ++i) {
        const int steps = Renumbering::steps(checked[i]);
        const std::function<void(int, const QString&)> step = [&](int at, const QString& what) {
            if (told)
                told({int(i), at, steps, what});
        };
        if (!Renumbering(cn, checked[i], &r.error, step).run())
            return r;
    }
    if (told)
        told({int(checked.size()), 0, 1, QStringLiteral("saving")});
    if (!tr.commit()) {
        r.error = cn.errorText();
        return r;
    }
    r.ok = true;
    return r;
}

} // namespace olderbills
