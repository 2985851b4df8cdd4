/*
 * Holds the trips of a period compactly while its rows are read, then hands them on in the order
 * they were added. A pass number is first looked up with tripFor; add then makes the trip at the
 * place that was announced, and put adds quantities to it. Once the rows are read, forgetPasses
 * drops the look-ups and drain passes each trip on, releasing the blocks as it goes. Trips refer
 * to texts by index or offset, so the text stores must outlast the drain.
 */
#include "HorizontalTrips.h"

namespace reports::horizontal {

// Two 8-byte, three 4-byte, one 2-byte and two 1-byte fields make 32 with no padding. A new or
// wider field stops the build here.
static_assert(sizeof(Trip) == 32);

namespace {

// A pass number written plainly: digits, no leading zero, within 32 bits.
bool plainNumber(const QString& pass, std::uint32_t* n)
{
    // "0101" must not become 101, as the two texts are different passes. Refusing a leading zero
    // also keeps out 0, which marks an empty slot in PassNumbers.
    if (pass.isEmpty() || pass.size() > 10 || pass.at(0) == QLatin1Char('0'))
        return false;
    // Ten digits reach 9999999999 at most, which fits 64 bits, so the range can be tested once
    // after the loop.
    std::uint64_t v = 0;
    for (const QChar c : pass) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        v = v * 10 + std::uint64_t(c.unicode() - '0');
    }
    if (v > 0xffffffffu)
        return false;
    *n = std::uint32_t(v);
    return true;
}

// The multiplier is odd, so neighbouring pass numbers land in different slots. The mask works only
// for a table whose size is a power of two.
size_t slotOf(std::uint32_t n, size_t mask) { return size_t(std::uint32_t(n * 2654435761u)) & mask; }

} // namespace

// ---- PassNumbers ----------------------------------------------------------

std::pair<qint32, bool> PassNumbers::tripFor(std::uint32_t n, qint32 trip)
{
    // Keeps at least a quarter of the slots empty, so the search below always meets an empty one
    // and ends. With no slots yet, 4 > 0 makes the first call grow before the mask is taken.
    if ((m_used + 1) * 4 > m_slots.size() * 3)
        grow();
    const size_t mask = m_slots.size() - 1;
    for (size_t i = slotOf(n, mask);; i = (i + 1) & mask) {
        Slot& s = m_slots[i];
        if (s.number == n)
            return {s.trip, false};
        // An empty slot proves the number absent, because numbers are never removed singly and no
        // gap can open in a run.
        if (s.number == 0) {
            s = {n, trip};
            ++m_used;
            return {trip, true};
        }
    }
}

// Starts at 1024 and doubles, which keeps the size a power of two. Each number is placed afresh,
// as its slot depends on the mask.
void PassNumbers::grow()
{
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(std::max<size_t>(1024, old.size() * 2), Slot{});
    const size_t mask = m_slots.size() - 1;
    for (const Slot& s : old) {
        if (s.number == 0)
            continue;
        size_t i = slotOf(s.number, mask);
        while (m_slots[i].number != 0)
            i = (i + 1) & mask;
        m_slots[i] = s;
    }
}

void PassNumbers::clear()
{
    m_slots = {};
    m_used = 0;
}

// ---- Trips ----------------------------------------------------------------

qint32 Trips::add(qint64 id, const QDate& day, qint64 party, const QString& partyName, const QString& truck,
                  const QString& pass)
{
    // A full set of blocks gets one more; existing blocks stay where they are, so references to
    // trips survive an add.
    if (size_t(m_size) == m_blocks.size() * kBlock)
        m_blocks.emplace_back(new Trip[kBlock]);
    Trip& t = (*this)[m_size];
    t = Trip{};
    t.id = id;
    t.day = qint16(day.toJulianDay() - m_first);
    auto p = m_partyAt.constFind(party);
    if (p == m_partyAt.cend()) {
        m_parties.append(partyName);
        p = m_partyAt.insert(party, qint32(m_parties.size() - 1));
    }
    t.party = *p;
    auto k = m_truckAt.constFind(truck);
    if (k == m_truckAt.cend()) {
        m_trucks.append(truck);
        k = m_truckAt.insert(truck, qint32(m_trucks.size() - 1));
    }
    t.truck = *k;
    const QByteArray bytes = pass.toUtf8();
    // An offset and not a pointer, because appending may move the whole block of texts.
    t.passAt = quint32(m_passes.size());
    t.passLength = quint8(std::min<qsizetype>(bytes.size(), 255));
    m_passes.append(bytes.constData(), t.passLength);
    return m_size++;
}

void Trips::put(qint32 at, int material, const Decimal& v)
{
    Trip& t = (*this)[at];
    if (t.material < 0 || t.material == material) {
        t.material = qint8(material);
        t.quantity += v.raw();
        return;
    }
    auto head = m_moreOf.find(at);
    qint32* link = head == m_moreOf.end() ? nullptr : &*head;
    while (link && *link >= 0) {
        MoreMaterial& m = m_more[size_t(*link)];
        if (m.material == material) {
            m.quantity += v.raw();
            return;
        }
        link = &m.next;
    }
    const qint32 added = qint32(m_more.size());
    m_more.push_back({v.raw(), -1, qint8(material)});
    if (link)
        *link = added;
    else
        m_moreOf.insert(at, added);
}

void Trips::setStartedBySplit(qint32 trip, bool on)
{
    if (on)
        m_bySplit.insert(trip);
    else
        m_bySplit.remove(trip);
}

std::pair<qint32, bool> Trips::tripFor(const QString& pass, qint32 trip)
{
    std::uint32_t n = 0;
    // Plain numbers go to the compact table; others, such as "A7" or "0101", are looked up by
    // their text.
    if (plainNumber(pass, &n))
        return m_numbers.tripFor(n, trip);
    // Held as the trip's place plus one: 0 is a pass not yet met.
    qint32& at = m_passTexts[pass];
    if (at > 0)
        return {at - 1, false};
    at = trip + 1;
    return {trip, true};
}

// Call this only after the last add and tripFor. The name and truck lists stay, since the trips'
// indexes still point into them.
void Trips::forgetPasses()
{
    m_numbers.clear();
    m_passTexts = {};
    m_truckAt = {};
    m_partyAt = {};
}

void Trips::drain(const std::function<void(qint32 at, const Trip& t)>& each)
{
    for (qint32 at = 0; at < m_size; ++at) {
        each(at, (*this)[at]);
        // After trip 8191 the first block is released, and so on; a last block only partly filled
        // goes with the clear below.
        if (size_t(at + 1) % kBlock == 0)
            m_blocks[size_t(at) / kBlock].reset();
    }
    m_blocks.clear();
    m_size = 0;
}

} // namespace reports::horizontal
