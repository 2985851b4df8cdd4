/*
 * Keeps the backup settings as one row of the table Backup and brings older databases up to the
 * columns it needs. Loading turns the row into a BackupSettings, and saving replaces the row with
 * normalised values. The e-mail password is stored encrypted; a stored form that cannot be
 * revealed travels beside it, so that a load followed by a save does not lose it.
 */
#include "BackupSettings.h"

#include "Connection.h"
#include "Secrets.h"
#include "routines/DataAccess.h"
#include "routines/Dates.h"
#include "routines/Numbers.h"
#include "Upgrades.h"
#include "schema/Schema.h"

#include <QSqlRecord>

namespace backup {

// The position ties each column to days[i] in both loading and saving, so days[0] is Dmon and
// days[6] is DSun; reordering the names would shift stored days.
const std::array<const char*, 7> kDayColumns = {"Dmon", "Dtue", "DWed", "DThu", "DFri", "Dsat", "DSun"};

namespace {

const QString kTable = QStringLiteral("Backup");

QString text(const QSqlRecord& r, const char* name)
{
    // A column the row lacks reads as empty text, so a table without it still loads.
    return FieldExists(r, QLatin1String(name)) ? ValueText(r.value(QLatin1String(name))).trimmed() : QString();
}

} // namespace

// The table must exist before its columns are checked. The first failure ends the run with false;
// a later call skips the columns already present and goes on from there.
bool UpgradeBackupColumns(Connection& main)
{
    if (!main.tableExists(kTable)) {
        // a database older than the backup settings: the table as declared
        for (const QString& sql : schema::createStatements(main.dialect(), *schema::find(schema::Db::Main, kTable)))
            if (!main.exec(sql))
                return false;
    }
    // The last value is what existing rows start with: today for BackupDate, 10 for
    // EmailAfterDays, Null where it is {}.
    const ColumnUpgrade ups[] = {
        {"tbYear", "BackupDate", ColType::Date, 0, DateToDb(QDate::currentDate())},
        {"Backup", "EmailId", ColType::Text, 120, {}},
        // room for the encrypted form of a 120-character password
        {"Backup", "EmailPassword", ColType::Text, 300, {}},
        {"Backup", "MobileNo", ColType::Text, 120, {}},
        {"Backup", "AutoEmail", ColType::Int, 0, {}},
        {"Backup", "EmailAfterDays", ColType::Int, 0, 10},
    };
    for (const ColumnUpgrade& u : ups)
        if (!AddColumnIfMissing(main, u))
            return false;
    return true;
}

// True with *found false means the table has no row, and *out is left untouched; false means the
// query itself failed.
bool LoadSettings(Connection& main, BackupSettings* out, bool* found)
{
    *found = false;
    bool ok = false;
    QSqlQuery q = main.query(QStringLiteral("SELECT * FROM Backup") + main.dialect().limit(1), {}, &ok);
    if (!ok)
        return false;
    if (!q.next())
        return true;
    *found = true;
    const QSqlRecord r = q.record();
    BackupSettings& s = *out;
    s.Path = text(r, "Path");
    s.BackupType = text(r, "BackupType");
    s.EFTime = text(r, "EFTime");
    s.BackupTime = text(r, "BackupTime");
    for (size_t i = 0; i < kDayColumns.size(); ++i)
        s.days[i] = FieldExists(r, QLatin1String(kDayColumns[i])) && FlagValue(r.value(QLatin1String(kDayColumns[i])));
    s.Date = FieldExists(r, QStringLiteral("Date")) ? DateFromDb(r.value(QStringLiteral("Date"))) : QDate();
    s.EmailId = text(r, "EmailId");
    // encrypted by this version, as typed by older ones
    const QString stored = text(r, "EmailPassword");
    // When the stored text cannot be revealed, the password is shown empty and the stored text
    // goes to EmailPasswordKept, which SaveSettings writes back if no new password is typed. When
    // it can be revealed, the kept text is empty, so clearing the password really clears it.
    const auto password = Secrets::reveal(stored);
    s.EmailPassword = password.value_or(QString());
    s.EmailPasswordKept = password ? QString() : stored;
    s.MobileNo = text(r, "MobileNo");
    s.AutoEmail = ValInt(text(r, "AutoEmail")) == 1;
    s.EmailAfterDays = int(ValInt(text(r, "EmailAfterDays")));
    return true;
}

// Only the first refusal is reported: with an e-mail address but neither mobile number nor path,
// the answer is MobileMissing.
SaveRefusal CheckSettings(const BackupSettings& s)
{
    if (!s.EmailId.trimmed().isEmpty() && s.MobileNo.trimmed().isEmpty())
        return SaveRefusal::MobileMissing;
    if (s.Path.trimmed().isEmpty())
        return SaveRefusal::PathEmpty;
    return SaveRefusal::None;
}

bool SaveSettings(Connection& main, const BackupSettings& s, entry::ErrNumDesc* error)
{
    const Dialect& d = main.dialect();
    QStringList cols{QStringLiteral("Path"), QStringLiteral("BackupType"), QStringLiteral("EFTime"),
                     QStringLiteral("BackupTime")};
    // Values follow the order of cols exactly, as they are bound by position. Codes are normalised
    // here: " of " is stored as OF, and any other BackupTime, even an empty one, as ON.
    QVariantList values{s.Path.trimmed(), s.weekly() ? QStringLiteral("W") : QStringLiteral("D"),
                        s.firstTimeOnly() ? QStringLiteral("F") : QStringLiteral("E"),
                        s.BackupTime.trimmed().compare(QLatin1String("OF"), Qt::CaseInsensitive) == 0
                            ? QStringLiteral("OF")
                            : QStringLiteral("ON")};
    for (size_t i = 0; i < kDayColumns.size(); ++i) {
        cols << QLatin1String(kDayColumns[i]);
        values << int(s.days[i]);
    }
    cols << QStringLiteral("EmailId") << QStringLiteral("EmailPassword") << QStringLiteral("MobileNo")
         << QStringLiteral("AutoEmail") << QStringLiteral("EmailAfterDays");
    const QString password = s.EmailPassword.trimmed();
    values << s.EmailId.trimmed() << (password.isEmpty() ? s.EmailPasswordKept : Secrets::encrypt(password))
           << s.MobileNo.trimmed()
           << int(s.AutoEmail) << s.EmailAfterDays;
    QStringList marks;
    // Quotes each name for the dialect and adds one mark for it: 4 + 7 + 5 = 16 columns, 16 marks
    // and 16 values.
    for (QString& c : cols) {
        c = d.ident(c);
        marks << QStringLiteral("?");
    }

    bool ok = main.ensureOpen();
    if (ok) {
        // Delete and insert share one transaction, since a failed insert would otherwise leave the
        // table without settings.
        TransactionGuard tx(main);
        ok = tx.ok() && main.exec(QStringLiteral("DELETE FROM Backup"))
             && main.exec(QStringLiteral("INSERT INTO Backup (%1) VALUES (%2)")
                              .arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                          values)
             && tx.commit();
        if (!ok && error)
            *error = entry::errNumFor(main); // read before the guard rolls back
    } else if (error) {
        *error = entry::errNumFor(main);
    }
    return ok;
}

bool SetLastRunDate(Connection& main, const QDate& day)
{
    return main.exec(QStringLiteral("UPDATE Backup SET %1 = ?").arg(main.dialect().ident(QStringLiteral("Date"))),
                     {DateToDb(day)});
}

} // namespace backup
