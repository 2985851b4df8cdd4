#pragma once
// The record-entry machinery every entry window uses: browse, add and edit
// modes, navigation by single-row queries in key order, delete with a
// neighbour shown afterwards, document numbering, duplicate and use checks,
// combo filling, on-line add of a master record, the record list, single
// values and formulas, the message of a database error, a numeric key filter,
// the monthly amount chart and the internet check.
//
// ClsEntry keeps no state: every operation works on its arguments, the
// window it is given and the login state. A connection argument left out
// (nullptr) means CnYear. Every condition (Fltr, FindStr, Qry, Criteria) is
// an SqlCond: SQL with '?' place holders and the values to bind; table and
// column names are the callers' code constants.
#include "Formula.h"
#include "ListRef.h"
#include "Recordset.h"
#include "core/routines/SqlCond.h"

#include <QString>
#include <functional>

class BarChart;
class Connection;
class EntryWindow;
class QAbstractItemView;
class QComboBox;
class QLineEdit;
class QWidget;

class ClsEntry {
public:
    // ---- modes ----------------------------------------------------------
    // SetCmd 1 add (fields emptied), 2 edit; fields unlocked, focus to ObjFocus.
    void AddEditClick(EntryWindow& frm, int& VarCmd, int SetCmd, QWidget* ObjFocus, const QString& Cpt) const;
    // Empties text boxes, combo boxes, check boxes, list views and entry grids.
    void IniText(QWidget& frm) const;
    // The mode switch: OnOff true shows only Save and Cancel and unlocks the
    // fields; false the browse layout. Caption Cpt with the mode's suffix.
    void FieldEnabled(QWidget& frm, bool OnOff, int Cmd, const QString& Cpt) const;
    // The same, disabling fields instead of locking them.
    void oFieldEnabled(QWidget& frm, bool OnOff, int Cmd, const QString& Cpt) const;
    // Back to browse mode after Save or Cancel: the newest record after an
    // add (or the row the add wrote, as its insert handed it back, when
    // given), the record of lblID after an edit; rights of mId re-applied.
    void AfterSaveCncl(const SqlCond& Fltr, const QString& tbl, const QString& IdFld, EntryWindow& frm,
                       const QString& Evt, int& Cmd, const QString& Cpt, Recordset& rs, bool IdIsDate,
                       Connection* Cn = nullptr, int mId = 0, const QSqlRecord* written = nullptr) const;
    // Centres the window in the main window's client area.
    void SetCenter(QWidget& frm) const;

    // ---- navigation and delete ------------------------------------------
    // MoveStr "F", "L", "P" or "N"; the recordset of the record now shown
    // (not open for any other MoveStr).
    Recordset MoveRecord(const QString& MoveStr, const SqlCond& Fltr, const QString& tbl, const QString& IdFld,
                         EntryWindow& frm, bool IdIsDate = false, Connection* Cn = nullptr) const;
    // As MoveRecord; for "P" and "N" the key compared is Obj when given, else
    // the text of the window's txtInvNo compared as text.
    Recordset MoveRecordN(const QString& MoveStr, const SqlCond& Fltr, const QString& tbl, const QString& IdFld,
                          EntryWindow& frm, bool IdIsDate, Connection* Cn, const QString& Obj) const;
    // Asks, then deletes the shown record (after Qry1 and Qry2) in one
    // transaction. With CommitAfterProc false the transaction stays open for
    // the caller, who commits and calls AfterDelete. Guard, when given, runs
    // first inside the transaction: false rolls back and deletes nothing
    // (the guard tells the user why; a database error it leaves is shown).
    bool DelRecord(EntryWindow& frm, const QString& tblNm, const QString& IdFl, const SqlCond& Fltr,
                   Connection* Cn = nullptr, const SqlCond& Qry1 = {}, const SqlCond& Qry2 = {},
                   bool CommitAfterProc = true, const std::function<bool(Connection&)>& Guard = {}) const;
    // Shows the next greater key after OldId, else the next smaller, else an
    // empty form.
    Recordset AfterDelete(const SqlCond& Fltr, const QString& tbl, const QString& IdFld, EntryWindow& frm,
                          const QString& OldId, Connection* Cn = nullptr) const;

    // ---- numbering -------------------------------------------------------
    // Prefix, the greatest stored number plus one zero-padded, suffix. *ok
    // false (and "") when the query fails.
    QString GetNextCode(const QString& tbl, const QString& Fld, const SqlCond& Fltr, const QString& Prefix,
                        int TotLen, const QString& StrSuf, Connection* Cn = nullptr, bool* ok = nullptr) const;
    // The carting bill's variant, on CnYear.
    QString CrtGetNextCode(const QString& tbl, const QString& Fld, const SqlCond& Fltr, const QString& Prefix,
                           int TotLen, const QString& StrSuf, bool* ok = nullptr) const;
    // Prefix and the greatest InvId plus one, padded to TotLen digits.
    QString GetNextBillNo(const QString& tbl, const SqlCond& Fltr, const QString& Prefix, int TotLen,
                          const QString& StrSuf = {}, Connection* Cn = nullptr, bool* ok = nullptr) const;

