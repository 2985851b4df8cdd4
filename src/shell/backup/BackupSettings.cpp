/*
 * Turns the row of the table Backup into a BackupSettings and back. The upgrade comes first, so
 * that the columns added later are there for a save, which names them all; a load goes column by
 * column and does without those it lacks. A save normalises the texts, then deletes and inserts
 * inside one transaction, which keeps the table at a single row. The load, which takes one row in
 * no stated order, and the date update, which names no row, both rely on that.
 */
#include "BackupSettings.h"

#include "core/Upgrades.h"
#include "core/routines/DataAccess.h"
#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "core/schema/Schema.h"
#include "platform/Connection.h"
#include "platform/RowWriter.h"
#include "platform/Secrets.h"

#include <QSqlRecord>

namespace backup {

// The index here is the index into BackupSettings::days for both load and save, so the order must
// stay Monday to Sunday.
const std::array<const char*, 7> kDayColumns = {"Dmon", "Dtue", "DWed", "DThu", "DFri", "Dsat", "DSun"};

namespace {

const QString kTable = QStringLiteral("Backup");

QString text(const QSqlRecord& r, const char* name)
{
    // A column the table lacks reads as empty text, the same as a blank one.
    return FieldExists(r, QLatin1String(name)) ? ValueText(r.value(QLatin1String(name))).trimmed() : QString();
}

} // namespace

bool UpgradeBackupColumns(Connection& main)
{
    const std::optional<bool> there = main.hasTable(kTable);
    // No value means the question itself failed; it must not pass for a missing table, which would
    // be created below.
    if (!there)
        return false;
    if (!*there) {
        // a database older than the backup settings: the table as declared
        for (const QString& sql : schema::createStatements(main.dialect(), *schema::find(schema::Db::Main, kTable)))
            if (!main.exec(sql))
                return false;
    }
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

bool LoadSettings(Connection& main, BackupSettings* out, bool* found)
{
    *found = false;
    bool ok = false;
    QSqlQuery q = main.query(QStringLiteral("SELECT * FROM Backup") + main.dialect().limit(1), {}, &ok);
    if (!ok)
        return false;
    // An empty table is a success: the caller tells it from a failure by *found.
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
    // A stored text that cannot be opened leaves EmailPassword empty and goes unchanged into
    // EmailPasswordKept, so that a save without a newly typed password writes the same text back.
    const auto password = Secrets::reveal(stored);
    s.EmailPassword = password.value_or(QString());
    s.EmailPasswordKept = password ? QString() : stored;
    s.MobileNo = text(r, "MobileNo");
    s.AutoEmail = ValInt(text(r, "AutoEmail")) == 1;
    s.EmailAfterDays = int(ValInt(text(r, "EmailAfterDays")));
    return true;
}

SaveRefusal CheckSettings(const BackupSettings& s)
{
    // Checked before the path: with both missing, MobileMissing is what the caller gets.
    if (!s.EmailId.trimmed().isEmpty() && s.MobileNo.trimmed().isEmpty())
        return SaveRefusal::MobileMissing;
    if (s.Path.trimmed().isEmpty())
        return SaveRefusal::PathEmpty;
    return SaveRefusal::None;
}

bool SaveSettings(Connection& main, const BackupSettings& s, entry::ErrNumDesc* error)
{
    // Unknown codes fall to one side: a BackupType of "x" or empty is stored as "W" and such an
    // EFTime as "F", while a BackupTime other than "OF" becomes "ON".
    RowValues row{{QStringLiteral("Path"), s.Path.trimmed()},
                  {QStringLiteral("BackupType"), s.weekly() ? QStringLiteral("W") : QStringLiteral("D")},
                  {QStringLiteral("EFTime"), s.firstTimeOnly() ? QStringLiteral("F") : QStringLiteral("E")},
                  {QStringLiteral("BackupTime"),
                   s.BackupTime.trimmed().compare(QLatin1String("OF"), Qt::CaseInsensitive) == 0 ? QStringLiteral("OF")
                                                                                                 : QStringLiteral("ON")}};
    for (size_t i = 0; i < kDayColumns.size(); ++i)
        row.add(QLatin1String(kDayColumns[i]), int(s.days[i]));
    const QString password = s.EmailPassword.trimmed();
    row.add(QStringLiteral("EmailId"), s.EmailId.trimmed())
        .add(QStringLiteral("EmailPassword"), password.isEmpty() ? s.EmailPasswordKept : Secrets::encrypt(password))
        .add(QStringLiteral("MobileNo"), s.MobileNo.trimmed())
        .add(QStringLiteral("AutoEmail"), int(s.AutoEmail))
        .add(QStringLiteral("EmailAfterDays"), s.EmailAfterDays);

    bool ok = main.ensureOpen();
    if (ok) {
        TransactionGuard tx(main);
        ok = tx.ok();
        // The day of the last "first time" run goes over into the new row.
        const QString date = main.dialect().ident(QStringLiteral("Date"));
        // Read before the DELETE, which takes the date away. MAX yields NULL on an empty table, so
        // a first save adds no Date.
        const QVariant lastRun =
            ok ? main.scalar(QStringLiteral("SELECT MAX(%1) FROM Backup").arg(date), {}, &ok) : QVariant();
        const QDate lastRunDay = DateFromDb(lastRun);
        if (lastRunDay.isValid())
            row.add(QStringLiteral("Date"), DateToDb(lastRunDay));
        // The first failure skips the rest, the commit included, so the deleted row comes back.
        ok = ok && main.exec(QStringLiteral("DELETE FROM Backup"))
             && RowWriter(main, QStringLiteral("Backup")).insert(row) && tx.commit();
        if (!ok && error)
            *error = entry::errNumFor(main); // read before the guard rolls back
    } else if (error) {
        *error = entry::errNumFor(main);
    }
    return ok;
}

RecordShape SettingsShape()
{
    RecordShape::Lines row{kTable, {}, {}, {}, {QStringLiteral("Date")}};
    return {{}, {}, {row}};
}

bool SetLastRunDate(Connection& main, const QDate& day)
{
    // With no settings row this changes nothing and still succeeds.
    return main.exec(QStringLiteral("UPDATE Backup SET %1 = ?").arg(main.dialect().ident(QStringLiteral("Date"))),
                     {DateToDb(day)});
}

} // namespace backup
