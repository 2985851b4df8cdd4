#pragma once
// A party's state as the state master lists it. The party master and the
// e-invoice window's party list store a party's state by name together with
// the state's GST code, so the name must be one of the state master's (in
// any letter case); and a party's GST number begins with the code of the
// state it is registered in, so the two must agree. No widgets.
#include <QString>

class Connection;

namespace masters {

struct PartyState {
    enum class Fault { None, State, GstNo };
    QString name;    // the state as the state master spells it; empty: no state
    QString code;    // its GST code, trimmed
    Fault fault = Fault::None;
    QString refusal; // why the party cannot be saved so; empty when it can
};

// The state typed (blanks around it ignored; empty: the party has no state)
// and the party's GST number as typed (empty: none). A GST number that does
// not begin with two digits names no state and is not compared.
PartyState partyState(Connection& cn, const QString& typedState, const QString& gstNo);

} // namespace masters
