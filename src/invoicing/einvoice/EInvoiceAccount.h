#pragma once
// The company's account on the e-invoice system and its hand-over to the
// separate upload program, in Main.db of the data folder. The password is
// stored encrypted with the site's data key and never read back into a
// window; the hand-over row EInv holds it encrypted under the same key (the
// upload program, a program of the site, holds that key), in a file readable
// by its owner only, and is emptied again once the program has had
// time to read it (setting Programs/EInvoiceClearSeconds, 60 by default), at
// the next hand-over, and when this program ends. The upload program is a
// setting (Programs/EInvoiceUpload: its path, relative to the data folder
// when not absolute; Programs/EInvoiceUploadArgs: its arguments), started
// with an argument list, never through a shell. No widgets.
#include <QString>
#include <QStringList>

namespace einvoice {

QString mainDbPath();

// The company's stored account as a window may show it: the user name, and
// whether a password is stored (its text is never given back).
struct Account {
    QString userName;
    bool hasPassword = false;
};
bool LoadAccount(int companyCode, Account* out, QString* error);

// Stores what is typed; an empty box keeps the stored value. The company's
// row is made when it has none. False with the reason (no open data key to
// encrypt with, or the file failed).
bool SaveAccount(int companyCode, const QString& userName, const QString& password, QString* error);

// EInv emptied, then the company's account written into it (nothing when the
// company has no row). False with the reason; a stored password that cannot
// be opened at this login is such a reason.
bool HandOverAccount(int companyCode, QString* error);
// Empties the password of the account handed over, when the file holds one.
bool ClearHandedAccountPassword(QString* error = nullptr);
int accountHandOverSeconds();

struct UploadProgram {
    QString program; // the resolved path; "" when none is set up
    QStringList arguments;
};
UploadProgram uploadProgram();
// Starts it without waiting, in the data folder. False with a message when
// none is set up, it is missing, or it does not start.
bool StartUploadProgram(QString* error);

} // namespace einvoice
