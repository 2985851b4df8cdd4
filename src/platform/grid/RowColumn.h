#pragma once
// One small value per grid row beside the row texts (a row's record key, a
// column's check box states), held in one array that grows and shrinks with
// the rows: a year of ticked rows costs a byte a row this way, not a map
// entry. The array stays empty until some row is given a value other than
// `None`; until then every row reads as None.
#include <algorithm>
#include <cstddef>
#include <deque>
#include <vector>

template <class T, T None>
class RowColumn {
public:
    bool empty() const { return m_v.empty(); }
    T at(int r) const { return r >= 0 && size_t(r) < m_v.size() ? m_v[size_t(r)] : None; }
    // `rows`: the grid's rows, which the array takes on its first value.
    void set(int r, T v, int rows)
    {
        if (r < 0 || r >= rows)
            return;
        if (m_v.empty()) {
            if (v == None)
                return;
            m_v.resize(size_t(rows), None);
        }
        m_v[size_t(r)] = v;
    }
    void clear() { m_v.clear(); }
    void resize(int rows)
    {
        if (!m_v.empty())
            m_v.resize(size_t(std::max(rows, 0)), None);
    }
    void insert(int r)
    {
        if (!m_v.empty())
            m_v.insert(m_v.begin() + std::clamp<std::ptrdiff_t>(r, 0, std::ptrdiff_t(m_v.size())), None);
    }
    void append()
    {
        if (!m_v.empty())
            m_v.push_back(None);
    }
    void erase(int r)
    {
        if (r >= 0 && size_t(r) < m_v.size())
            m_v.erase(m_v.begin() + r);
    }
    // The rows from `fixed` on put in a new order: row fixed + i takes the
    // value of row fixed + order[i].
    void reorder(int fixed, const std::vector<int>& order)
    {
        if (m_v.empty())
            return;
        std::deque<T> v(m_v.begin(), m_v.begin() + std::min<std::ptrdiff_t>(fixed, std::ptrdiff_t(m_v.size())));
        for (int i : order)
            v.push_back(at(fixed + i));
        m_v = std::move(v);
    }
    size_t bytes() const { return m_v.size() * sizeof(T); }

private:
    std::deque<T> m_v;
};
