#pragma once
// The window of a list master: one editable column of entries under a
// heading, Save and Exit. Save replaces the table's rows by the grid's
// non-blank lines; nothing is written before.
#include <QDialog>
#include <QStringList>

class Grid;
class QPushButton;
struct ListSpec;

class ListMasterWindow : public QDialog {
    Q_OBJECT
public:
    ListMasterWindow(const ListSpec& spec, QWidget* parent = nullptr);

    const ListSpec& spec() const { return m_spec; }
    Grid* grid() const { return grdList; }
    // The grid's entries, in grid order.
    QStringList entries() const;

    void cmdSave_Click();

private:
    void load();
    void grid_KeyDown(int key, bool& handled);
    void grid_BeforeEdit(int row, int col, bool& cancel);
    void grid_ValidateEdit(int row, int col, bool& cancel);

    const ListSpec& m_spec;
    Grid* grdList;
    QPushButton* cmdSave;
    QPushButton* cmdExit;
};
