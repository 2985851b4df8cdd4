#pragma once
// The dashboard: a borderless child of the main window along its right-hand
// side with three summaries of the ROYL sales of a period. Every activation
// sets both dates to today and refreshes. Nothing in the program opens it.
// The figures are read as one work on a connection of their own while the
// window answers (entry::BoxFeed); a print waits for them, and figures that
// could not be read are said to be so (the grids empty), read again at the
// next refresh or press.
#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QToolButton;
class RuledGrid;
namespace entry {
class BoxFeed;
}

class frmDeskTop : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool CanAdd MEMBER CanAdd)
    Q_PROPERTY(bool CanEdit MEMBER CanEdit)
    Q_PROPERTY(bool CanDelete MEMBER CanDelete)
public:
    explicit frmDeskTop(QWidget* parent = nullptr);

    bool CanAdd = false, CanEdit = false, CanDelete = false;

    // Place, dates of today, refresh.
    void Form_Activate();
    // Reads the three grids' figures anew for the period of the date boxes,
    // the grids filled once they are in; false when a date was refused
    // (nothing read, the grids keep what they showed).
    bool FillDeskTopReports();
    // The figures are being read.
    bool reading() const;
    // The print window's title: "From : dd-MM-yyyy To : dd-MM-yyyy".
    QString reportTitle() const;
    void printGrid(RuledGrid* grid);

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void place();
    void figuresEnded(bool ok);

    QLineEdit *txtFDate = nullptr, *txtTDate = nullptr;
    QToolButton *cmdDetails = nullptr, *cmdClose = nullptr;
    QToolButton *cmdPrint1 = nullptr, *cmdPrint2 = nullptr, *cmdPrint3 = nullptr;
    RuledGrid *grdReport1 = nullptr, *grdReport2 = nullptr, *grdReport = nullptr;
    QLabel* lblFigures = nullptr; // what the figures are while they are not shown
    entry::BoxFeed* m_figures = nullptr;
    QPointer<QMdiSubWindow> m_sub;
};
