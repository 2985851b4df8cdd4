/*
 * Passes each call on to the combo box or the list box that the reference holds, and does nothing
 * or returns an empty result when it holds neither. putEntries() uses it to refill a box and an
 * optional second one: it empties them, fills them with signals blocked, then clears the choice.
 */
#include "ListRef.h"

#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>

void ListRef::clear() const
{
    if (m_combo)
        m_combo->clear();
    if (m_list)
        m_list->clear();
}

int ListRef::count() const { return m_combo ? m_combo->count() : m_list ? m_list->count() : 0; }

void ListRef::add(const QString& text, const QVariant& data) const
{
    if (m_combo) {
        m_combo->addItem(text, data);
    } else if (m_list) {
        // Giving the list as parent appends the item and hands it over to the list, which deletes
        // it later.
        auto* item = new QListWidgetItem(text, m_list);
        if (data.isValid())
            item->setData(Qt::UserRole, data);
    }
}

void ListRef::insert(int position, const QString& text) const
{
    if (m_combo) {
        // Clamped to the box: position 7 with 3 entries becomes 3, which appends.
        m_combo->insertItem(qBound(0, position, m_combo->count()), text);
    } else if (m_list) {
        m_list->insertItem(qBound(0, position, m_list->count()), text);
    }
}

void ListRef::setData(int row, const QVariant& data) const
{
    if (m_combo && row >= 0 && row < m_combo->count())
        m_combo->setItemData(row, data);
    else if (m_list && m_list->item(row))
        m_list->item(row)->setData(Qt::UserRole, data);
}

QString ListRef::text(int row) const
{
    if (m_combo)
        return m_combo->itemText(row);
    if (m_list && m_list->item(row))
        return m_list->item(row)->text();
    return {};
}

QVariant ListRef::data(int row) const
{
    if (m_combo)
        return m_combo->itemData(row);
    if (m_list && m_list->item(row))
        return m_list->item(row)->data(Qt::UserRole);
    return {};
}

void putEntries(ListRef box, QComboBox* second, const std::vector<ListEntry>& entries)
{
    box.clear();
    if (second)
        second->clear();
    {
        // QSignalBlocker accepts a null pointer, so a box that isn't there needs no test.
        const QSignalBlocker holdCombo(box.combo());
        const QSignalBlocker holdList(box.list());
        const QSignalBlocker holdSecond(second);
        for (const ListEntry& entry : entries) {
            if (entry.position >= 0)
                box.insert(entry.position, entry.shown);
            else
                box.add(entry.shown, entry.data);
            if (second)
                second->addItem(entry.text, entry.data);
        }
    }
    // A combo box selects its first entry when it is filled, so the choice is taken back here. The
    // blockers are gone by now, and a handler that runs sees the full list.
    if (box.combo())
        box.combo()->setCurrentIndex(-1);
    if (box.list())
        box.list()->setCurrentRow(-1);
    if (second)
        second->setCurrentIndex(-1);
}
