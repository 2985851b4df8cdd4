#pragma once
// One page of the preview: a white surface that keeps what is drawn on it
// and paints it whenever it is uncovered. It is a drawing target, so a layout
// draws on it exactly as on the printer. A page hidden (one turned past)
// lets its image go and keeps its drawing: a year's preview holds its pages
// in a small part of the memory their images would take.
#include "platform/print/PageImageTarget.h"

#include <QWidget>

class PreviewPage : public QWidget, public PageImageTarget {
    Q_OBJECT
public:
    PreviewPage(int index, QWidget* parent);

    int index() const { return m_index; }
    // Sizes the page in twips (the widget follows) and clears it.
    void setPageSizeTwips(const QSizeF& twips);
    // Places the page at a position in twips within its container.
    void placeAt(double leftTwips, double topTwips);
    double leftTwips() const { return m_left; }
    double topTwips() const { return m_top; }
    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changed() override;

private:
    int m_index;
    double m_left = 0, m_top = 0;
};
