#pragma once
// Keys are "highest plus one". GetNextNumber reads the highest value inside
// the caller's transaction; InsertWithNextNumber wraps the read and the insert
// so that two stations saving at the same moment on one server never write
// the same key: the key column is UNIQUE (or the primary key), and when the
// insert meets the other station's row the key is read again and the insert
// repeated.
//
// Use it for every new row whose key comes from GetNextNumber:
//
//     const NextNumberInsert r = InsertWithNextNumber(CnYear(), "PartyMaster", "Id", [&](int id) {
//         return CnYear().exec("INSERT INTO PartyMaster (Id, Name) VALUES (?, ?)", {id, name});
//     });
//     if (!r.ok) ... r.errorText (the connection's errorCode()/errorText() too)
//
// Stations numbering the same table wait for each other at the read (a lock
// of the transaction on PostgreSQL, the write lock on SQLite), so the one
// that waits reads the other's key; a collision with a row written without
// this helper is still caught by the unique key and retried.
//
// The function may run more than once and must do nothing but its
// statements (no message boxes). Inside a transaction of the caller each
// attempt runs under a savepoint, so a collision undoes only that attempt
// (PostgreSQL would otherwise abort the whole transaction); without one, each
// attempt is a transaction of its own and is committed.
#include <QString>
#include <functional>

class Connection;

// The highest value of the field plus one; 1 when the table has no row or
// only Null values. 0 with *ok false when the query fails (the connection
// keeps the error).
int GetNextNumber(Connection& cn, const QString& table, const QString& field, bool* ok = nullptr);
// The same on CnYear.
int GetNextNumber(const QString& table, const QString& field, bool* ok = nullptr);

// Inside a transaction: waits for the other stations numbering the same table
// (the same queue InsertWithNextNumber takes), so what is read afterwards
// includes their committed rows and nobody else numbers the table until this
// transaction ends. False on a database error.
bool QueueForKeys(Connection& cn, const QString& table, const QString& keyCol);
// PostgreSQL: the name of that queue's lock for the table, for a statement
// that takes it on its way (pg_advisory_xact_lock(hashtext(name))).
QString KeysQueueName(const QString& table);

// The last error of the connection is a unique or primary key violation.
bool IsUniqueViolation(const Connection& cn);
// The last error is a busy or locked database (SQLite).
bool IsBusyError(const Connection& cn);

struct NextNumberInsert {
    bool ok = false;
    int key = 0;      // the key written when ok
    int attempts = 0; // 1 unless another station took the key first
    QString errorCode;
    QString errorText;
};

NextNumberInsert InsertWithNextNumber(Connection& cn, const QString& table, const QString& keyCol,
                                      const std::function<bool(int key)>& insert, int maxAttempts = 20);