    // ---- checks and values -----------------------------------------------
    // True, after the message and with the focus on Obj, when a row matches.
    bool CheckDuplicate(const QString& tbl, const SqlCond& FindStr, const QString& FieldErr, QWidget* Obj,
                        Connection* Cn = nullptr) const;
    // The same for a name typed into Obj: a row meeting Others whose Column
    // reads as the typed name (SameName: invisible marks, the blanks around
    // it and letter case aside, on both sides).
    bool CheckDuplicateName(const QString& tbl, const QString& Column, const QString& Typed, const SqlCond& Others,
                            const QString& FieldErr, QWidget* Obj, Connection* Cn = nullptr) const;
    // The duplicate's message of those two, the focus on Obj; true. For a
    // save that found the duplicate inside its transaction, once it ended.
    bool TellDuplicate(const QString& FieldErr, QWidget* Obj) const;
    // True when a row matches; with RaiseErr the "used" message is shown.
    bool IsUsed(const QString& tbl, const SqlCond& Qry, bool RaiseErr, Connection* Cn = nullptr) const;
    // The field of the first matching row as text; "" when none or Null;
    // nothing when the read failed.
    std::optional<QString> GetRelatedValue(const QString& tbl, const QString& rtnFld, const SqlCond& strCriteria,
                                           Connection* Cn = nullptr) const;
    // The value of a stored formula over the first matching row; 0 (ok)
    // when no row matches.
    entry::FormulaResult ReturnValue(const QString& Formula, const QString& TblName, const SqlCond& Criteria,
                                     Connection* Cn = nullptr) const;
    // Shows the message of an error number and description (critical,
    // "Stop !!!") and returns it.
    QString GenerateErr(double ErrNum, const QString& ErrDesc) const;
    // The same for the connection's last error, mapped onto those numbers.
    QString GenerateErr(const Connection& cn) const;
    // Key filter for a text box: TType 1 digits only, 2 digits and one point.
    // KAsc is the typed character code, set to 0 when the key is dropped.
    void ValidText(const QLineEdit* tb, int TType, int& KAsc) const;
    // Runs ValidText on every key typed into the box.
    static void installValidText(QLineEdit* tb, int TType);
    // Monthly amounts (columns mnth, Yr, Amt) into the chart.
    void ShowGraph(const SqlCond& Qry, BarChart* XChart, Connection* Cn = nullptr) const;
    // Waits, then tests the internet connection and sets IsOnline.
    void Online_Connection(int waitMs = 1000) const;

    // ---- combos, on-line add, record list --------------------------------
    // The query's first column as the entries; with FillId the IdFld column
    // as item data. False when the query fails (the boxes are empty then).
    bool FillCombo(ListRef Cmb, const SqlCond& SQry, bool FillId, const QString& IdFld, QComboBox* Cmb1 = nullptr,
                   Connection* Cn = nullptr) const;
    // Entries "first column padded to 30|second column"; with FillId the item
    // data is the list {IdFld value, IdFld1 value}.
    bool NFillCombo(ListRef Cmb, const SqlCond& SQry, bool FillId, const QString& IdFld, const QString& IdFld1,
                    QComboBox* Cmb1 = nullptr, Connection* Cn = nullptr) const;
    // Each first-column value inserted at the position the IdFld value gives.
    bool mFillCombo(ListRef Cmb, const SqlCond& SQry, const QString& IdFld, QComboBox* Cmb1 = nullptr,
                    Connection* Cn = nullptr) const;
    // Opens the master window of that registry name for one new record; a
    // saved name becomes a new entry of Cmb and is selected.
    void OnLineAdd(const QString& frmName, QComboBox* Cmb, Recordset* rs = nullptr) const;
    // The same; the name goes into the current cell of grd, or of gfrm's
    // grid grdItem when gfrm is given.
    void OnLineAddFromGrid(const QString& frmName, QAbstractItemView* grd, Recordset* rs = nullptr,
                           QWidget* gfrm = nullptr) const;
    // For a combo box whose typed text is not in its list: asks Msg and adds
    // the value through the master window on Yes.
    void CallMaster(QComboBox* Cmb, const QString& frmMaster, const QString& Msg) const;
    // The record list of StrQry on the window's connection; the chosen key's
    // row of tblNm is shown. Caption: the list window's title (empty: its own).
    void GetView(EntryWindow& frm, const QString& IdFld, const SqlCond& StrQry, const QString& tblNm,
                 int SortKey = 1, bool ShowReturnFld = false, const QString& Caption = QString()) const;
};
