#pragma once
// Per column the rows of its longest texts so far, longest first (the first
// of equally long ones), as many as a column is sized by: found as rows are
// read or made, their texts taken from the grid once at the end, so that
// sizing the columns of a long list reads no row again.
#include <QList>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

class GridModel;

class LongestRows {
public:
    // The texts a column is sized by (Grid::autoSize).
    static constexpr int Kept = 5;

    explicit LongestRows(int cols = 0, int kept = Kept) : m_kept(kept), m_columns(size_t(std::max(cols, 0))) {}

    int cols() const { return int(m_columns.size()); }
    // The text of `size` characters in column c of grid row `row`.
    void see(int c, int size, int row)
    {
        std::vector<std::pair<int, int>>& best = m_columns[size_t(c)];
        if (int(best.size()) == m_kept && size <= best.back().first)
            return;
        auto at = best.end();
        while (at != best.begin() && size > (at - 1)->first)
            --at;
        best.insert(at, {size, row});
        if (int(best.size()) > m_kept)
            best.pop_back();
    }
    // Their texts, a list a column; column c is the model's column first + c.
    QList<QStringList> texts(const GridModel& model, int first = 0) const;

private:
    int m_kept;
    std::vector<std::vector<std::pair<int, int>>> m_columns; // (size, row), longest first
};
