#pragma once
// The dashboard: a borderless child of the main window along its right-hand
// side with three summaries of the ROYL sales of a period. Every activation
// sets both dates to today and refreshes. Nothing in the program opens it.
#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QToolButton;
class RuledGrid;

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
    // Refills the three grids for the period of the date boxes; false when a
    // date was refused or a query failed (the grids keep what they showed).
    bool FillDeskTopReports();
    // The print window's title: "From : dd-MM-yyyy To : dd-MM-yyyy".
    QString reportTitle() const;
    void printGrid(RuledGrid* grid);

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void place();

    QLineEdit *txtFDate = nullptr, *txtTDate = nullptr;
    QToolButton *cmdDetails = nullptr, *cmdClose = nullptr;
    QToolButton *cmdPrint1 = nullptr, *cmdPrint2 = nullptr, *cmdPrint3 = nullptr;
    RuledGrid *grdReport1 = nullptr, *grdReport2 = nullptr, *grdReport = nullptr;
    QPointer<QMdiSubWindow> m_sub;
};
