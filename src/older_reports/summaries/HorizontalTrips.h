#pragma once
// The trips of the horizontal sales while a period's rows are read. A year
// holds a million of them until its last row has come (a part of a split
// pass adds to the trip of its pass, whatever day that was), so they are
// held small: 32 bytes a trip in blocks of their own, texts kept once (the
// parties' names, the trucks) or in one block (the pass numbers), the rare
// second material of a trip and the rare trip a part started kept beside.
// The trips are let go block by block as they are handed on, and the pass
// numbers (one look-up a row) are kept in one open table of numbers, so
// that what was read is handed back as the grid fills.
#include "core/routines/Decimal.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace reports::horizontal {

struct Trip {
    qint64 id = 0;
    qint64 quantity = 0;   // of its first material (a Decimal's raw value)
    qint32 party = 0;      // index of its party's name
    qint32 truck = 0;      // index of its truck's number
    quint32 passAt = 0;    // where its pass number begins in the block
    qint16 day = 0;        // days after the period's first day
    quint8 passLength = 0; // bytes of its pass number
    qint8 material = -1;   // its first material column (from 0); -1 none yet
};

// The pass numbers written plainly (1 to 4294967295) and the trip each
// leads to, in one open table.
class PassNumbers {
public:
    // The trip n leads to, and false; when it leads to none yet, it leads to
    // `trip` from now on, and true.
    std::pair<qint32, bool> tripFor(std::uint32_t n, qint32 trip);
    void clear();

private:
    struct Slot {
        std::uint32_t number = 0; // 0: empty
        qint32 trip = 0;
    };
    void grow();
    std::vector<Slot> m_slots;
    size_t m_used = 0;
};

class Trips {
public:
    explicit Trips(const QDate& firstDay) : m_first(firstDay.toJulianDay()) {}

    qint32 size() const { return m_size; }
    Trip& operator[](qint32 i) { return m_blocks[size_t(i) / kBlock][size_t(i) % kBlock]; }
    // A trip of the day, of the party (its name) and truck, with its pass
    // number; its place.
    qint32 add(qint64 id, const QDate& day, qint64 party, const QString& partyName, const QString& truck,
               const QString& pass);

    // Adds a quantity of a material (a column) to the trip.
    void put(qint32 trip, int material, const Decimal& v);
    // Whether the trip was started by a part of its pass, not by the pass.
    bool startedBySplit(qint32 trip) const { return m_bySplit.contains(trip); }
    void setStartedBySplit(qint32 trip, bool on);

    // The trip a pass number leads to, and false; when the pass leads to
    // none yet, it leads to `trip` from now on, and true.
    std::pair<qint32, bool> tripFor(const QString& pass, qint32 trip);
    // The look-ups of the passes, trucks and parties, once every row is read.
    void forgetPasses();

    QDate day(const Trip& t) const { return QDate::fromJulianDay(m_first + t.day); }
    QString pass(const Trip& t) const { return QString::fromUtf8(m_passes.constData() + t.passAt, t.passLength); }
    const QString& truck(const Trip& t) const { return m_trucks.at(t.truck); }
    const QString& party(const Trip& t) const { return m_parties.at(t.party); }
    // Each material of the trip (its place and itself) with its quantity.
    template <class F> void eachMaterial(qint32 at, const Trip& t, F f) const
    {
        if (t.material >= 0)
            f(int(t.material), Decimal::fromRaw(t.quantity));
        for (qint32 m = m_moreOf.value(at, -1); m >= 0; m = m_more[size_t(m)].next)
            f(int(m_more[size_t(m)].material), Decimal::fromRaw(m_more[size_t(m)].quantity));
    }
    // Hands each trip in order (its place and itself), letting each block of
    // them go once it is handed on.
    void drain(const std::function<void(qint32 at, const Trip& t)>& each);

private:
    static constexpr size_t kBlock = 8192; // 256 KiB a block: handed back to the system when let go
    struct MoreMaterial {
        qint64 quantity = 0;
        qint32 next = -1;
        qint8 material = 0;
    };

    qint64 m_first = 0;
    qint32 m_size = 0;
    std::vector<std::unique_ptr<Trip[]>> m_blocks;
    QHash<qint32, qint32> m_moreOf; // a trip's second material, in m_more
    std::vector<MoreMaterial> m_more;
    QSet<qint32> m_bySplit;
    QByteArray m_passes;
    PassNumbers m_numbers;
    QHash<QString, qint32> m_passTexts; // other pass texts: their trip plus one
    QStringList m_trucks, m_parties;
    QHash<QString, qint32> m_truckAt;
    QHash<qint64, qint32> m_partyAt;
};

} // namespace reports::horizontal
