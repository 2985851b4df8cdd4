#pragma once
// The GST master: the list of GST rates (GstTax) with their split into state
// and central tax, edited as one grid and saved by replacing the table with
// the grid's rows.
#include "core/entry/ShownRecord.h"

#include <QDialog>

class Grid;
class QPushButton;

class frmVatTax : public QDialog {
    Q_OBJECT

public:
    explicit frmVatTax(QWidget* parent = nullptr);

    Grid* grdTax;
    QPushButton* cmdSave;
    QPushButton* cmdExit;

    // Loads the stored rates into the grid.
    void load();
    // Saves the grid; true when committed.
    bool save();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void validateEdit(int row, int col, bool& cancel);
    void afterEdit(int row, int col);
    void keyDown(int key, bool& handled);
    void deleteRow(int row);

    bool m_loaded = false;
    ShownRecord m_shown{{{}, {}, {{QStringLiteral("GstTax"), {}, {}, {}}}}}; // the rates as loaded
};
