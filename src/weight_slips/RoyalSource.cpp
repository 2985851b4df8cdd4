// The older tables' documents: the passes of royal with the older masters
// (pmast, imast, mmast, CASHmast, PRRATE1), the loader weighings of Loader,
// and the page-format dialogs' source that adds the weighings of RoyaltyPass.
#include "SlipSource.h"

#include "NewestDocs.h"

#include "core/LoginState.h"
#include "core/older/OlderMasters.h"
#include "core/older/OlderPasses.h"
#include "core/routines/DataAccess.h"
#include "core/routines/Dates.h"
#include "platform/Connection.h"

#include <QSet>
#include <QSqlRecord>

namespace slips {

namespace {

// Opens the connection if needed on every call, so the helpers and sources below can query without
// opening it themselves.
Connection& yearDb()
{
    CnYear().ensureOpen();
    return CnYear();
}

// The query must stand on a row. The column is looked up by name, so the order of the selected
// columns does not matter.
Decimal dec(const QSqlQuery& q, const char* column)
{
    return Decimal::fromVariant(q.record().value(QLatin1String(column)));
}

// Needs a current row, like dec. A NULL column comes out as an empty string.
QString text(const QSqlQuery& q, const char* column)
{
    return q.record().value(QLatin1String(column)).toString();
}

// The party's pmast row; none when there is no row.
std::optional<PartyAddress> pmastRow(int pcode, QString* error)
{
    Connection& cn = yearDb();
    bool ok = false;
    const std::optional<older::Party> p = older::party(cn, pcode, &ok);
    // ok separates a failed query from a party without a row. Both return nothing, but only the
    // failure sets *error, and callers rely on that difference.
    if (!ok) {
        if (error)
            *error = cn.errorText();
        return std::nullopt;
    }
    if (!p)
        return std::nullopt;
    // The values are matched to the fields by position, so their order has to follow the
    // declaration of PartyAddress.
    return PartyAddress{p->name, p->add1, p->add2, p->add3, p->ctName, p->gstNo, p->panNo, p->phone, p->plant, p->acType};
}

// The documents of one older table keyed by invno.
class InvnoSource : public SlipSource {
public:
    // The table name is inserted into the SQL text, because a name cannot be bound like a value.
    // It has to be a fixed table name, as the subclasses pass.
    explicit InvnoSource(const char* table) : m_table(QLatin1String(table)) {}

    Connection& documents() override { return CnYear(); }

    bool numbers(const SlipFilter& filter, NumberList* out, QString* error) override
    {
        return newestNumbers(yearDb(), m_table, QStringLiteral("invno"), filter, out, error);
    }

    // The grid rows: the listed documents whose party has a pmast row.
    bool listing(const SlipFilter& filter, QList<SlipListing>* out, QString* error) override
    {
        QList<NewestDoc> docs;
        if (!newestDocs(yearDb(), m_table, QStringLiteral("invno"), QStringLiteral("Pcode"), filter, &docs, error))
            return false;
        // The party names come from the year connection, so a failure in the callback is reported
        // with that connection's error text.
        if (!docListing(docs, [](const QVariant& party) { return older::partyName(yearDb(), party.toInt()); }, out)) {
            if (error)
                *error = yearDb().errorText();
            return false;
        }
        return true;
    }

    std::optional<SlipRecord> read(const SlipFilter& filter, const QString& number, QString* error) override
    {
        // The && joins two SQL conditions into one. The filter still applies when a number is
        // asked for, so a document outside the filter is not found even if its number exists.
        return readWhere(yearDb(), filter.condition() && SqlCond(QStringLiteral("invno = ?"), {number}), error);
    }

    // Rows are found by Id in this source's own table, so the records must have been read from
    // that table. The updates run one at a time and the first failure ends the loop; no
    // transaction is opened here, so rows updated before the failure are not undone by this
    // method.
    bool markPrinted(const QList<SlipRecord>& docs, QString* error) override
    {
        Connection& cn = yearDb();
        for (const SlipRecord& doc : docs)
            if (!cn.exec(QStringLiteral("UPDATE %1 SET PrintStatus = 1 WHERE Id = ?").arg(m_table), {doc.id})) {
                if (error)
                    *error = cn.errorText();
                return false;
            }
        return true;
    }

protected:
    // The first document under the condition in number order, with the names
    // of its masters; none when there is none or on an error (*error set).
    virtual std::optional<SlipRecord> readWhere(Connection& cn, const SqlCond& c, QString* error) const = 0;

