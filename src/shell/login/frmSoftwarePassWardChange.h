#pragma once
// The site-password window: the passwords of SoftwarePassward in a grid with
// their four level flags, which cannot be changed here. Passwords are kept as
// hashes, so a stored password shows as an empty cell; a text typed into it
// becomes the new password (and opens the stored passwords' key from then
// on), an empty cell keeps the old one. Saving or cancelling ends the program,
// which must then be started again, unless the main window is already in use:
// then the window only closes. A save never writes over the passwords
// another station saved since the window showed them.
#include "core/entry/DbErrors.h"
#include "core/entry/ShownRecord.h"
#include "core/sitekey/SitePassword.h"

#include <QDialog>
#include <QStringList>
#include <vector>

class Connection;
class Grid;
class XPButton;

namespace sitepw {

// A row of the window: the stored row and the text typed for it ("" when
// none).
struct EditRow {
    SitePasswordRow row;
    QString typed;
};

// The other row (not self) whose password the typed text already is: its
// typed text (case ignored), or its stored hash when nothing was typed for
// it; -1 when none. A blank text is no password and matches nothing.
int duplicateOf(const std::vector<EditRow>& rows, int self, const QString& typed);

// What the rows store, worked out before the save's transaction (hashing
// takes a while): a typed text the hash of its upper-cased text with the
// open data key wrapped by it, a blank one the stored hash and wrapped key.
struct StoredValues {
    QStringList hashes;
    QStringList wraps;
};
StoredValues storedValues(const std::vector<EditRow>& rows);

// Rewrites SoftwarePassward from the rows and their values, in order, in one
// transaction (joining the caller's when there is one). False with the error
// (table unchanged) on failure.
bool save(Connection& cn, const std::vector<EditRow>& rows, const StoredValues& values, entry::ErrNumDesc* error);

// True when a changed password would lose the stored passwords' key: no key
// is open and the row had one.
bool changesLoseKey(const std::vector<EditRow>& rows);

} // namespace sitepw

class frmSoftwarePassWardChange : public QDialog {
    Q_OBJECT
    Q_PROPERTY(bool EndsProgram MEMBER EndsProgram)
public:
    // cn: the window's connection (none: CnMain).
    explicit frmSoftwarePassWardChange(QWidget* parent = nullptr, Connection* cn = nullptr);

    Grid* grid() const { return grdTMAST; }
    // The rows with the texts typed so far.
    std::vector<sitepw::EditRow> editRows() const;

    // Set false by the login once the main window is in use: Save and Cancel
    // then close this window only.
    bool EndsProgram = true;
    // Set false by tests: ending the program then only sets programEnded().
    bool quitOnEnd = true;
    bool programEnded() const { return m_ended; }

    void cmdSave_Click();
    void cmdExit_Click();

public slots:
    // Escape and the window's close button cancel, as cmdExit does.
    void reject() override;

private:
    Connection& cn() const;
    void load();
    void grdTMAST_BeforeEdit(int row, int col, bool& cancel);
    void grdTMAST_ValidateEdit(int row, int col, bool& cancel);
    void endProgram();
    void closeOnly();

    Grid* grdTMAST;
    XPButton* cmdSave;
    XPButton* cmdExit;
    Connection* m_cn = nullptr;
    std::vector<SitePasswordRow> m_stored; // by data row
    // The passwords as loaded, for the save to tell another station's save.
    ShownRecord m_shown{{{}, {}, {{QStringLiteral("SoftwarePassward"), {}, {}, {}}}}};
    bool m_ended = false;
    bool m_closing = false;
};
