#pragma once
// The texts of one row on their way into a grid, without a string a cell:
// texts that live elsewhere are viewed where they are, numbers and dates
// are written into one buffer the scratch keeps from row to row. A year's
// list makes its rows this way and appends each with GridModel::appendRow.
//
//   RowScratch s(cols);
//   for each record:
//       s.clear();
//       s.view(1, name);                                   // lives until the append
//       s.written(2, WriteDate(s.room(2), date));
//       s.written(3, amount.writeFixed(s.room(3), 2));
//       model->appendRow(s.texts());
#include "RowTexts.h"

#include <QString>
#include <QStringList>
#include <span>
#include <vector>

class RowScratch {
public:
    // Characters a written cell may take.
    static constexpr int Room = 32;

    explicit RowScratch(int cols);

    int cols() const { return int(m_texts.size()); }
    // Every text empty again.
    void clear();
    // The cell shows `t`, which must live until the row is appended.
    void view(int c, const QString& t);
    // The cell shows a text the scratch keeps until clear().
    void own(int c, QString t);
    // Room characters to write the cell's Latin-1 text into; then written()
    // with its length (below 0: the cell stays empty).
    char* room(int c) { return m_chars.data() + size_t(c) * Room; }
    void written(int c, int length);

    std::span<const RowText> texts() const { return m_texts; }

private:
    bool fits(int c) const { return c >= 0 && c < cols(); }

    std::vector<char> m_chars;
    std::vector<RowText> m_texts;
    QStringList m_owned;
};
