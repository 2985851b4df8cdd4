/*
 * Shows the levels of the site passwords in a grid, takes new passwords and writes the whole table
 * back in one transaction. The functions in sitepw need no window: they work on pairs of a stored
 * row and the text typed for it, where blank means unchanged. load() fills m_stored and the grid
 * in the same order, and editRows() joins them again by position. cmdSave_Click() goes through
 * m_shown, which refuses the save when another station has changed the table since. EndsProgram
 * decides whether leaving the window also ends the program.
 */
#include "frmSoftwarePassWardChange.h"

#include "core/LoginState.h"
#include "core/entry/ClsEntry.h"
#include "core/sitekey/SiteKey.h"
#include "core/sitekey/SiteKeyLogin.h"
#include "core/work/WorkEnd.h"
#include "platform/Connection.h"
#include "platform/Secrets.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/xpbutton/XPButton.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

namespace sitepw {

namespace {
// Spaces alone count as nothing typed, so such a cell keeps its old password.
bool blank(const QString& t) { return t.trimmed().isEmpty(); }
} // namespace

// Compares with the passwords as they would be after a save and returns the first match, or -1.
// Typed rows are compared as text in any case, the others through their hash. With "XYZ" typed in
// row 1, "xyz" for row 2 gives 1. A stored password that is itself being replaced no longer counts
// as taken.
int duplicateOf(const std::vector<EditRow>& rows, int self, const QString& typed)
{
    if (blank(typed))
        return -1;
    for (int i = 0; i < int(rows.size()); ++i) {
        if (i == self)
            continue;
        const EditRow& other = rows[size_t(i)];
        const bool same = blank(other.typed)
                              ? !other.row.stored.isEmpty() && SitePasswordMatches(other.row.stored, typed)
                              : other.typed.compare(typed, Qt::CaseInsensitive) == 0;
        if (same)
            return i;
    }
    return -1;
}

// A wrap for a new password can be made only from the open key. Without that key a changed row
// that had a wrap would lose it, while unchanged rows simply keep theirs.
bool changesLoseKey(const std::vector<EditRow>& rows)
{
    if (Secrets::hasDataKey())
        return false;
    for (const EditRow& r : rows)
        if (!blank(r.typed) && !r.row.keyWrap.trimmed().isEmpty())
            return true;
    return false;
}

StoredValues storedValues(const std::vector<EditRow>& rows)
{
    // A changed password gets the open key wrapped anew; an unchanged one
    // keeps its wrapped key.
    StoredValues v;
    // Both lists get one entry for each row in the order of the rows, because save() picks them by
    // index.
    for (const EditRow& r : rows) {
        v.hashes << (blank(r.typed) ? r.row.stored : SitePasswordHash(r.typed));
        v.wraps << (blank(r.typed) ? r.row.keyWrap : sitekey::wrapForPassword(r.typed));
    }
    return v;
}

// Deletes all rows and inserts them anew. Unless the commit succeeds, the guard rolls back and the
// old passwords stay.
bool save(Connection& cn, const std::vector<EditRow>& rows, const StoredValues& values, entry::ErrNumDesc* error)
{
    const QStringList& stored = values.hashes;
    const QStringList& wraps = values.wraps;
    cn.ensureOpen();
    // Done before the transaction begins, since on some databases a change of the schema commits
    // whatever is open.
    bool ok = AddKeyWrapColumn(cn);
    TransactionGuard tr(cn);
    ok = ok && tr.ok() && cn.exec(QStringLiteral("DELETE FROM SoftwarePassward"));
    QSqlQuery insert;
    if (ok)
        insert = cn.prepare(QStringLiteral("INSERT INTO SoftwarePassward (Passward, NormalPw, SupervisorPw, ChangPw, "
                                           "sSupervisorPw, KeyWrap) VALUES (?,?,?,?,?,?)"),
                            &ok);
    // The first insert that fails ends the loop, and the rollback takes back those before it.
    for (size_t i = 0; ok && i < rows.size(); ++i) {
        const SitePasswordRow& r = rows[i].row;
        const QString& wrap = wraps[int(i)];
        // An empty wrap is stored as NULL rather than as an empty text.
        ok = cn.run(insert, {stored[int(i)], int(r.NormalPw), int(r.SupervisorPw), int(r.ChangPw),
                             int(r.sSupervisorPw), wrap.isEmpty() ? QVariant() : QVariant(wrap)});
    }
    if (ok)
        ok = tr.commit();
    if (!ok && error)
        *error = entry::errNumFor(cn); // before the guard rolls back
    return ok;
}

} // namespace sitepw

