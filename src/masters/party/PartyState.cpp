/*
 * Looks a typed state up in StateMast and compares its code with the one a GST number begins with.
 * partyState() goes through the cases in order and returns at the first fault, with the text to
 * show and the field to blame. It keeps nothing between calls.
 */
#include "PartyState.h"

#include "platform/Connection.h"

#include <QSqlQuery>

namespace masters {

namespace {

// The state code a GST number begins with; -1 when it does not begin with
// two digits.
int gstStateCode(const QString& gstNo)
{
    const QString t = gstNo.trimmed();
    if (t.size() < 2 || !t.at(0).isDigit() || !t.at(1).isDigit())
        return -1;
    // The code becomes a number, so "07" gives 7; the messages pad it back to two digits.
    return t.left(2).toInt();
}

} // namespace

PartyState partyState(Connection& cn, const QString& typedState, const QString& gstNo)
{
    PartyState s;
    const QString typed = typedState.trimmed();
    const int gstCode = gstStateCode(gstNo);
    // The result is captured by reference, so a refusal after the lookup also carries the name and
    // code found, while an earlier one leaves both empty.
    const auto refuse = [&](PartyState::Fault f, const QString& why) {
        s.fault = f;
        s.refusal = why;
        return s;
    };
    if (typed.isEmpty()) {
        // Neither a state nor a GST code: the party is accepted with an empty name and code.
        if (gstCode < 0)
            return s;
        return refuse(PartyState::Fault::State,
                      QStringLiteral("Select valid State\nThe GST No %1 is of the state with the code %2: select "
                                     "the party's state from the list.")
                          .arg(gstNo.trimmed())
                          .arg(gstCode, 2, 10, QLatin1Char('0')));
    }
    bool ok = false;
    // Should the master hold a name twice, the row with the lowest Id is taken.
    QSqlQuery q = cn.query(QStringLiteral("SELECT Name, StateNo FROM StateMast WHERE ") +
                               cn.dialect().ciEquals(QStringLiteral("Name")) + QStringLiteral(" ORDER BY Id") +
                               cn.dialect().limit(1),
                           {typed}, &ok);
    // A failed lookup refuses the party, so an unchecked state is not stored.
    if (!ok)
        return refuse(PartyState::Fault::State, cn.errorText());
    if (!q.next())
        return refuse(PartyState::Fault::State,
                      QStringLiteral("Select valid State\n%1 is not in the list of states; a party's state and its "
                                     "GST code are taken from the State Master.")
                          .arg(typed));
    s.name = q.value(0).toString();
    s.code = q.value(1).toString().trimmed();
    // With nothing to compare, the state is accepted even if its own code is empty.
    if (gstCode < 0)
        return s;
    bool numeric = false;
    const int code = s.code.toInt(&numeric);
    if (!numeric)
        return refuse(PartyState::Fault::State,
                      QStringLiteral("The state %1 has no GST code in the State Master, so the GST No %2 cannot be "
                                     "checked against it. Enter the state's code in the State Master first.")
                          .arg(s.name, gstNo.trimmed()));
    // Compared as numbers, "7" in the master agrees with "07" in the GST number. A number
    // beginning with 24 against a state of code 27 is refused and blamed on the GST number.
    if (code != gstCode)
        return refuse(PartyState::Fault::GstNo,
                      QStringLiteral("The GST No %1 is of the state with the code %2, but %3 has the code %4.\n"
                                     "Correct the GST No or the State.")
                          .arg(gstNo.trimmed())
                          .arg(gstCode, 2, 10, QLatin1Char('0'))
                          .arg(s.name, s.code));
    return s;
}

} // namespace masters