    QString m_table;
};

// A slip is built in two steps: fromPass copies what the pass row itself holds, then names looks
// up what the row only refers to by code. If the second step fails, the whole record is dropped.
class RoyalSource : public InvnoSource {
public:
    RoyalSource() : InvnoSource("royal") {}

protected:
    std::optional<SlipRecord> readWhere(Connection& cn, const SqlCond& c, QString* error) const override
    {
        bool ok = false;
        // ok is false only for a failed read. A condition that matches no pass leaves it true and
        // gives nothing, and *error then stays untouched.
        const std::optional<older::Pass> p = older::readFirst(cn, older::passTable(), c, QStringLiteral("invno"), &ok);
        if (!ok) {
            if (error)
                *error = cn.errorText();
            return std::nullopt;
        }
        if (!p)
            return std::nullopt;
        SlipRecord r = fromPass(*p);
        // names takes any text in its error string as a failure of the party lookup. A fresh
        // string keeps text left in the caller's *error from being mistaken for one.
        QString why;
        if (!names(r, *p, &why)) {
            if (error)
                *error = why;
            return std::nullopt;
        }
        return r;
    }

    // Plain copying without any query. The names, the party row, the HSN code and the rate are
    // still unset afterwards.
    static SlipRecord fromPass(const older::Pass& p)
    {
        SlipRecord r;
        r.table = SlipTable::Royal;
        r.id = p.id;
        r.number = p.invno;
        r.chlno = p.chlno;
        r.dbc = p.dbc;
        r.date = p.date;
        r.vehicle = p.trNo;
        r.passNo = p.rpno;
        r.sspNo = p.sspNo;
        r.place = p.place;
        r.driver = p.driver;
        r.delAddress = p.delAddress;
        r.gross = Decimal::fromDouble(p.gWt);
        r.tare = Decimal::fromDouble(p.tWt);
        r.net = Decimal::fromDouble(p.nwt);
        r.passTons = p.tqty;
        // Derived from the net kilograms, so 12340 becomes 12.34. passTons above is a separate
        // figure stored with the pass and may differ from it.
        r.netTons = r.net / Decimal(1000);
        r.brass = p.bras;
        r.qty = p.qty;
        r.royaltyTons = p.btQty;
        r.ratePer = p.ratePer;
        r.rmk = p.rmk;
        r.rmk1 = p.rmk1;
        r.rmk2 = p.rmk2;
        // The gross weighing takes the out date and time and the tare weighing the in date and
        // time. Swapping them would print each weight with the other's time.
        r.grossDate = p.outDate;
        r.grossTime = p.outTime;
        r.tareDate = p.inDate;
        r.tareTime = p.inTime;
        return r;
    }

    static bool names(SlipRecord& r, const older::Pass& p, QString* error)
    {
        // A slip whose names could not be read is not printed with blanks.
        Connection& cn = yearDb();
        const auto failed = [&] {
            if (error)
                *error = cn.errorText();
            return false;
        };
        std::optional<QString> plant, party, mine;
        // An empty optional means that a lookup failed. The || stops at the first one, so no later
        // query runs on the connection before failed() fetches the error text.
        if (!(plant = older::partyName(cn, p.plantCode)) || !(party = older::partyName(cn, p.pcode)) ||
            !(mine = older::mineName(cn, p.mcode)))
            return failed();
        r.plantName = *plant;
        r.partyName = *party;
        r.mineName = *mine;
        bool ok = false;
        // A material without a row is no failure: ok stays true, and the slip goes on with name
        // and HSN code unset.
        if (const auto item = older::item(cn, p.icode, &ok)) {
            r.materialName = item->name;
            r.hsnCode = item->hsnCode;
        }
        if (!ok)
            return failed();
        // Code 0 stands for no cash customer, so the lookup is skipped and cashName stays as it
        // was.
        if (p.cashCode != 0) {
            const std::optional<QString> cash = older::cashCustomerName(cn, p.cashCode);
            if (!cash)
                return failed();
            r.cashName = *cash;
        }
        // pmastRow also returns nothing for a party without a row, so the error text is what tells
        // a failure here. This is why error has to be empty on entry.
        r.party = pmastRow(p.pcode, error);
        if (error && !error->isEmpty())
            return false;
        return rateOf(r, p.pcode, p.icode, error);
    }