namespace {
enum Col { ColPassward, ColNormal, ColSupervisor, ColChange, ColSSupervisor, ColCount };
constexpr int kPasswordLength = 10;
const QString kReOpen = QStringLiteral("Please Re-Open Software !!");
const QString kUnloadTitle = QStringLiteral("UNLOAD FORM");
} // namespace

frmSoftwarePassWardChange::frmSoftwarePassWardChange(QWidget* parent, Connection* cn) : QDialog(parent), m_cn(cn)
{
    setObjectName(QStringLiteral("frmSoftwarePassWardChange"));
    setWindowTitle(QStringLiteral("Software Passward Change Utility"));
    // With CustomizeWindowHint the title bar shows only what is listed: the title and the close
    // button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    grdTMAST = new Grid(this);
    grdTMAST->setObjectName(QStringLiteral("grdTMAST"));
    grdTMAST->setCols(ColCount);
    grdTMAST->setFixedRows(1);
    const char* headings[ColCount] = {"Passward", "NormalPw", "SupervisorPw", "ChangPw", "sSupervisorPw"};
    for (int c = 0; c < ColCount; ++c) {
        grdTMAST->setTextMatrix(0, c, QLatin1String(headings[c]));
        grdTMAST->setColWidthTwips(c, c == ColPassward ? 2000 : 1400);
        grdTMAST->setColEditable(c, c == ColPassward);
        if (c != ColPassward)
            grdTMAST->gridModel()->setAlignment(c, Qt::AlignCenter);
    }
    grdTMAST->setEditable(true);
    // Adds the frame, the scroll bar and all columns, 2000 + 4 x 1400 = 7600 twips, so that
    // nothing has to be scrolled sideways.
    int width = 2 * grdTMAST->frameWidth() + grdTMAST->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < ColCount; ++c)
        width += grdTMAST->colWidth(c);
    grdTMAST->setFixedSize(width, 220);

    cmdSave = new XPButton(QStringLiteral("cmdSave"), this);
    cmdSave->setCaption(QStringLiteral("&Save"));
    cmdExit = new XPButton(QStringLiteral("cmdExit"), this);
    cmdExit->setCaption(QStringLiteral("&Cancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdTMAST);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdSave, &XPButton::Click, this, &frmSoftwarePassWardChange::cmdSave_Click);
    connect(cmdExit, &XPButton::Click, this, &frmSoftwarePassWardChange::cmdExit_Click);
    connect(grdTMAST, &Grid::beforeEdit, this, &frmSoftwarePassWardChange::grdTMAST_BeforeEdit);
    connect(grdTMAST, &Grid::validateEdit, this, &frmSoftwarePassWardChange::grdTMAST_ValidateEdit);

    load();
}

// A connection given to the constructor comes first; without one the main database is used.
Connection& frmSoftwarePassWardChange::cn() const { return m_cn ? *m_cn : CnMain(); }

// Runs again when a save is refused because of another station. What was typed is lost then, as
// the rows are built anew.
void frmSoftwarePassWardChange::load()
{
    grdTMAST->setRows(grdTMAST->fixedRows());
    m_stored.clear();
    bool ok = cn().ensureOpen();
    // Read before the grid is filled: a save another station makes in
    // between then refuses this window's save rather than slipping past it.
    if (!ok || !m_shown.take(cn()))
        m_shown.clear();
    if (ok)
        m_stored = ReadSitePasswords(cn(), &ok);
    if (!ok) {
        ClsEntry().GenerateErr(cn());
        return;
    }
    // One grid row for each stored row and in the same order; editRows() depends on it.
    GridModel* m = grdTMAST->gridModel();
    for (const SitePasswordRow& s : m_stored) {
        // A stored password is a hash: its cell stays empty.
        const int r = m->addRow({});
        m->setCheckState(r, ColNormal, s.NormalPw ? Qt::Checked : Qt::Unchecked);
        m->setCheckState(r, ColSupervisor, s.SupervisorPw ? Qt::Checked : Qt::Unchecked);
        m->setCheckState(r, ColChange, s.ChangPw ? Qt::Checked : Qt::Unchecked);
        m->setCheckState(r, ColSSupervisor, s.sSupervisorPw ? Qt::Checked : Qt::Unchecked);
    }
}

std::vector<sitepw::EditRow> frmSoftwarePassWardChange::editRows() const
{
    std::vector<sitepw::EditRow> rows;
    // With one heading row, m_stored[0] belongs to grid row 1.
    for (size_t i = 0; i < m_stored.size(); ++i)
        rows.push_back({m_stored[i], grdTMAST->textMatrix(int(i) + grdTMAST->fixedRows(), ColPassward)});
    return rows;
}

void frmSoftwarePassWardChange::grdTMAST_BeforeEdit(int, int col, bool& cancel)
{
    if (col == ColPassward)
        grdTMAST->setEditMaxLength(kPasswordLength);
    else
        cancel = true; // the levels are not changed here
}

void frmSoftwarePassWardChange::grdTMAST_ValidateEdit(int row, int col, bool& cancel)
{
    if (col != ColPassward)
        return;
    // The new text is still in the editor, so it is passed separately and the row's own entry is
    // skipped. With one heading row, grid row 2 is index 1 in the list.
    if (sitepw::duplicateOf(editRows(), row - grdTMAST->fixedRows(), grdTMAST->editText()) >= 0) {
        Ui::MsgBox(QStringLiteral("This Passward Already exist"), Ui::Icon::Information);
        cancel = true;
    }
}

void frmSoftwarePassWardChange::cmdSave_Click()
{
    // A cell may still be open with text that was not checked yet; if it is refused, nothing is
    // saved.
    if (!grdTMAST->finishEditing())
        return;
    if (sitepw::changesLoseKey(editRows())
        && Ui::MsgBox(QStringLiteral("The stored passwords cannot be read now, so a changed site password will not "
                                     "open them.\r\nSave anyway?"),
                      Ui::Icon::Exclamation, Ui::Buttons::YesNo, StoredPasswordsTitle())
               != Ui::Answer::Yes)
        return;
    const std::vector<sitepw::EditRow> rows = editRows();
    // Worked out before the save opens its transaction, so the hashing does not lengthen it.
    const sitepw::StoredValues values = sitepw::storedValues(rows);
    // Passwords another station saved since this window showed them are not
    // written over: the window says so and shows them as they are now.
    if (!m_shown.saveOrTell(
            cn(), [&](Connection& c, entry::ErrNumDesc* error) { return sitepw::save(c, rows, values, error); },
            [this] { load(); }))
        return;
    Ui::MsgBox(QStringLiteral("Saved Successfully"), Ui::Icon::Information, Ui::Buttons::Ok, QStringLiteral("Done"));
    // The login switches this off once it has completed; from then on a save just closes the
    // window.
    if (!EndsProgram) {
        closeOnly();
        return;
    }
    Ui::MsgBox(kReOpen, Ui::Icon::Information, Ui::Buttons::Ok, kUnloadTitle);
    endProgram();
}

void frmSoftwarePassWardChange::cmdExit_Click()
{
    if (!EndsProgram) {
        closeOnly();
        return;
    }
    Ui::MsgBox(kReOpen, Ui::Icon::Information, Ui::Buttons::Ok, kUnloadTitle);
    endProgram();
}

void frmSoftwarePassWardChange::closeOnly()
{
    m_closing = true; // reject() closes without asking again
    QDialog::reject();
}

// Escape and the title bar's close button arrive here as well and are treated like Cancel. The two
// flags let the window really close once that has been decided.
void frmSoftwarePassWardChange::reject()
{
    if (m_ended || m_closing)
        QDialog::reject();
    else
        cmdExit_Click();
}

void frmSoftwarePassWardChange::endProgram()
{
    // Set first, so that a close arriving while the program ends does not go through
    // cmdExit_Click() and show its message again.
    m_ended = true;
    work::endProgram(this, quitOnEnd);
    QDialog::reject();
}
