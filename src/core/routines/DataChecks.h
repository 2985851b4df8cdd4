#pragma once
// The checks a window makes before it deletes, adds or prints: is a master row
// used by another table or a document, is a document date locked, is there an
// internet connection. Each shows its own message through Ui::MsgBox.
//
// Conditions take '?' place holders and the values to bind. A connection
// argument left out means CnYear.
#include <QDate>
#include <QString>
#include <QVariantList>

class Connection;

// "The Entry you are Trying to Delete is used ..." texts, for windows that
// show them themselves.
QString UsedInTransactionMessage();
QString UsedInDocumentMessage(const QString& caption, const QString& dbc, const QString& invNo);
// The two lines shown when the computer has no internet connection.
QString NoInternetMessage();

// True when a row of the table matches the condition; the message of a used
// entry is then shown (exclamation icon, title "Error"). A failing query also
// gives true (the delete must not go on) and shows the database's message.
bool IsUsedInTable(const QString& table, const QString& condition, const QVariantList& values = {},
                   Connection* cn = nullptr);
// As IsUsedInTable; with a caption the message names the first using row's
// dbc and Invno (the table must have both columns then).
bool IsUsedInDocument(const QString& table, const QString& condition, const QVariantList& values,
                      const QString& caption, Connection* cn = nullptr);

// True, after "Data is Locked. you can't edit or add it", when the Locking
// row of the document code has Lock set and FDate <= date <= tDate. A
// failing query gives true with the database's message (nothing is saved
// into a period that could not be checked).
bool IsDataLocked(const QString& dbc, const QDate& date, Connection* cn = nullptr);

// Asks AppEnv::internetConnected() (an answer kept a few seconds), sets
// ls().IsOnline and, when offline, shows the two-line message (information
// icon). Returns IsOnline.
bool CheckInternetConnection();
