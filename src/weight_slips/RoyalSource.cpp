// The older tables' documents: the passes of royal with the older masters
// (pmast, imast, mmast, CASHmast, PRRATE1), the loader weighings of Loader,
// and the page-format dialogs' source that adds the weighings of RoyaltyPass.
#include "SlipSource.h"

#include "NewestDocs.h"

#include "Connection.h"
#include "LoginState.h"
#include "routines/DataAccess.h"
#include "routines/Dates.h"

#include <QSet>
#include <QSqlRecord>

namespace slips {

namespace {

Connection& yearDb()
{
    CnYear().ensureOpen();
    return CnYear();
}

QString lookup(const char* table, const char* field, const char* key, const QVariant& value)
{
    return LookupValue(yearDb(), QLatin1String(table), QLatin1String(field),
                       QLatin1String(key) + QStringLiteral(" = ?"), {value});
}

Decimal dec(const QSqlQuery& q, const char* column)
{
    return Decimal::fromVariant(q.record().value(QLatin1String(column)));
}

QString text(const QSqlQuery& q, const char* column)
{
    return q.record().value(QLatin1String(column)).toString();
}

// The party's pmast row; none when there is no row.
std::optional<PartyAddress> pmastRow(int pcode, QString* error)
{
    Connection& cn = yearDb();
    bool ok = false;
    QSqlQuery q = cn.query(QStringLiteral("SELECT pname, actype, Add1, Add2, Add3, Ctname, GSTNo, PanNo, Phone, Plant "
                                          "FROM pmast WHERE pcode = ?"),
                           {pcode}, &ok);
    if (!ok) {
        if (error)
            *error = cn.errorText();
        return std::nullopt;
    }
    if (!q.next())
        return std::nullopt;
    PartyAddress a{q.value(0).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString(),
                   q.value(5).toString(), q.value(6).toString(), q.value(7).toString(), q.value(8).toString(),
                   FlagValue(q.value(9)), q.value(1).toInt()};
    return a;
}

// The documents of one older table keyed by invno.
class InvnoSource : public SlipSource {
public:
    explicit InvnoSource(const char* table) : m_table(QLatin1String(table)) {}

    bool numbers(const SlipFilter& filter, QStringList* out, QString* error) override
    {
        QList<NewestDoc> docs;
        if (!newestDocs(yearDb(), m_table, QStringLiteral("invno"), QStringLiteral("Pcode"), filter, &docs, error))
            return false;
        *out = docNumbers(docs);
        return true;
    }

    // The grid rows: the listed documents whose party has a pmast row.
    bool listing(const SlipFilter& filter, QList<SlipListing>* out, QString* error) override
    {
        QList<NewestDoc> docs;
        if (!newestDocs(yearDb(), m_table, QStringLiteral("invno"), QStringLiteral("Pcode"), filter, &docs, error))
            return false;
        *out = docListing(docs, [](const QVariant& party) { return lookup("pmast", "pname", "pcode", party.toInt()); });
        return true;
    }

    std::optional<SlipRecord> read(const SlipFilter& filter, const QString& number, QString* error) override
    {
        Connection& cn = yearDb();
        const SqlCond c = filter.condition() && SqlCond(QStringLiteral("invno = ?"), {number});
        bool ok = false;
        QSqlQuery q = cn.query(QStringLiteral("SELECT * FROM %1%2 ORDER BY invno").arg(m_table, c.where()) +
                                   cn.dialect().limit(1),
                               c.values, &ok);
        if (!ok) {
            if (error)
                *error = cn.errorText();
            return std::nullopt;
        }
        if (!q.next())
            return std::nullopt;
        SlipRecord r = fill(q);
        q.finish();
        QString why;
        if (!names(r, q, &why) && error) {
            *error = why;
            return std::nullopt;
        }
        return r;
    }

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
    virtual SlipRecord fill(const QSqlQuery& q) const = 0;
    // The names of the masters; false with the database's message.
    virtual bool names(SlipRecord& r, const QSqlQuery& q, QString* error) const = 0;

    QString m_table;
};

class RoyalSource : public InvnoSource {
public:
    RoyalSource() : InvnoSource("royal") {}

protected:
    mutable int m_plant = 0, m_party = 0, m_mine = 0, m_item = 0, m_cash = 0;

