#pragma once
// What databases made by older versions lack (columns, indexes), added when
// missing. The login looks before it changes: a database already up to date
// is only read (its catalogue), so a login takes no lock that another
// station's save could wait on or be aborted by. What is missing is added
// only where the server login may add it (on PostgreSQL, as the owner of the
// table), each change waiting for the other stations' work a few seconds at
// most; what could not be added is a gap, told once, and the program works
// without it as the older version did.
#include "core/schema/Schema.h"
#include "platform/Dialect.h"

#include <QList>
#include <QVariant>
#include <functional>

class Connection;

// A column that older databases lack, and the value its rows start with when it
// is added (bound; an invalid QVariant leaves them Null).
struct ColumnUpgrade {
    const char* table;
    const char* column;
    ColType type;
    int len;
    QVariant startValue;
};
// Adds the column when the table has none of that name (compared without
// case), in one transaction with its start value, waiting for another
// station's work on the table a few seconds at most. True when the table
// has the column afterwards; else the connection's error says why.
bool AddColumnIfMissing(Connection& c, const ColumnUpgrade& u);

// Something a database made by an older version lacks that could not be
// added now, and why.
struct SchemaGap {
    enum class Why {
        NotOwner, // the server login does not own the table
        HeldOff,  // another station was at work on the table: made at a later login
        Refused,  // the database refused the change
    };
    QString what; // "the column AccountKey of tbUserAccount"
    Why why = Why::Refused;
    QString login = {}, owner = {}; // NotOwner: the server login, and the table's owner
    QString error = {};             // Refused: the database's message
    QString detail = {};            // Refused: what in the rows stood in the way (a unique index's duplicates)
};

// One login's upgrade of a database made by an older version (see above).
// The first change that another station's work holds off leaves the rest to
// a later login.
class SchemaUpgrade {
public:
    // `telling` is told what is being added, before it is.
    using Telling = std::function<void(const QString& what)>;
    explicit SchemaUpgrade(Telling telling = {});

    // True when the table has the column afterwards (it had it, or it was
    // added with its start value).
    bool column(Connection& c, const ColumnUpgrade& u);
    // The indexes of the list's tables that the database holds.
    void indexes(Connection& c, schema::Db db);

    const QList<SchemaGap>& gaps() const { return m_gaps; }

private:
    // Whether this server login may change the table; when it may not, the
    // gap is noted (the reason is kept per table).
    bool mayChange(Connection& c, const QString& table, const QString& what);
    // `run` makes the change; a refusal is explained by `why` (none: the
    // database's message alone).
    bool change(Connection& c, const QString& table, const QString& what,
                const std::function<schema::ChangeEnd(QString* error)>& run, const std::function<QString()>& why = {});

    Telling m_telling;
    QList<SchemaGap> m_gaps;
    QHash<QString, SchemaGap> m_refusedTables; // by database and table: why a table may not be changed
    bool m_heldOff = false;
};

// Window load: State, Loc, Pin of CompanyMast.
void UpgradeCompanyMast(SchemaUpgrade& up, Connection& main);
// Window load: AccountKey of tbUserAccount (accounts made before it have
// none until their next login gives them one). True when the table has it.
bool UpgradeUserAccounts(SchemaUpgrade& up, Connection& main);
// Login: PinCode of PartyMaster on the year connection, then the e-invoice and
// TCS columns of SALE and Tcs_P of PartyMaster on the main connection. True
// when every one is there.
bool UpgradeBillAndPartyTables(SchemaUpgrade& up, Connection& year, Connection& main);
// Login: the indexes of the main database (its year tables too) and of the
// year's database brought up to date, so that a database made by an older
// version, or restored without an index its backup left out, is searched as
// a new one is (the first login after an update makes them). The program
// works without an index, only slower.
void UpgradeIndexes(SchemaUpgrade& up, Connection& year, Connection& main);

// The one message of a login's gaps: what is missing, why, and what to do.
// "" when there is none.
QString SchemaGapsMessage(const QList<SchemaGap>& gaps);
