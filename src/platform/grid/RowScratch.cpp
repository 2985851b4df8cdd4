/*
 * Each cell ends up as a view of a caller's string, a kept string or its own stretch of the
 * buffer.
 */
#include "RowScratch.h"

#include <algorithm>

RowScratch::RowScratch(int cols) : m_chars(size_t(std::max(cols, 0)) * Room), m_texts(size_t(std::max(cols, 0))) {}

void RowScratch::clear()
{
    std::fill(m_texts.begin(), m_texts.end(), RowText());
    m_owned.clear();
}

void RowScratch::view(int c, const QString& t)
{
    if (fits(c))
        m_texts[size_t(c)] = RowText(reinterpret_cast<const char16_t*>(t.constData()), t.size());
}

void RowScratch::own(int c, QString t)
{
    if (!fits(c))
        return;
    // The list may move its strings, never their characters.
    m_owned.append(std::move(t));
    // Viewed through the list's string, as the parameter is gone once this returns.
    view(c, m_owned.constLast());
}

void RowScratch::written(int c, int length)
{
    // Zero or less empties the cell, even one set before.
    if (fits(c))
        m_texts[size_t(c)] = length > 0 ? RowText(room(c), std::min(length, Room)) : RowText();
}
