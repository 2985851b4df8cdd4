/*
 * Evaluates a formula in one pass, with no syntax tree: run() calls expr(), which goes down
 * through term() and unary() to primary(), and each level returns a finished value to the one
 * above. They share the read position m_i and the error text m_error, and the loops stop once an
 * error is recorded. A Null travels up as an empty Value and becomes a failure only when run()
 * finds it as the final result.
 */
#include "Formula.h"

#include <QStringList>

namespace entry {
namespace {

using Value = std::optional<Decimal>; // nullopt: Null

class Parser {
public:
    Parser(const QString& text, const FormulaResolver& resolve) : m_s(text), m_resolve(resolve) {}

    FormulaResult run()
    {
        FormulaResult r;
        const Value v = expr();
        skipBlanks();
        // Text left after a whole expression is an error: "2 3" stops after the 2 and reports "3".
        if (m_error.isEmpty() && m_i < m_s.size())
            fail(QStringLiteral("unexpected \"%1\"").arg(m_s.mid(m_i, 10)));
        if (!m_error.isEmpty()) {
            r.error = QStringLiteral("Formula \"%1\": %2").arg(m_s, m_error);
            return r;
        }
        if (!v) {
            r.error = QStringLiteral("Formula \"%1\" gives a Null value").arg(m_s);
            return r;
        }
        r.ok = true;
        r.value = *v;
        return r;
    }

private:
    void fail(const QString& e)
    {
        // The first error is kept because the callers go on to report their own: in "(1/0" the
        // missing bracket is noticed after the division by zero and must not replace it.
        if (m_error.isEmpty())
            m_error = e;
    }
    void skipBlanks()
    {
        while (m_i < m_s.size() && m_s.at(m_i).isSpace())
            ++m_i;
    }
    bool take(QChar c)
    {
        skipBlanks();
        if (m_i < m_s.size() && m_s.at(m_i) == c) {
            ++m_i;
            return true;
        }
        return false;
    }

    // expr := term (('+'|'-') term)*
    Value expr()
    {
        // Works from left to right, so 10-4-3 is 6 and then 3. In 2+3*4 the second term() returns
        // 12 before the sum is made, which gives 14.
        Value v = term();
        while (m_error.isEmpty()) {
            if (take(QLatin1Char('+'))) {
                const Value b = term();
                v = (v && b) ? Value(*v + *b) : Value();
            } else if (take(QLatin1Char('-'))) {
                const Value b = term();
                v = (v && b) ? Value(*v - *b) : Value();
            } else {
                break;
            }
        }
        return v;
    }

    // term := unary (('*'|'/') unary)*
    Value term()
    {
        Value v = unary();
        while (m_error.isEmpty()) {
            if (take(QLatin1Char('*'))) {
                const Value b = unary();
                v = (v && b) ? Value(*v * *b) : Value();
            } else if (take(QLatin1Char('/'))) {
                const Value b = unary();
                // Tested before v is looked at, so a Null divided by zero fails too, while a Null
                // divisor gives Null.
                if (b && b->isZero()) {
                    fail(QStringLiteral("division by zero"));
                    return {};
                }
                v = (v && b) ? Value(*v / *b) : Value();
            } else {
                break;
            }
        }
        return v;
    }

    // Calls itself for repeated signs, so "--5" is 5; term() asks for a unary() after its
    // operator, so 2*-3 works.
    Value unary()
    {
        if (take(QLatin1Char('-'))) {
            const Value v = unary();
            return v ? Value(-*v) : Value();
        }
        if (take(QLatin1Char('+')))
            return unary();
        return primary();
    }

    Value primary()
    {
        skipBlanks();
        if (m_i >= m_s.size()) {
            fail(QStringLiteral("the formula ends too early"));
            return {};
        }
        const QChar c = m_s.at(m_i);
        if (take(QLatin1Char('('))) {
            const Value v = expr();
            if (!take(QLatin1Char(')')))
                fail(QStringLiteral("a closing bracket is missing"));
            return v;
        }
        if (c.isDigit() || c == QLatin1Char('.'))
            return number();
        if (c == QLatin1Char('[') || c == QLatin1Char('"'))
            return column(quotedName());
        if (c.isLetter() || c == QLatin1Char('_')) {
            const QString name = bareName();
            // A bracket after the name, even after blanks, makes it a function; without one, ROUND
            // is read as a column.
            if (take(QLatin1Char('(')))
                return function(name);
            return column(name);
        }
        fail(QStringLiteral("unexpected \"%1\"").arg(c));
        return {};
    }

