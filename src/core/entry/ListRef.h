#pragma once
// A combo box or a list box, whichever the caller has, for the routines that
// fill either.
#include <QString>
#include <QVariant>
#include <cstddef>
#include <vector>

class QComboBox;
class QListWidget;

class ListRef {
public:
    ListRef(std::nullptr_t = nullptr) {} // NOLINT: implicit on purpose
    ListRef(QComboBox* c) : m_combo(c) {} // NOLINT
    ListRef(QListWidget* l) : m_list(l) {} // NOLINT

    bool isSet() const { return m_combo || m_list; }
    QComboBox* combo() const { return m_combo; }
    QListWidget* list() const { return m_list; }

    void clear() const;
    int count() const;
    // Appends an entry; its item data when data is valid.
    void add(const QString& text, const QVariant& data = {}) const;
    // Inserts at a position (appended past the end).
    void insert(int position, const QString& text) const;
    void setData(int row, const QVariant& data) const;
    QString text(int row) const;
    QVariant data(int row) const;

private:
    QComboBox* m_combo = nullptr;
    QListWidget* m_list = nullptr;
};

// One entry of the boxes a list fills: `shown` in the box, `text` in a second
// box beside it, with its data (none when invalid), at `position` (appended
// when -1).
struct ListEntry {
    QString shown;
    QString text;
    QVariant data;
    int position = -1;
};

// The box (and the second box, when given) emptied and given the entries,
// their signals held: a change handler (which may look something up) never
// runs in the middle of it nor sees half a list. No entry is chosen
// afterwards.
void putEntries(ListRef box, QComboBox* second, const std::vector<ListEntry>& entries);
