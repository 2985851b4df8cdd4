#pragma once
// The window of a list master: one editable column of entries under a
// heading, Save and Exit. Save replaces the table's rows by the grid's
// non-blank lines; nothing is written before. The list is read while the
// window answers (BoxFeed): the grid takes typing, and Save acts, once it
// is in.
#include "core/entry/ShownRecord.h"

#include <QDialog>
#include <QStringList>

class Grid;
class QPushButton;
namespace entry {
class BoxFeed;
}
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
    entry::BoxFeed* m_boxes = nullptr; // the list's read as the window opens
};
