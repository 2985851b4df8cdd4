#pragma once
// The grid lookups: a small modal window over the calling window that lists a
// query, moves to the row matching the typed text and hands back column 0 of
// the chosen row in ls().HelpSelectedValue (empty: nothing chosen). The
// members of the family differ in a few traits; frmNHelpOffline, frmNHelp and
// frmNHelp2 set them.
#include "ListRules.h"
#include "core/routines/SqlCond.h"

#include <QDialog>

class Connection;
class Grid;
class QLineEdit;

class LookupWindow : public QDialog {
    Q_OBJECT

public:
    // What sets the members of the family apart.
    enum class NotFound { UnlessNarrowing, Always, Never };
    enum class DefaultConn { Local, Year, AlwaysYear };
    struct Traits {
        DefaultConn conn = DefaultConn::Local;
        int leftOffsetTwips = 6000; // window left = main window's width - this
        bool hideSearchColumn = true; // a last column headed SEARCHN... is hidden
        bool dotClears = false;       // a lone "." typed is removed
        NotFound notFound = NotFound::Always;
        bool cutKeyString = false;    // replay only up to the first "(", ")" or "*"
        bool clickTakesCell = false;  // a double-click hands back the clicked cell, not column 0
    };

    ~LookupWindow() override;

    // Set by the caller before the window is shown. Qry is the code's own
    // query, "Select <first>,<others> From <table>" for the narrowing lookup.
    SqlCond Qry;
    Connection* Cn = nullptr;
    QString KeyString; // the typed text, replayed into the search box on opening
    QString frmhead;   // caption
    QString TblName;   // accepted; no effect
    double frmtop = 0; // twips
    double frmleft = 0;
    QString frmHeight;
    QString frmWidth;

    Grid* grid() const { return grdNHelp; }
    // Opens as the look-up of a box being typed in: the keys typed on while
    // it comes up go on into its search box (TypeAhead.h).
    int exec() override;
    // Runs a query into the grid and places the window; false after the
    // "Error Running Query" message.
    bool LoadGrid(const SqlCond& query);

protected:
    LookupWindow(const Traits& traits, QWidget* parent);

    void setVisible(bool visible) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

    virtual void load();
    // Runs before the row search on every change of the search text; false
    // ends the search there.
    virtual bool beforeRowSearch(const QString& text);
    // Whether the message of a failed search is due now.
    virtual bool narrowing() const { return false; }
    // Sets the hand-back values for a chosen cell; the default hands back
    // the cell's text in HelpSelectedValue.
    virtual void handBack(int row, int col);
    // The list's Enter (fromGrid) or the search box's; a double-click passes
    // the clicked cell. The search box's Enter after a text that matched no
    // row chooses nothing.
    virtual void choose(bool fromGrid, int row, int col);

    Connection& connection();
    void placeAgainstMain();
    void replayKeyString();

    Traits m_traits;
    QLineEdit* txtSearch = nullptr;
    Grid* grdNHelp = nullptr;

private:
    void search(const QString& text);
    bool m_loaded = false;
    lists::LastSearch m_lastSearch;
};