    Value number()
    {
        const int start = m_i;
        // Takes digits and points greedily and leaves the verdict on text such as "1.2.3" to
        // tryParse. An exponent is not read: "1e3" gives 1, and run() reports the "e3".
        while (m_i < m_s.size() && (m_s.at(m_i).isDigit() || m_s.at(m_i) == QLatin1Char('.')))
            ++m_i;
        Decimal d;
        if (!Decimal::tryParse(m_s.mid(start, m_i - start), &d)) {
            fail(QStringLiteral("\"%1\" is not a number").arg(m_s.mid(start, m_i - start)));
            return {};
        }
        return d;
    }

    QString bareName()
    {
        const int start = m_i;
        while (m_i < m_s.size() && (m_s.at(m_i).isLetterOrNumber() || m_s.at(m_i) == QLatin1Char('_')))
            ++m_i;
        return m_s.mid(start, m_i - start);
    }

    QString quotedName()
    {
        const QChar close = m_s.at(m_i) == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
        const int end = int(m_s.indexOf(close, m_i + 1));
        if (end < 0) {
            fail(QStringLiteral("a quoted name is not closed"));
            m_i = int(m_s.size());
            return {};
        }
        // For "[Net Amt]" at position 0, end is 8: seven characters from 1 are taken and reading
        // goes on at 9. The first closing mark ends the name, so a name can't contain it.
        const QString name = m_s.mid(m_i + 1, end - m_i - 1);
        m_i = end + 1;
        return name;
    }

    Value column(const QString& name)
    {
        // quotedName() may have failed and returned an empty name, which must not reach the
        // resolver.
        if (!m_error.isEmpty())
            return {};
        const std::optional<QVariant> v = m_resolve ? m_resolve(name) : std::nullopt;
        if (!v) {
            fail(QStringLiteral("no column \"%1\"").arg(name));
            return {};
        }
        if (v->isNull())
            return {};
        return Decimal::fromVariant(*v);
    }

    QList<Value> arguments()
    {
        QList<Value> args;
        if (take(QLatin1Char(')')))
            return args;
        do {
            args << expr();
        } while (m_error.isEmpty() && take(QLatin1Char(',')));
        if (!take(QLatin1Char(')')))
            fail(QStringLiteral("a closing bracket is missing"));
        return args;
    }

    Value function(const QString& name)
    {
        const QString f = name.toUpper();
        // The arguments are evaluated before the function is chosen, so COALESCE(1, 1/0) fails
        // although its first argument has a value.
        const QList<Value> args = arguments();
        if (!m_error.isEmpty())
            return {};
        if (f == QLatin1String("ABS") && args.size() == 1)
            return args[0] ? Value(args[0]->abs()) : Value();
        if (f == QLatin1String("ROUND") && (args.size() == 1 || args.size() == 2)) {
            if (!args[0] || (args.size() == 2 && !args[1]))
                return {};
            const qint64 places = args.size() == 2 ? args[1]->toInt(RoundMode::HalfAwayFromZero) : 0;
            // The range is checked as qint64, before the value is narrowed to int.
            if (places < 0 || places > Decimal::Places) {
                fail(QStringLiteral("ROUND to %1 places").arg(places));
                return {};
            }
            return args[0]->round(int(places), RoundMode::HalfAwayFromZero);
        }
        if (f == QLatin1String("COALESCE") && !args.isEmpty()) {
            for (const Value& v : args)
                if (v)
                    return v;
            return {};
        }
        // Also reached by a known name with a wrong count, such as ABS(1, 2).
        fail(QStringLiteral("unknown function %1 with %2 arguments").arg(name).arg(args.size()));
        return {};
    }

    QString m_s;
    // Held by reference: the resolver must outlive the parser, as it does within
    // evaluateFormula().
    const FormulaResolver& m_resolve;
    int m_i = 0;
    QString m_error;
};

} // namespace

FormulaResult evaluateFormula(const QString& formula, const FormulaResolver& resolve)
{
    if (formula.trimmed().isEmpty()) {
        FormulaResult r;
        r.error = QStringLiteral("The formula is empty");
        return r;
    }
    return Parser(formula, resolve).run();
}

} // namespace entry
