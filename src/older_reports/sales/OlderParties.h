#pragma once
// The older parties' texts a register shows beside each document (name, GST
// number, account type, state), read once for a run and found by the
// document's party key, not joined to every document. A key the master
// lacks, or a null one, finds the empty party, as a LEFT JOIN gives.
#include <QHash>
#include <QString>
#include <QVariant>

class Connection;

namespace older_reports {

struct OlderParty {
    QString name, gstNo, stateNo, stateName;
    int acType = 0;
};

class OlderParties {
public:
    bool read(Connection& cn);
    const OlderParty& of(const QVariant& key) const;

private:
    QHash<qint64, OlderParty> m_parties;
    OlderParty m_none;
};

} // namespace older_reports
