#pragma once
// A combo box or a list box, whichever the caller has, for the routines that
// fill either.
#include <QString>
#include <QVariant>
#include <cstddef>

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
