#pragma once
// Makes inserts into a table fail on either engine, as a full disk or a lost
// connection would, to test that a save rolls back: a trigger raising the
// message (default "refused by the test") before the insert. With a
// condition (a boolean over NEW's columns, e.g. "NEW.AcType = 7"; column
// names unquoted so both engines read them), only matching rows fail.
// The trigger goes when the object does, or at remove().
//
//     qotest::FailingInsert refuse(db.main(), "PartyMaster");
//     QVERIFY2(refuse.ok(), qPrintable(refuse.error()));
#include <QString>

class Connection;

namespace qotest {

class FailingInsert {
public:
    FailingInsert(Connection& cn, const QString& table, const QString& when = QString(),
                  const QString& message = QStringLiteral("refused by the test"));
    ~FailingInsert();
    FailingInsert(const FailingInsert&) = delete;
    FailingInsert& operator=(const FailingInsert&) = delete;

    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    // Inserts work again; false when the trigger could not be dropped.
    bool remove();

private:
    Connection& m_cn;
    QString m_table;
    QString m_name;
    bool m_ok = false;
    QString m_error;
};

} // namespace qotest
