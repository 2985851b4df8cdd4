#pragma once
// The list-view lookup of the older bill generation windows: the rows of a
// query on the year database in a list, found by the start of a value in the
// sort column; the chosen entry's text comes back in ls().HelpSelectedValue.
#include "ListRules.h"
#include "core/routines/SqlCond.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTreeWidget;

class frmHelp : public QDialog {
    Q_OBJECT

public:
    explicit frmHelp(QWidget* parent = nullptr);

    SqlCond Qry;
    double frmtop = 0;  // twips
    double frmleft = 0; // twips
    QString frmhead;
    QString TblName;    // accepted; not used

    QTreeWidget* list() const { return lvwHelp; }
    // Opens as a look-up over a box being typed in: keys typed on while it
    // comes up reach it (TypeAhead.h).
    int exec() override;
    int sortColumn() const { return m_sortCol; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void LoadList();
    void headingClicked(int column);
    void chooseSelected();

    bool m_loaded = false;
    lists::LastSearch m_lastSearch;
    int m_sortCol = 0;
    Qt::SortOrder m_order = Qt::DescendingOrder; // the first click sorts ascending
    QTreeWidget* lvwHelp = nullptr;
    QLineEdit* txtSearch = nullptr;
    QPushButton* cmdExit = nullptr;
};
