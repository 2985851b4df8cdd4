#pragma once
// The group code help window: the ledger groups of each account type of the
// older party table, edited in a grid and written to GRHELP and the parties
// on Save.
#include "GroupHelpRules.h"
#include "core/entry/ShownRecord.h"

#include <QDialog>

class Grid;
class QPushButton;

class frmGrhelp : public QDialog {
    Q_OBJECT
public:
    explicit frmGrhelp(QWidget* parent = nullptr);

    Grid* grid() const { return grdGroup; }
    // The grid's data rows as the rules take them.
    std::vector<grouphelp::GroupRow> gridRows() const;

    void cmdSave_Click();
    // The grid's row-adding routine, MoveToNextCell and RemoveBlankRows.
    void AddGridRow();
    void MoveToNextCell();
    void RemoveBlankRows();
    void DeleteRow();

private:
    void load();
    void setRow(int r, const grouphelp::GroupRow& row);
    void grdGroup_KeyDown(int key, Qt::KeyboardModifiers modifiers, bool& handled);
    void grdGroup_BeforeEdit(int row, int col, bool& cancel);
    void grdGroup_ValidateEdit(int row, int col, bool& cancel);
    void grdGroup_Enter();
    void printGrid();

    Grid* grdGroup;
    QPushButton* cmdSave;
    QPushButton* cmdClose;
    ShownRecord m_shown{{{}, {}, {{QStringLiteral("GRHELP"), {}, QStringLiteral("Id"), {}}}}}; // the rows as loaded
};
