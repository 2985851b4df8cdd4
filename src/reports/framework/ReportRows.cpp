/*
 * Appends rows straight to a grid model, for reports that build their grid without a table of
 * rows. The model is in append mode for as long as the object lives. Each row method returns the
 * grid row's number, which the caller can pass on to colourRow() or mark().
 */
#include "ReportRows.h"

#include "grid/GridModel.h"
#include "routines/Numbers.h"

namespace reports {

QString tons(const Decimal& v) { return FormatQty(v); }

QString counter(qint64 n) { return Format(n, u"###"); }

ReportRows::ReportRows(GridModel& model) : m_model(model) { m_model.beginAppend(); }

ReportRows::~ReportRows() { m_model.endAppend(); }

int ReportRows::cols() const { return m_model.cols(); }

int ReportRows::data(QStringList&& cells, qint64 key)
{
    const int r = m_model.appendRow(std::move(cells));
    m_model.setRowData(r, key);
    return r;
}

int ReportRows::plain(QStringList&& cells) { return m_model.appendRow(std::move(cells)); }

int ReportRows::emptyRow() { return m_model.appendRow(QStringList()); }

int ReportRows::title(int col, const QString& text)
{
    const int r = emptyRow();
    m_model.setText(r, col, text);
    m_model.setBackColor(r, col, colours::magenta());
    return r;
}

int ReportRows::header(int col, const QString& text, const QColor& colour)
{
    const int r = emptyRow();
    m_model.setText(r, col, text);
    colourRow(r, colour);
    return r;
}

int ReportRows::total(const TotalRow& t)
{
    const int r = emptyRow();
    m_model.setText(r, t.captionCol, t.caption);
    // Values are set after the caption, so one given for the caption's column replaces it.
    for (const auto& [c, v] : t.values)
        m_model.setText(r, c, v);
    // A negative `to` runs to the last column. Only this range is coloured and made bold; the
    // caption or values may lie outside it.
    const int last = t.to < 0 ? m_model.cols() - 1 : t.to;
    for (int c = t.from; c <= last; ++c) {
        m_model.setForeColor(r, c, t.colour);
        if (t.bold)
            m_model.setBold(r, c, true);
    }
    mark(r, QStringLiteral("Line"));
    return r;
}

void ReportRows::colourRow(int r, const QColor& colour) { m_model.setRowForeColor(r, colour); }

void ReportRows::mark(int r, const QString& marker) { m_model.setCellData(r, 0, marker); }

} // namespace reports
