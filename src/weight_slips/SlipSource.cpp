/*
 * Reads weighing slips from RoyaltyPass and completes them with names from the master tables. One
 * class serves both the server and the offline database: the factories at the end choose its two
 * connections and whether the party's address comes from the server. Each method reopens a closed
 * connection before its first query on it. Failures are handed back as the message of the
 * connection that failed, which callers need to tell a failed read from a missing slip.
 */
#include "SlipSource.h"

#include "NewestDocs.h"

#include "core/LoginState.h"
#include "core/routines/DataAccess.h"
#include "core/routines/Dates.h"
#include "platform/Connection.h"

#include <QSqlRecord>
#include <QTime>

namespace slips {

// Tries the formats in order, and each must match the whole text: "9:05" fits the first and gives
// "09:05", while "9:05 PM" fails both 24-hour forms and gives "21:05" through the third. A text
// such as "25:10" fits none and comes back trimmed.
QString hoursMinutes(const QString& stored)
{
    const QString t = stored.trimmed();
    for (const char* format : {"H:mm", "H:mm:ss", "h:mm AP", "h:mm:ss AP"}) {
        const QTime time = QTime::fromString(t, QLatin1String(format));
        if (time.isValid())
            return time.toString(QStringLiteral("HH:mm"));
    }
    return t;
}

namespace {

// read() takes these columns by position, 0 for Id up to 21 for twtime, so a column added or moved
// here shifts the indexes there.
const char* const kColumns = "Id, srno, dbc, Date, VehicalNo, PlantMid, MMid, PartyMid, Imid, PassNo, SSPNo, Place, "
                             "DriverName, DelAddress, GrossWeight, TareWeight, NetWeight, NetWeightTon, gwdate, "
                             "Gwtime, twDate, twtime";

// The connection, opened again when it was found closed.
Connection& opened(Connection& cn)
{
    cn.ensureOpen();
    return cn;
}

// Holds references only, so both connections must outlive the source. They may be one and the same
// connection, as they are for the offline weighings.
class WeighingSource : public SlipSource {
public:
    // docs: RoyaltyPass and the party rows; names: the master copies.
    WeighingSource(Connection& docs, Connection& names, bool serverParties)
        : m_docs(docs), m_names(names), m_serverParties(serverParties)
    {
    }

    Connection& documents() override { return m_docs; }

    bool numbers(const SlipFilter& filter, NumberList* out, QString* error) override
    {
        return newestNumbers(m_docs, QStringLiteral("RoyaltyPass"), QStringLiteral("srno"), filter, out, error);
    }

    bool listing(const SlipFilter& filter, QList<SlipListing>* out, QString* error) override
    {
        QList<NewestDoc> docs;
        if (!newestDocs(m_docs, QStringLiteral("RoyaltyPass"), QStringLiteral("srno"), QStringLiteral("PartyMid"),
                        filter, &docs, error))
            return false;
        Connection& names = opened(m_names);
        // The party names come through a lookup on the names connection, so a failure here is
        // reported with that connection's message, while newestDocs fills `error` itself.
        if (!docListing(docs,
                        [&](const QVariant& party) {
                            return LookupValue(names, QStringLiteral("PartyMaster"), QStringLiteral("Pname"),
                                               QStringLiteral("Pcode = ?"), {party.toInt()});
                        },
                        out)) {
            if (error)
                *error = names.errorText();
            return false;
        }
        return true;
    }

