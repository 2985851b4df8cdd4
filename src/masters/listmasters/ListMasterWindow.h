#pragma once
// The window of a list master: one editable column of entries under a
// heading, Save and Exit. Save replaces the table's rows by the grid's
// non-blank lines; nothing is written before.
#include "core/entry/ShownRecord.h"

#include <QDialog>
#include <QStringList>

class Grid;
class QPushButton;
struct ListKind;

class ListMasterWindow : public QDialog {
    Q_OBJECT
public:
    ListMasterWindow(const ListKind& kind, QWidget* parent = nullptr);

    const ListKind& kind() const { return m_kind; }
    Grid* grid() const { return grdList; }
    // The grid's entries, in grid order.
    QStringList entries() const;

    void cmdSave_Click();

private:
    void load();
    void grid_KeyDown(int key, bool& handled);
    void grid_BeforeEdit(int row, int col, bool& cancel);
    void grid_ValidateEdit(int row, int col, bool& cancel);

    const ListKind& m_kind;
    Grid* grdList;
    QPushButton* cmdSave;
    QPushButton* cmdExit;
    ShownRecord m_shown; // the list as loaded
};