    SlipRecord fill(const QSqlQuery& q) const override
    {
        SlipRecord r;
        r.table = SlipTable::Royal;
        r.id = q.record().value(QStringLiteral("Id")).toInt();
        r.number = text(q, "invno");
        r.chlno = text(q, "chlno");
        r.dbc = text(q, "dbc");
        r.date = DateFromDb(q.record().value(QStringLiteral("Date")));
        r.vehicle = text(q, "TrNo");
        r.passNo = text(q, "rpno");
        r.sspNo = text(q, "SSPNo");
        r.place = text(q, "Place");
        r.driver = text(q, "DName");
        r.delAddress = text(q, "DelAddress");
        r.gross = dec(q, "gWt");
        r.tare = dec(q, "tWT");
        r.net = dec(q, "nwt");
        r.passTons = dec(q, "tqty");
        r.netTons = r.net / Decimal(1000);
        r.brass = dec(q, "Bras");
        r.qty = dec(q, "Qty");
        r.royaltyTons = dec(q, "BTQty");
        r.ratePer = text(q, "rateper");
        r.rmk = text(q, "Rmk");
        r.rmk1 = text(q, "RMK1");
        r.rmk2 = text(q, "Rmk2");
        r.grossDate = DateFromDb(q.record().value(QStringLiteral("Outdate")));
        r.grossTime = text(q, "Outtime");
        r.tareDate = DateFromDb(q.record().value(QStringLiteral("InDate")));
        r.tareTime = text(q, "Intime");
        m_plant = q.record().value(QStringLiteral("PartyCode")).toInt();
        m_party = q.record().value(QStringLiteral("Pcode")).toInt();
        m_mine = q.record().value(QStringLiteral("Mcode")).toInt();
        m_item = q.record().value(QStringLiteral("Icode")).toInt();
        m_cash = q.record().value(QStringLiteral("cashcode")).toInt();
        return r;
    }

    bool names(SlipRecord& r, const QSqlQuery&, QString* error) const override
    {
        r.plantName = lookup("pmast", "pname", "pcode", m_plant);
        r.partyName = lookup("pmast", "pname", "pcode", m_party);
        r.mineName = lookup("mmast", "mname", "mcode", m_mine);
        r.materialName = lookup("imast", "iname", "icode", m_item);
        r.hsnCode = lookup("imast", "HsnCode", "icode", m_item);
        if (m_cash != 0)
            r.cashName = lookup("CASHmast", "name", "ID", m_cash);
        r.party = pmastRow(m_party, error);
        if (error && !error->isEmpty())
            return false;
        return rateOf(r, m_party, m_item, error);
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
        if (q.next())
            r.rate = Decimal::fromVariant(q.value(0));
        return true;
    }
};

class LoaderSource : public InvnoSource {
public:
    LoaderSource() : InvnoSource("Loader") {}

protected:
    mutable int m_party = 0, m_loader = 0, m_item = 0;

    SlipRecord fill(const QSqlQuery& q) const override
    {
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
        m_party = q.record().value(QStringLiteral("Pcode")).toInt();
        m_loader = q.record().value(QStringLiteral("Lcode")).toInt();
        m_item = q.record().value(QStringLiteral("Icode")).toInt();
        return r;
    }

    bool names(SlipRecord& r, const QSqlQuery&, QString* error) const override
    {
        r.partyName = lookup("pmast", "pname", "pcode", m_party);
        r.loaderName = lookup("Lmast", "name", "id", m_loader);
        r.materialName = lookup("imast", "iname", "icode", m_item);
        r.party = pmastRow(m_party, error);
        return !error || error->isEmpty();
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

    bool numbers(const SlipFilter& filter, QStringList* out, QString* error) override
    {
        QStringList passes, weighings;
        if (!m_royal->numbers(filter, &passes, error) || !m_weighings->numbers(filter, &weighings, error))
            return false;
        *out = passes;
        const QSet<QString> listed(passes.begin(), passes.end());
        for (const QString& n : weighings)
            if (!listed.contains(n))
                *out << n;
        return true;
    }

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
        QString why;
        if (auto r = m_royal->read(filter, number, &why))
            return r;
        if (!why.isEmpty()) {
            if (error)
                *error = why;
            return std::nullopt;
        }
        auto r = m_weighings->read(filter, number, error);
        if (!r)
            return r;
        Connection& cn = yearDb();
        QSqlQuery q = cn.query(QStringLiteral("SELECT PassTon, PartyName, Imid FROM RoyaltyPass WHERE Id = ?"), {r->id});
        if (q.next()) {
            r->passTons = Decimal::fromVariant(q.value(0));
            r->rmk1 = q.value(1).toString();
            r->hsnCode = LookupValue(cn, QStringLiteral("ItemMaster"), QStringLiteral("HSNCODE"),
                                     QStringLiteral("Id = ?"), {q.value(2)});
        }
        return r;
    }

    bool markPrinted(const QList<SlipRecord>& docs, QString* error) override
    {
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
    OfCode(std::unique_ptr<SlipSource> inner, const QString& dbc) : m_inner(std::move(inner)) { m_filter.dbc = dbc; }
    bool numbers(const SlipFilter&, QStringList* out, QString* error) override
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
    bool markPrinted(const QList<SlipRecord>& docs, QString* error) override
    {
        return m_inner->markPrinted(docs, error);
    }

private:
    std::unique_ptr<SlipSource> m_inner;
    SlipFilter m_filter;
};

} // namespace

std::unique_ptr<SlipSource> royalPassesOfCode(const QString& dbc)
{
    return std::make_unique<OfCode>(royalPasses(), dbc);
}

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
