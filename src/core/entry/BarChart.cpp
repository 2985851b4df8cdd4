/*
 * Draws one bar per value around a zero line, scaled to the widget's current size. The setters
 * store the data and request a repaint; paintEvent works out the whole layout afresh, so a resize
 * needs no extra handling.
 */
#include "BarChart.h"

#include "core/routines/Numbers.h"

#include <QFontMetrics>
#include <QPainter>

BarChart::BarChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BarChart"));
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

void BarChart::setData(const QStringList& labels, const QList<Decimal>& values)
{
    m_labels = labels;
    m_values = values;
    // Missing labels are filled with empty ones; surplus labels stay stored but are not drawn,
    // since the bars follow the values.
    while (m_labels.size() < m_values.size())
        m_labels << QString();
    update();
}

void BarChart::setShowValues(bool on)
{
    m_showValues = on;
    update();
}

void BarChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QFontMetrics fm(font());
    const int n = int(m_values.size());
    const int margin = 8;
    const int labelH = fm.height() + 4;
    const int valueH = m_showValues ? fm.height() + 2 : 0;
    const QRect plot(margin, margin + valueH, width() - 2 * margin, height() - 2 * margin - labelH - valueH);
    if (n == 0 || plot.width() <= 0 || plot.height() <= 0)
        return;

    // The scale takes in zero, so negative amounts hang below the base line.
    Decimal top = 0;
    Decimal bottom = 0;
    for (const Decimal& v : m_values) {
        top = qMax(top, v);
        bottom = qMin(bottom, v);
    }
    const double span = (top - bottom).toDouble();
    // When every value is zero the span is zero too; a scale of 0 avoids the division and leaves
    // flat bars on the base line.
    const double scale = span > 0 ? plot.height() / span : 0;
    // With values 30 and -10 in a plot 200 high, the scale is 5: the base line lies 150 below the
    // plot's top, one bar rises 150 and the other hangs 50.
    const int baseY = plot.top() + int(top.toDouble() * scale);

    p.setPen(palette().color(QPalette::Text));
    p.drawLine(plot.left(), baseY, plot.right(), baseY);

    const double slot = double(plot.width()) / n;
    // Bars take 60% of their slot, centred: a slot of 50 gives a bar of 30 with 10 free on each
    // side. The minimum of 1 keeps crowded bars visible.
    const int barW = qMax(1, int(slot * 0.6));
    const QColor barColour(70, 110, 180);
    for (int i = 0; i < n; ++i) {
        const int x = plot.left() + int(slot * i + (slot - barW) / 2);
        const int h = int(m_values[i].toDouble() * scale);
        const QRect bar = h >= 0 ? QRect(x, baseY - h, barW, h) : QRect(x, baseY, barW, -h);
        p.fillRect(bar, barColour);
        const QRect slotRect(plot.left() + int(slot * i), 0, int(slot), height());
        const QString label = fm.elidedText(m_labels.value(i), Qt::ElideRight, int(slot));
        p.drawText(QRect(slotRect.left(), plot.bottom() + 4, slotRect.width(), labelH), Qt::AlignHCenter | Qt::AlignTop,
                   label);
        if (m_showValues) {
            const QString text = FormatAmount(m_values[i]);
            const int y = h >= 0 ? bar.top() - fm.height() - 1 : bar.bottom() + 1;
            p.drawText(QRect(slotRect.left(), y, slotRect.width(), fm.height()), Qt::AlignHCenter, text);
        }
    }
}
