/*
 * Builds a trigger that refuses inserts, in the form each engine needs, and drops it again. m_ok
 * records that the trigger stands, and both remove() and the destructor go by it, so the
 * connection must outlive this object.
 */
#include "FailingInsert.h"

#include "platform/Connection.h"

namespace qotest {

FailingInsert::FailingInsert(Connection& cn, const QString& table, const QString& when, const QString& message)
    : m_cn(cn), m_table(table), m_name(QStringLiteral("qo_refuse_") + table.toLower())
{
    // The message is the test's own constant; quotes are doubled all the same.
    QString text = message;
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    if (cn.dialect().isPg()) {
        // Without a condition the function raises for every row and never reaches a return. With
        // one, RETURN NEW lets the other rows through; a null from a BEFORE trigger would silently
        // skip them.
        const QString body = when.isEmpty()
                                 ? QStringLiteral("RAISE EXCEPTION '%1';").arg(text)
                                 : QStringLiteral("IF %1 THEN RAISE EXCEPTION '%2'; END IF; RETURN NEW;").arg(when, text);
        m_ok = cn.exec(QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS "
                                      "$$ BEGIN %2 END $$")
                           .arg(m_name, body))
               && cn.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 FOR EACH ROW EXECUTE FUNCTION %1()")
                              .arg(m_name, table));
    } else {
        m_ok = cn.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 %3BEGIN SELECT RAISE(ABORT, '%4'); END")
                           .arg(m_name, table, when.isEmpty() ? QString() : QStringLiteral("WHEN %1 ").arg(when), text));
    }
    if (!m_ok)
        m_error = cn.errorText();
}

FailingInsert::~FailingInsert()
{
    if (m_ok && m_cn.isOpen())
        remove();
}

bool FailingInsert::remove()
{
    if (!m_ok)
        return true;
    const bool pg = m_cn.dialect().isPg();
    // The trigger goes first, since PostgreSQL refuses to drop a function that a trigger still
    // depends on.
    const bool dropped = pg ? m_cn.exec(QStringLiteral("DROP TRIGGER %1 ON %2").arg(m_name, m_table))
                                  && m_cn.exec(QStringLiteral("DROP FUNCTION %1()").arg(m_name))
                            : m_cn.exec(QStringLiteral("DROP TRIGGER %1").arg(m_name));
    // Cleared so the destructor does not drop it twice; after a failure it stays set and the
    // destructor tries again.
    if (dropped)
        m_ok = false;
    else
        m_error = m_cn.errorText();
    return dropped;
}

} // namespace qotest
