#pragma once
// The base of every entry window: the eleven buttons and the hidden key label
// by name, the rights and opening members the opener sets, the mode, the
// shown record, and the standard handlers that drive ClsEntry. A window
// builds its fields in form(), sets its table description in the
// constructor, and implements Display and Save; it overrides any handler
// whose Part says otherwise.
//
// The members the opener sets (CanAdd, CanEdit, CanDelete, Module_Id,
// CallFrom) are also properties of those names, so a window created through
// the registry can be given them with setProperty.
#include "BoxFeed.h"
#include "ClsEntry.h"
#include "DbErrors.h"
#include "Recordset.h"
#include "ShownRecord.h"
#include "core/contracts/DrillDown.h"
#include "core/routines/SqlCond.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

class Connection;
class QLabel;
class QPushButton;

class EntryWindow : public QDialog,
                    public contracts::Takes<contracts::OpenRecordRequest>,
                    public contracts::Takes<contracts::EntryRightsRequest> {
    Q_OBJECT
    Q_PROPERTY(bool CanAdd MEMBER CanAdd)
    Q_PROPERTY(bool CanEdit MEMBER CanEdit)
    Q_PROPERTY(bool CanDelete MEMBER CanDelete)
    Q_PROPERTY(int Module_Id MEMBER Module_Id)
    Q_PROPERTY(int CallFrom MEMBER CallFrom)

public:
    enum ModeValue { Browse = 0, Adding = 1, Editing = 2 };

    explicit EntryWindow(QWidget* parent = nullptr);
    ~EntryWindow() override;

    // Rights for this window, set by the opener before it is shown.
    bool CanAdd = false;
    bool CanEdit = false;
    bool CanDelete = false;
    int Module_Id = 0; // tbModule.ModuleId; 0: the window has no module row
    // 0 opened from a menu, 1 add one record for a calling combo box,
    // 2 show one record for a report drill-down.
    int CallFrom = 0;

    int Mode = Browse;
    Recordset rs;       // the shown record
    bool KeyIsDate = false; // lblID holds a date ("dd-MM-yyyy") instead of a number
    Connection* Cn = nullptr; // the window's connection; not set: CnYear

    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdView = nullptr;
    QPushButton* cmdFirst = nullptr;
    QPushButton* cmdPrev = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdLast = nullptr;
    QPushButton* cmdExit = nullptr;
    QLabel* lblID = nullptr; // hidden; the shown record's key as text, "" when none

    // A drill-down: shows the record request.id (CallFrom 2) with the rights
    // the request carries.
    void take(const contracts::OpenRecordRequest& request) override;
    // Opened by another window's button: the rights it opens with.
    void take(const contracts::EntryRightsRequest& request) override;

    // Shows the current row of rs in the fields and sets lblID to its key.
    // May replace rs.
    virtual void Display(Recordset& rs) = 0;
    // Display as the entry machinery calls it: the record (with its lines)
    // is kept as stored before it is shown, for the save to compare with.
    void showRecord(Recordset& rs);
    // The same with the record as stored read already (with the row, on the
    // opening's read).
    void showRecord(Recordset& rs, ShownRecord taken);

    Connection& connection() const;
    ClsEntry& entry() { return m_entry; }
    const ClsEntry& entry() const { return m_entry; }

    QWidget* form() const { return m_form; }
    QWidget* buttonBar() const { return m_bar; }

    // The load of the window: runs once, when first shown, or earlier when
    // called by whoever needs the window loaded.
    void load();
    bool isLoaded() const { return m_loaded; }
    // Every read of the opening is in (the lists and the record shown) and
    // none failed: the buttons act at once.
    bool opened() const;

    // Closes the window (its MDI frame too).
    void closeWindow();

    // Runs write in one transaction on the window's connection. A write that
    // fails with a database error is rolled back and reported by GenerateErr;
    // one that fails without a database error (it showed its own message) is
    // rolled back silently. True when committed.
    //
    // In edit mode the shown record is read again inside the transaction
    // (ShownRecord): when the write would change again what another station
    // saved since the record was shown, it is rolled back, the user is told,
    // and the window shows the record as it is stored now, in browse mode.
    bool saveInTransaction(const std::function<bool(Connection&)>& write);
    // The row an add just wrote, as its insert handed it back: the next
    // return to browse mode after the save shows it as it is, without
    // reading it again.
    void keepWritten(const QSqlRecord& row) { m_written = row; }

protected:
    // The window's table, set in the constructor.
    QString Table;        // table shown
    QString KeyField;     // its key column
    SqlCond Filter;       // restricts every query; empty: none
    QString Caption;      // caption; the modes append " - [ Add Mode ]" / " - [ Edit Mode ]"
    SqlCond ViewQuery;    // the record list of the View button (column 0 the key)
    QString ViewCaption;  // the record list's title; empty: its own
    bool UseMoveRecordN = false; // navigate with MoveRecordN and lblID
    // Rows of other tables saved with the record (a bill's lines), compared
    // with it when an edit is saved.
    QList<RecordShape::Lines> RecordLines;
    bool CentreOnLoad = true;

    // Load step 2: fills the window's combo boxes (readLists).
    virtual void fillCombos() {}

    // What a window reads as it opens, read while it answers (entry::BoxFeed,
    // one for each database, its reads in turn on a connection of its own):
    // nothing of it on the window's thread. Asked during load, they are read
    // once the load has described them all; asked later (a list filled again
    // after a save), at once. A box keeps what it shows meanwhile (its
    // `filled` chooses otherwise). A read that failed is told once and read
    // again by the next press of a button (whenOpened).
    void readLists(Connection& station, const QList<entry::BoxFeed::List>& lists);
    void readAtOpening(Connection& station, entry::BoxFeed::Read read);
    // Runs on the window's thread once every read asked so far is in, in
    // the order asked (at once when they are in).
    void afterOpening(std::function<void()> then);
    // The newest record under `filter` (greatest `keyField`), read with the
    // opening and shown once every read is in; meanwhile the window is in
    // browse mode with no record. An empty table gives an empty form with
    // navigation, Edit, Delete and View off.
    void readNewest(const SqlCond& filter, const QString& keyField);
    // A press of the window's buttons: `act` at once when the opening's
    // reads are in; else once they are (a read that failed read again
    // first), the keys typed meanwhile kept for the window and handed to
    // its focus after `act`. Nothing runs when they cannot be read.
    void whenOpened(std::function<void()> act);
    // Loads the records by CallFrom (0: OnLoad; 1: Add; 2: the record of
    // ViewSelectedId).
    virtual void loadRecords();
    // The field that takes the focus in add and edit mode.
    virtual QWidget* firstField() const { return nullptr; }
    // The window's defaults after Add emptied the fields.
    virtual void afterAdd() {}
    // Validates and writes the record; sets lblID to the saved key. False
    // keeps the window in its mode with the typed values.
    virtual bool Save() = 0;
    // The used-checks before a delete; false stops it.
    virtual bool checkBeforeDelete() { return true; }
    // What an on-line add hands back: the name typed, and whether the key
    // goes with it.
    virtual QString onLineAddName() const { return QString(); }
    virtual bool handsBackKey() const { return true; }

    // The record-entry calls a handler of the window makes, on the window's
    // own table, key, filter, caption, mode and connection. Back to browse
    // mode after a save or a cancel (the rights of moduleId re-applied, the
    // window's Module_Id when left out):
    void browseAfterSave();
    void browseAfterCancel(std::optional<int> moduleId = std::nullopt);
    // Asks, then deletes the shown record in one transaction (after qry1,
    // with guard run first inside it), as ClsEntry::DelRecord; true when
    // deleted.
    bool deleteShown(const SqlCond& qry1 = {}, const std::function<bool(Connection&)>& guard = {});

    // A read of Display's that failed (a name by its key, the lines): the
    // clerk is told (once a record) and the record is marked as shown in
    // part until it is shown again. Edit is refused and an edit is not saved,
    // each told with that read's error: the boxes are not what is stored.
    void shownInPart(const Connection& cn);
    bool isShownInPart() const { return m_shownInPart.has_value(); }
    // A value Display reads beside the record: the value, or, when the read
    // failed, "" with shownInPart.
    QString shownValue(const std::optional<QString>& read, const Connection& cn);

    // The button handlers.
    // Adding or editing a record reads again the lists that failed.
    void readListsAgain();
    virtual void onAdd();
    virtual void onEdit();
    virtual void onSave();
    virtual void onCancel();
    virtual void onDelete();
    virtual void onView();
    virtual void onMove(const QString& moveStr);
    // After load: Add by CanAdd; Edit and Delete by their rights when a
    // record is shown.
    void applyRights();
    // A window opened on one record by another window (CallFrom 2): the
    // user's own rights in it, from the one reader of rights, under the name
    // the window records them by, as the menu would give them.
    void takeOwnRights(const QString& windowName);
    // A drill-down's record taken into edit mode, when the user may edit it;
    // otherwise it stays shown in browse mode.
    void editIfAllowed();

    void showEvent(QShowEvent* e) override;
    // Escape is Exit: it closes the window in browse mode and does nothing
    // while a record is added or edited.
    void keyPressEvent(QKeyEvent* e) override;

private:
    QPushButton* makeButton(const char* name, const QString& caption);

    ClsEntry m_entry;
    QWidget* m_form = nullptr;
    QWidget* m_bar = nullptr;
    bool m_loaded = false;
    QSqlRecord m_written;
    ShownRecord m_shown;
    QString m_shownId; // lblID of the record m_shown holds
    std::optional<entry::ErrNumDesc> m_shownInPart; // a read of Display's failed
    struct Opening;
    std::unique_ptr<Opening> m_opening; // the reads of the window's opening
    entry::BoxFeed* feedFor(Connection& station);
    void openingRead(bool ok);
};
