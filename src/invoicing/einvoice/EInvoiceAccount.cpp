/*
 * Keeps a company's e-invoice login in Main.db and passes it to a separate upload program through
 * the table EInv. Saving encrypts the password before it is stored; loading reports only whether
 * one is there. The hand-over opens the stored password, encrypts it afresh, replaces the EInv row
 * in one transaction and then schedules the clearing of that password. Starting the program is a
 * separate call, so the account has to be handed over first for the program to find it. Failures
 * come back as false with a reason.
 */
#include "EInvoiceAccount.h"

#include "core/handover/PassHandOver.h"
#include "core/schema/Schema.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Secrets.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>

namespace einvoice {

namespace {

// Gives false in every case, so a caller can set the reason and leave in one statement; a null
// error pointer is allowed.
bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// Main.db opened owner-only with its tables brought up to date.
bool openMainDb(Connection& cn, QString* error)
{
    if (!handover::openHandOverFile(cn, mainDbPath(), error))
        return false;
    QString why;
    // Run at each opening, so that the Company and EInv tables can be relied on by the statements
    // that follow, even in a new file.
    if (!schema::create(cn, schema::Db::Hand, &why))
        return fail(error, why);
    return true;
}

// The company's stored account: its user name and its password as stored
// (encrypted). *found false when the company has no row. False with the
// database's message.
bool readStored(Connection& cn, int companyCode, bool* found, QString* user, QString* stored, QString* error)
{
    // ok tells a failed query from a company without a row; the second is no error and leaves user
    // and stored as they were.
    bool ok = false;
    QSqlQuery q = cn.query(QStringLiteral("SELECT eInvUserName, eInvPassword FROM Company WHERE CCode = ?"),
                           {companyCode}, &ok);
    if (!ok)
        return fail(error, cn.errorText());
    *found = q.next();
    if (*found) {
        *user = q.value(0).toString();
        *stored = q.value(1).toString();
    }
    return true;
}

} // namespace

QString mainDbPath() { return AppEnv::path(QStringLiteral("Main.db")); }

// The result is emptied first, so a failure does not leave the values of an earlier company in it.
// A company without a row gives true with an empty name and no password.
bool LoadAccount(int companyCode, Account* out, QString* error)
{
    *out = {};
    Connection cn;
    if (!openMainDb(cn, error))
        return false;
    bool found = false;
    QString stored;
    if (!readStored(cn, companyCode, &found, &out->userName, &stored, error))
        return false;
    out->hasPassword = !stored.isEmpty();
    return true;
}

bool SaveAccount(int companyCode, const QString& userName, const QString& password, QString* error)
{
    QString stored;
    if (!password.isEmpty()) {
        // Tested before the file is opened, so without a data key nothing is written, not even the
        // user name typed beside the password.
        if (!Secrets::hasDataKey())
            return fail(error, QStringLiteral("The password cannot be stored: no data key is open at this login."));
        stored = Secrets::encrypt(password);
    }
    Connection cn;
    if (!openMainDb(cn, error))
        return false;
    // The new row and both updates share one transaction, committed at the end, so the user name
    // is not stored without the password typed with it.
    TransactionGuard tx(cn);
    if (!tx.ok())
        return fail(error, cn.errorText());
    bool ok = false;
    const bool exists = cn.scalar(QStringLiteral("SELECT COUNT(*) FROM Company WHERE CCode = ?"), {companyCode}, &ok)
                            .toInt() > 0;
    if (!ok)
        return fail(error, cn.errorText());
    // A new row starts with empty texts rather than nulls; the updates below then fill in what was
    // typed.
    if (!exists && !cn.exec(QStringLiteral("INSERT INTO Company (CCode, eInvUserName, eInvPassword) VALUES (?, '', '')"),
                            {companyCode}))
        return fail(error, cn.errorText());
    if (!userName.isEmpty() &&
        !cn.exec(QStringLiteral("UPDATE Company SET eInvUserName = ? WHERE CCode = ?"), {userName, companyCode}))
        return fail(error, cn.errorText());
    if (!stored.isEmpty() &&
        !cn.exec(QStringLiteral("UPDATE Company SET eInvPassword = ? WHERE CCode = ?"), {stored, companyCode}))
        return fail(error, cn.errorText());
    if (!tx.commit())
        return fail(error, cn.errorText());
    return true;
}

int accountHandOverSeconds()
{
    // A negative setting counts as 0. The 60 applies only when the setting is absent; a text that
    // is no number also gives 0.
    return qMax(0, AppEnv::registry()->value(QStringLiteral("Programs/EInvoiceClearSeconds"), 60).toInt());
}

bool HandOverAccount(int companyCode, QString* error)
{
    Connection cn;
    if (!openMainDb(cn, error))
        return false;
    bool has = false;
    QString user, stored, password;
    if (!readStored(cn, companyCode, &has, &user, &stored, error))
        return false;
    if (has) {
        // An unreadable password ends the hand-over before the transaction begins, so EInv is not
        // touched.
        const std::optional<QString> plain = Secrets::reveal(stored);
        if (!plain)
            return fail(error, QStringLiteral("The stored e-invoice password cannot be read at this login."));
        // Handed over encrypted under the site's key, which the upload
        // program holds as every program of the site does: the row never
        // carries the password in the clear, even for the seconds it lives.
        password = Secrets::encrypt(*plain);
        // An empty password rightly stays empty; only an empty result from a password that had
        // text means that the encryption failed.
        if (!plain->isEmpty() && password.isEmpty())
            return fail(error, QStringLiteral("The e-invoice password cannot be handed over at this login."));
    }
    // The chain stops at its first failure. The delete runs even when the company has no row, so
    // the account of another company does not stay behind for the upload program.
    TransactionGuard tx(cn);
    if (!tx.ok() || !cn.exec(QStringLiteral("DELETE FROM EInv")) ||
        (has && !cn.exec(QStringLiteral("INSERT INTO EInv (eInvUserName, eInvPassword) VALUES (?, ?)"),
                         {user, password})) ||
        !tx.commit())
        return fail(error, cn.errorText());
    // Scheduled only after the commit, since before it there is no new row to clear. The clearing
    // opens a connection of its own, as this one is gone by then.
    handover::clearLater(QStringLiteral("EInv"), accountHandOverSeconds(), [] { ClearHandedAccountPassword(); });
    return true;
}

bool ClearHandedAccountPassword(QString* error)
{
    // Without the file there is nothing to clear, and the opening is skipped.
    if (!QFileInfo(mainDbPath()).isFile())
        return true;
    Connection cn;
    if (!handover::openHandOverFile(cn, mainDbPath(), error))
        return false;
    // The schema is not brought up to date here, so the table may be missing. No answer means the
    // question itself failed; an answer of false means there is nothing to clear.
    const std::optional<bool> there = cn.hasTable(QStringLiteral("EInv"));
    if (!there)
        return fail(error, cn.errorText());
    if (!*there)
        return true;
    // COALESCE treats a null password as empty, so only rows that still hold one are written. The
    // user name stays.
    if (!cn.exec(QStringLiteral("UPDATE EInv SET eInvPassword = '' WHERE COALESCE(eInvPassword, '') <> ''")))
        return fail(error, cn.errorText());
    return true;
}

UploadProgram uploadProgram()
{
    const auto reg = AppEnv::registry();
    UploadProgram p;
    const QString path = reg->value(QStringLiteral("Programs/EInvoiceUpload")).toString().trimmed();
    // An empty setting is left empty, because resolving it would give the data folder itself and
    // StartUploadProgram could no longer tell that none is set up.
    if (!path.isEmpty())
        p.program = QDir(AppEnv::home()).absoluteFilePath(path);
    p.arguments = reg->value(QStringLiteral("Programs/EInvoiceUploadArgs")).toStringList();
    return p;
}

bool StartUploadProgram(QString* error)
{
    const UploadProgram p = uploadProgram();
    if (p.program.isEmpty())
        return fail(error, QStringLiteral("No e-invoice upload program is set up (setting Programs/EInvoiceUpload)."));
    const QFileInfo f(p.program);
    if (!f.isFile() || !f.isExecutable())
        return fail(error, "The e-invoice upload program " + QDir::toNativeSeparators(p.program) +
                               " was not found or cannot be run.");
    // True means that the program was started, not that its upload succeeded.
    if (!QProcess::startDetached(p.program, p.arguments, AppEnv::home()))
        return fail(error, "The e-invoice upload program " + QDir::toNativeSeparators(p.program) + " did not start.");
    return true;
}

} // namespace einvoice
