#pragma once
// The alignment page: a sheet of position figures in twips, for lining up
// pre-printed stationery. Printed on A4 or previewed on the window itself.
#include <QFont>
#include <QString>
#include <QWidget>
#include <vector>

class QPainter;
class QPushButton;

namespace lists {

struct AlignFigure {
    int x = 0; // twips from the left
    int y = 0; // twips from the top (top of the text line)
    QString text;
};

// The figures of one page: a ruler row (figures every 500 twips, the first
// being the row's own top, the others their position) first and every tenth
// row after it; ordinary rows carry their top every 2000 twips. Rows go on
// while a row's top is within height - 550 and stop after the row whose
// bottom passes 20000.
std::vector<AlignFigure> alignFigures(int widthTwips, int heightTwips, int lineHeightTwips);

} // namespace lists

class frmGrid : public QWidget {
    Q_OBJECT

public:
    explicit frmGrid(QWidget* parent = nullptr);

    // The font of the page: the chosen one, else Tahoma 8.
    QFont pageFont() const;
    // Draws the page on a painter whose units are twips; the target's size is
    // given in twips.
    void PrintAlignGrid(QPainter& p, int widthTwips, int heightTwips) const;
    bool previewShown() const { return m_preview; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void chooseFont();
    void printPage();
    void preview();

    QString m_fontName;
    double m_fontSize = 0;
    bool m_preview = false;
    QPushButton* cmdFont = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdPreview = nullptr;
};
