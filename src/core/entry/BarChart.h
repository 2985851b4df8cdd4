#pragma once
// A bar chart fed with a table of labels and values: one bar per column, the
// label under it, and (when showValues is on) the value above it.
#include "core/routines/Decimal.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class BarChart : public QWidget {
    Q_OBJECT
public:
    explicit BarChart(QWidget* parent = nullptr);

    // Labels in the first row, values in the second, one column each.
    void setData(const QStringList& labels, const QList<Decimal>& values);
    const QStringList& labels() const { return m_labels; }
    const QList<Decimal>& values() const { return m_values; }

    void setShowValues(bool on);
    bool showValues() const { return m_showValues; }

    QSize sizeHint() const override { return {480, 280}; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QStringList m_labels;
    QList<Decimal> m_values;
    bool m_showValues = false;
};
