#pragma once
// Posts a saved document of the older document-coded tables to the party
// ledger: one gl_led line per posting rule of the document's code (gl_post
// of the main database), two per voucher line (VoucherDtl, as written and
// mirrored), and, when asked, each line's amount added to the debit or
// credit of its pmast account with the closing balance worked out again.
//
// A rule's amount is a formula over the document's columns, evaluated by
// ClsEntry::ReturnValue's evaluator: it is never run as SQL. The columns a
// rule names (account, bill number, date, remarks) are read from the
// document's row by name, never written into a statement. Everything runs
// on the caller's connection inside the caller's transaction: nothing is
// committed or rolled back here, and a failure is returned with its reason
// for the caller to roll back.
#include "core/routines/SqlCond.h"

#include <QList>
#include <QString>

#include <memory>

class Connection;

class clsLedgerPosting {
public:
    // xDbc: the document code; TblName: the document's table (a code
    // constant); Id: the document's id; Cn nullptr: CnYear. False with
    // *error on a failure (a column a rule names is missing, a formula
    // cannot be evaluated or comes to Null, a fixed code has no account, a
    // database error).
    bool LedgerPosting(const QString& xDbc, const QString& TblName, int Id, bool UpdateINPMast,
                       Connection* Cn = nullptr, QString* error = nullptr) const;
    // The same for many documents of one code and table at once (a bill
    // run): the rules read once, the documents read a few hundred at a time,
    // and each account's balance moved once by the sum of its lines.
    bool LedgerPostingMany(const QString& xDbc, const QString& TblName, const QList<int>& Ids, bool UpdateINPMast,
                           Connection* Cn = nullptr, QString* error = nullptr) const;

    // LedgerPostingMany for documents that come group after group (a bill
    // run's slices): the rules, the columns they read and the ledger
    // statement are made ready once, then each group is posted as
    // LedgerPostingMany posts it.
    class Batch {
    public:
        Batch(Connection& cn, QString xDbc, QString TblName, bool UpdateINPMast);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        bool post(const QList<int>& Ids, QString* error = nullptr);

    private:
        struct Ready;
        bool ready(QString* error);

        Connection& m_cn;
        QString m_dbc, m_table;
        bool m_updateInPMast;
        std::unique_ptr<Ready> m_ready;
    };
    // Adds the amounts of the gl_led lines the condition selects to their
    // accounts' balances again.
    bool JPost(const SqlCond& Fltr, QString* error = nullptr, Connection* Cn = nullptr) const;
    // Takes the amounts of the selected lines off their accounts' balances.
    bool ReversePost(const SqlCond& Fltr, QString* error = nullptr, Connection* Cn = nullptr) const;

    // One balance move: debit (nt "D") or credit (any other side) of the
    // account by the amount, then clbal = opbal + debit - credit.
    static bool MoveBalance(Connection& cn, int pcode, const QString& nt, const QVariant& amount);
};
