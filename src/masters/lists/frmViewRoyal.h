#pragma once
// The record list over the older pass table with a date range: the record
// list window with two date boxes and a Refresh button that lists the passes
// of one document code between the dates.
#include "frmView.h"

class QLineEdit;
class QPushButton;

class frmViewRoyal : public frmView {
    Q_OBJECT

public:
    explicit frmViewRoyal(QWidget* parent = nullptr);

    QString xDbc;     // document code of the passes to list
    QString xTblName; // accepted; not used

    // The query Refresh lists: the passes of the code between the dates.
    static SqlCond passQuery(const QDate& from, const QDate& to, const QString& dbc);

private:
    void refresh();

    QLineEdit* txtFDate = nullptr;
    QLineEdit* txtTDate = nullptr;
    QPushButton* Command1 = nullptr;
};
