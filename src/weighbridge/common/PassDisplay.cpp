/*
 * Puts stored values into combo boxes and recalls them while the box text stays the same. A keyed
 * show searches the item data first and falls back to the exact text; the remembering shows then
 * record the resulting text, against which every later read compares.
 */
#include "PassDisplay.h"

#include <QComboBox>

namespace passes {

void showStoredText(QComboBox* box, const QString& text)
{
    // Empty text skips the search, so the box ends with no entry selected and an empty edit text.
    const int i = text.isEmpty() ? -1 : box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    box->setCurrentIndex(i);
    if (i < 0)
        box->setEditText(text);
}

void showKeyedEntry(QComboBox* box, int key, const QString& fallback)
{
    int i = -1;
    for (int k = 0; key > 0 && k < box->count() && i < 0; ++k)
        if (box->itemData(k).toInt() == key)
            i = k;
    if (i < 0) {
        showStoredText(box, fallback);
        return;
    }
    box->setCurrentIndex(i);
}

void ShownKeys::showKeyed(QComboBox* box, int key, const QString& storedName)
{
    showKeyedEntry(box, key, storedName);
    remember(box, key, storedName);
}

void ShownKeys::showTyped(QComboBox* box, int key, const QString& storedText)
{
    showStoredText(box, storedText);
    remember(box, key, storedText);
}

void ShownKeys::remember(const QComboBox* box, int key, const QString& storedText)
{
    // Taken after the show, because a key match can display a list name that differs from the
    // stored one.
    m_boxes.insert(box, {box->currentText(), key, storedText});
}

const ShownKeys::Shown* ShownKeys::unchanged(const QComboBox* box) const
{
    const auto it = m_boxes.constFind(box);
    if (it == m_boxes.constEnd() || it->shown != box->currentText())
        return nullptr;
    return &it.value();
}

std::optional<int> ShownKeys::key(const QComboBox* box) const
{
    const Shown* s = unchanged(box);
    return s ? std::optional<int>(s->key) : std::nullopt;
}

std::optional<QString> ShownKeys::text(const QComboBox* box) const
{
    const Shown* s = unchanged(box);
    return s ? std::optional<QString>(s->stored) : std::nullopt;
}

} // namespace passes