    // The first PRRATE1 row of the party and material.
    static bool rateOf(SlipRecord& r, int party, int item, QString* error)
    {
        Connection& cn = yearDb();
        bool ok = false;
        QSqlQuery q = cn.query(QStringLiteral("SELECT Rate FROM PRRATE1 WHERE PCODE = ? AND ICODE = ?") +
                                   cn.dialect().limit(1),
                               {party, item}, &ok);
        if (!ok) {
            if (error)
                *error = cn.errorText();
            return false;
        }
        // No rate for this party and material is a normal case: r.rate keeps its initial value and
        // the read still succeeds.
        if (q.next())
            r.rate = Decimal::fromVariant(q.value(0));
        return true;
    }
};

// A loader slip carries only the tare weighing. The gross and net weights, the pass numbers and
// the rate are not filled, and a layout finds them at the defaults of SlipRecord.
class LoaderSource : public InvnoSource {
public:
    LoaderSource() : InvnoSource("Loader") {}

protected:
    std::optional<SlipRecord> readWhere(Connection& cn, const SqlCond& c, QString* error) const override
    {
        bool ok = false;
        // where() supplies the whole WHERE clause directly after the table name, and c.values
        // fills its markers in the same order.
        QSqlQuery q = cn.query(QStringLiteral("SELECT * FROM Loader%1 ORDER BY invno").arg(c.where()) +
                                   cn.dialect().limit(1),
                               c.values, &ok);
        if (!ok) {
            if (error)
                *error = cn.errorText();
            return std::nullopt;
        }
        if (!q.next())
            return std::nullopt;
        SlipRecord r;
        r.table = SlipTable::Loader;
        r.id = q.record().value(QStringLiteral("Id")).toInt();
        r.number = text(q, "invno");
        r.dbc = text(q, "dbc");
        r.date = DateFromDb(q.record().value(QStringLiteral("Date")));
        r.vehicle = text(q, "TrNo");
        r.tare = dec(q, "tWT");
        r.tareDate = DateFromDb(q.record().value(QStringLiteral("InDate")));
        r.tareTime = text(q, "Intime");
        // The codes are copied out before finish(), since the row can no longer be read after it.
        const int party = q.record().value(QStringLiteral("Pcode")).toInt();
        const QVariant loader = q.record().value(QStringLiteral("Lcode"));
        const int item = q.record().value(QStringLiteral("Icode")).toInt();
        // Releases the result before the lookups below run further queries on the same connection.
        q.finish();
        std::optional<QString> partyName, loaderName, materialName;
        // As with the royal names, the first failed lookup stops the chain and its error text is
        // still the connection's latest. The loader's code is bound as the variant it was read as,
        // while party and item go in as integers.
        if (!(partyName = older::partyName(cn, party)) ||
            !(loaderName = LookupValue(cn, QStringLiteral("Lmast"), QStringLiteral("name"), QStringLiteral("id = ?"),
                                       {loader})) ||
            !(materialName = older::itemName(cn, item))) {
            if (error)
                *error = cn.errorText();
            return std::nullopt;
        }
        r.partyName = *partyName;
        r.loaderName = *loaderName;
        r.materialName = *materialName;
        // An empty why with no party row means that the party has none; the slip is then returned
        // without an address. Only a filled why drops the slip.
        QString why;
        r.party = pmastRow(party, &why);
        if (!why.isEmpty()) {
            if (error)
                *error = why;
            return std::nullopt;
        }
        return r;
    }
};

// royal first; a number royal does not have is read from RoyaltyPass, whose
// fields the older layouts print as follows:
//   srno -> invno (no challan number), Date, VehicalNo -> TrNo,
//   PartyMid -> Pcode (party row, account type and address from PartyMaster),
//   PlantMid -> PartyCode, MMid -> Mcode, Imid -> Icode (ItemMaster name and
//   HSNCODE), PassNo -> rpno, SSPNo, Place, DriverName -> DName, DelAddress,
//   GrossWeight/TareWeight/NetWeight -> gWt/tWT/nwt, PassTon -> tQty,
//   gwdate/Gwtime -> Outdate/Outtime, twDate/twtime -> InDate/Intime,
//   PartyName -> RMK1 (the name a cash sale was entered with); no brass.
class PassesAndWeighings : public SlipSource {
public:
    PassesAndWeighings() : m_royal(royalPasses()), m_weighings(serverWeighings()) {}

    Connection& documents() override { return CnYear(); }

    bool numbers(const SlipFilter& filter, NumberList* out, QString* error) override
    {
        NumberList weighings;
        if (!m_royal->numbers(filter, out, error) || !m_weighings->numbers(filter, &weighings, error))
            return false;
        // Royal numbers come first and win over equal ones from the weighings: 101, 102 and 102,
        // 103 give 101, 102, 103. The weighings are appended at the end without sorting the list
        // again.
        QSet<QString> listed;
        for (qsizetype i = 0; i < out->size(); ++i)
            listed.insert(out->at(i));
        for (qsizetype i = 0; i < weighings.size(); ++i)
            if (const QString n = weighings.at(i); !listed.contains(n))
                out->append(n);
        return true;
    }

    // Follows the same rule as numbers, so the grid and the number list agree on which table a
    // number belongs to. *out is replaced only after both sources have succeeded.
    bool listing(const SlipFilter& filter, QList<SlipListing>* out, QString* error) override
    {
        QList<SlipListing> passes, weighings;
        if (!m_royal->listing(filter, &passes, error) || !m_weighings->listing(filter, &weighings, error))
            return false;
        *out = passes;
        QSet<QString> listed;
        for (const SlipListing& p : passes)
            listed.insert(p.number);
        for (const SlipListing& w : weighings)
            if (!listed.contains(w.number))
                *out << w;
        return true;
    }