    // Has three results: a record; none with `error` untouched when the number isn't there; none
    // with `error` set when a query failed. runSlips passes over the second and stops at the
    // third.
    std::optional<SlipRecord> read(const SlipFilter& filter, const QString& number, QString* error) override
    {
        // The number is sought together with the filter, so a slip that exists outside the filter
        // counts as not found.
        const SqlCond c = filter.condition() && SqlCond(QStringLiteral("srno = ?"), {number});
        bool ok = false;
        QSqlQuery q = opened(m_docs).query(QStringLiteral("SELECT %1 FROM RoyaltyPass%2 ORDER BY srno")
                                                   .arg(QLatin1String(kColumns), c.where()) +
                                               m_docs.dialect().limit(1),
                                           c.values, &ok);
        if (!ok) {
            if (error)
                *error = m_docs.errorText();
            return std::nullopt;
        }
        if (!q.next())
            return std::nullopt;
        SlipRecord r;
        r.id = q.value(0).toInt();
        r.number = q.value(1).toString();
        r.dbc = q.value(2).toString();
        r.date = DateFromDb(q.value(3));
        r.vehicle = q.value(4).toString();
        // These are keys into the masters, needed only for the lookups below; the record keeps the
        // names.
        const int plant = q.value(5).toInt(), mine = q.value(6).toInt(), party = q.value(7).toInt(),
                  item = q.value(8).toInt();
        r.passNo = q.value(9).toString();
        r.sspNo = q.value(10).toString();
        r.place = q.value(11).toString();
        r.driver = q.value(12).toString();
        r.delAddress = q.value(13).toString();
        r.gross = Decimal::fromVariant(q.value(14));
        r.tare = Decimal::fromVariant(q.value(15));
        r.net = Decimal::fromVariant(q.value(16));
        r.netTons = Decimal::fromVariant(q.value(17));
        r.grossDate = DateFromDb(q.value(18));
        r.grossTime = q.value(19).toString();
        r.tareDate = DateFromDb(q.value(20));
        r.tareTime = q.value(21).toString();
        // Ends the statement before the lookups start, which for the offline source run on this
        // same connection.
        q.finish();

        // A slip whose names could not be read is not printed with blanks.
        Connection& names = opened(m_names);
        // A lookup without a value counts as failed, and the chain of || below stops at the first
        // one, so the error text still belongs to that lookup.
        const auto name = [&](const char* table, const char* nameCol, const char* keyCol, int key, QString* to) {
            const std::optional<QString> v = LookupValue(names, QLatin1String(table), QLatin1String(nameCol),
                                                         QLatin1String(keyCol) + QStringLiteral(" = ?"), {key});
            if (v)
                *to = *v;
            return v.has_value();
        };
        if (!name("PartyMaster", "Pname", "Pcode", plant, &r.plantName) ||
            !name("PartyMaster", "Pname", "Pcode", party, &r.partyName) ||
            !name("MinesMaster", "Name", "Id", mine, &r.mineName) ||
            !name("ItemMaster", "Iname", "Icode", item, &r.materialName)) {
            if (error)
                *error = names.errorText();
            return std::nullopt;
        }
        // A party without a row leaves `ok` true and r.party empty, and the slip is still
        // returned; only a failed query ends the read.
        r.party = partyRow(party, &ok);
        if (!ok) {
            if (error)
                *error = (m_serverParties ? m_docs : m_names).errorText();
            return std::nullopt;
        }
        return r;
    }

    // Updates by Id, since that names the row itself, and stops at the first failure; runJob then
    // lists none of the job's documents as marked.
    bool markPrinted(const QList<SlipRecord>& docs, QString* error) override
    {
        Connection& cn = opened(m_docs);
        for (const SlipRecord& doc : docs) {
            if (!cn.exec(QStringLiteral("UPDATE RoyaltyPass SET PrintStatus = 1 WHERE Id = ?"), {doc.id})) {
                if (error)
                    *error = cn.errorText();
                return false;
            }
        }
        return true;
    }

private:
    // The party's row; `ok` false when it could not be read.
    std::optional<PartyAddress> partyRow(int party, bool* ok)
    {
        PartyAddress a;
        // The server's PartyMaster is keyed by Id, the local copy by Pcode; the same party number
        // from the weighing is used for both.
        if (m_serverParties) {
            QSqlQuery q = m_docs.query(QStringLiteral("SELECT Name, Add1, Add2, Add3, City, Gsttinno, PanNo, PhoneNo, "
                                                      "isPlant, AcType FROM PartyMaster WHERE Id = ?"),
                                       {party}, ok);
            if (!*ok || !q.next())
                return std::nullopt;
            // Filled by position, so the SELECT must keep the order of PartyAddress's fields, from
            // name to acType.
            a = {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                 q.value(4).toString(), q.value(5).toString(), q.value(6).toString(), q.value(7).toString(),
                 FlagValue(q.value(8)), q.value(9).toInt()};
            return a;
        }
        // The local copy keeps the name and the GST number only.
        QSqlQuery q = m_names.query(QStringLiteral("SELECT Pname, Gsttinno FROM PartyMaster WHERE Pcode = ?"), {party}, ok);
        if (!*ok || !q.next())
            return std::nullopt;
        // The other fields keep their defaults, so an offline party is never a plant and its
        // account type is 0, never the cash account's 10.
        a.name = q.value(0).toString();
        a.gstNo = q.value(1).toString();
        return a;
    }

    Connection& m_docs;
    Connection& m_names;
    bool m_serverParties;
};

// The local database, opened when it is closed.
Connection& localDb()
{
    if (!CnLocal().isOpen())
        OpenLocal();
    return CnLocal();
}

} // namespace

std::unique_ptr<SlipSource> serverWeighings()
{
    // Called for its effect alone: the names are read from the local database, so it is opened
    // before the source is built.
    localDb();
    return std::make_unique<WeighingSource>(CnYear(), CnLocal(), true);
}

std::unique_ptr<SlipSource> localWeighings()
{
    localDb();
    // Documents and names share the local connection, and false makes partyRow read the short
    // local party row.
    return std::make_unique<WeighingSource>(CnLocal(), CnLocal(), false);
}

} // namespace slips