    std::optional<SlipRecord> read(const SlipFilter& filter, const QString& number, QString* error) override
    {
        // A private string separates "royal has no such number" from "royal could not be read".
        // Only the first may go on to RoyaltyPass; after a failure, the weighing with the same
        // number could be a different document.
        QString why;
        if (auto r = m_royal->read(filter, number, &why))
            return r;
        if (!why.isEmpty()) {
            if (error)
                *error = why;
            return std::nullopt;
        }
        auto r = m_weighings->read(filter, number, error);
        // Nothing found or a failure: either way the weighings' source has already dealt with
        // *error.
        if (!r)
            return r;
        Connection& cn = yearDb();
        bool ok = false;
        // The weighing's record is completed with fields taken from its own row, found by the Id
        // that the first read stored in it.
        QSqlQuery q = cn.query(QStringLiteral("SELECT PassTon, PartyName, Imid FROM RoyaltyPass WHERE Id = ?"), {r->id},
                               &ok);
        // Starts as an empty string and not as none, because none stands for a failed lookup
        // below. A row that is no longer there therefore leaves the HSN code blank and is not
        // treated as an error.
        std::optional<QString> hsn = QString();
        if (ok && q.next()) {
            r->passTons = Decimal::fromVariant(q.value(0));
            r->rmk1 = q.value(1).toString();
            // Copied before finish(), after which the query's values are gone; it is needed for
            // the lookup that follows.
            const QVariant item = q.value(2);
            q.finish();
            hsn = LookupValue(cn, QStringLiteral("ItemMaster"), QStringLiteral("HSNCODE"), QStringLiteral("Id = ?"),
                              {item});
        }
        if (!ok || !hsn) {
            if (error)
                *error = cn.errorText();
            return std::nullopt;
        }
        r->hsnCode = *hsn;
        return r;
    }

    bool markPrinted(const QList<SlipRecord>& docs, QString* error) override
    {
        // Each record goes back to the table it was read from, since the same Id can exist in
        // both. Whatever is not marked Royal counts as a weighing. If marking the passes fails,
        // the weighings are not touched.
        QList<SlipRecord> passes, weighings;
        for (const SlipRecord& d : docs)
            (d.table == SlipTable::Royal ? passes : weighings) << d;
        return (passes.isEmpty() || m_royal->markPrinted(passes, error)) &&
               (weighings.isEmpty() || m_weighings->markPrinted(weighings, error));
    }

private:
    std::unique_ptr<SlipSource> m_royal, m_weighings;
};

// A source whose documents are those of one document code.
class OfCode : public SlipSource {
public:
    // The stored filter holds the code and nothing else. The methods below ignore the filter they
    // are given and pass this one on, so a caller cannot widen or narrow the selection.
    OfCode(std::unique_ptr<SlipSource> inner, const QString& dbc) : m_inner(std::move(inner)) { m_filter.dbc = dbc; }
    Connection& documents() override { return m_inner->documents(); }
    bool numbers(const SlipFilter&, NumberList* out, QString* error) override
    {
        return m_inner->numbers(m_filter, out, error);
    }
    bool listing(const SlipFilter&, QList<SlipListing>* out, QString* error) override
    {
        return m_inner->listing(m_filter, out, error);
    }
    std::optional<SlipRecord> read(const SlipFilter&, const QString& number, QString* error) override
    {
        return m_inner->read(m_filter, number, error);
    }
    // Needs no filter, because the records are passed on as they are and the inner source decides
    // how to find their rows.
    bool markPrinted(const QList<SlipRecord>& docs, QString* error) override
    {
        return m_inner->markPrinted(docs, error);
    }

private:
    std::unique_ptr<SlipSource> m_inner;
    SlipFilter m_filter;
};

} // namespace

// Wraps the plain royal source, so reading and writing work as they do there and only the choice
// of documents is fixed to one code.
std::unique_ptr<SlipSource> royalPassesOfCode(const QString& dbc)
{
    return std::make_unique<OfCode>(royalPasses(), dbc);
}

// Each call builds a new source, which belongs to the caller.
std::unique_ptr<SlipSource> royalPasses()
{
    return std::make_unique<RoyalSource>();
}

std::unique_ptr<SlipSource> royalPassesAndWeighings()
{
    return std::make_unique<PassesAndWeighings>();
}

std::unique_ptr<SlipSource> loaderWeighings()
{
    return std::make_unique<LoaderSource>();
}

} // namespace slips
