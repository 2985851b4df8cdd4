/*
 * Gives the entry tests a concrete EntryWindow and the small tables it works on. createEntryTables
 * or seedEntries has to run on the connection before a window reads or saves, since the window
 * creates no table itself. The constructor builds the controls and describes the table to the base
 * class by its key kind. Display then puts a record on the controls and leaves its key in lblID,
 * and Save reads that key back from lblID when it checks the name and writes the row.
 */
#pragma once
// A small entry window of the entry tests' own, over a table of their own:
// tstEntry (Id key, Name, Dbc, Active, InvNo) or, keyed by date, tstDay (Dt
// key, Name). Its save writes through the window's transaction helper.
#include "core/entry/EntryWindow.h"
#include "core/routines/Dates.h"
#include "core/routines/NextNumber.h"
#include "core/routines/Validation.h"
#include "platform/Connection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qotest {

// The && chain stops at the first statement that fails, so true means that all three tables exist.
// tstEntry has to be made before tstUse, whose EntryId refers to it.
inline bool createEntryTables(Connection& c)
{
    return c.exec(QStringLiteral("CREATE TABLE tstEntry (Id INTEGER NOT NULL PRIMARY KEY, Name VARCHAR(30) NOT NULL, "
                                 "Dbc VARCHAR(4), Active SMALLINT DEFAULT 0, InvNo VARCHAR(10))")) &&
           c.exec(QStringLiteral("CREATE TABLE tstDay (Dt DATE NOT NULL PRIMARY KEY, Name VARCHAR(30))")) &&
           c.exec(QStringLiteral("CREATE TABLE tstUse (Id INTEGER NOT NULL PRIMARY KEY, EntryId INTEGER "
                                 "REFERENCES tstEntry(Id))"));
}

// For the positive ids in use, Active follows the key: id 3 is stored with 1, id 4 with 0. An
// empty invNo is replaced by the id as text, so a row added here never has an empty InvNo.
inline bool addEntry(Connection& c, int id, const QString& name, const QString& dbc = QStringLiteral("A"),
                     const QString& invNo = QString())
{
    return c.exec(QStringLiteral("INSERT INTO tstEntry (Id, Name, Dbc, Active, InvNo) VALUES (?, ?, ?, ?, ?)"),
                  {id, name, dbc, id % 2, invNo.isEmpty() ? QString::number(id) : invNo});
}

// The tables with one row "Name <id>" of dbc A for each id.
inline bool seedEntries(Connection& c, std::initializer_list<int> ids)
{
    if (!createEntryTables(c))
        return false;
    // The ids must differ, as Id is the primary key. A repeated one fails its insert and ends the
    // seeding, and nothing here takes back the rows added before it.
    for (int id : ids)
        if (!addEntry(c, id, QStringLiteral("Name %1").arg(id)))
            return false;
    return true;
}

class TestEntryWindow : public EntryWindow {
public:
    explicit TestEntryWindow(bool dateKey = false, QWidget* parent = nullptr) : EntryWindow(parent), m_dateKey(dateKey)
    {
        setObjectName(QStringLiteral("frmTestEntry"));
        // The controls get form() as their parent, so Qt deletes them with it and the pointers
        // kept in this class own nothing.
        auto* f = new QFormLayout(form());
        txtName = new QLineEdit(form());
        txtName->setObjectName(QStringLiteral("txtName"));
        txtDate = new QLineEdit(form());
        txtDate->setObjectName(QStringLiteral("txtDate"));
        txtInvNo = new QLineEdit(form());
        txtInvNo->setObjectName(QStringLiteral("txtInvNo"));
        cmbKind = new QComboBox(form());
        cmbKind->setObjectName(QStringLiteral("cmbKind"));
        cmbKind->addItems({QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")});
        chkActive = new QCheckBox(QStringLiteral("Active"), form());
        chkActive->setObjectName(QStringLiteral("chkActive"));
        lblNote = new QLabel(QStringLiteral("note"), form());
        lblNote->setObjectName(QStringLiteral("lblNote"));
        cmdPrint = new QPushButton(QStringLiteral("&Print"), form());
        cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
        f->addRow(QStringLiteral("Name"), txtName);
        f->addRow(QStringLiteral("Date"), txtDate);
        f->addRow(QStringLiteral("No."), txtInvNo);
        f->addRow(QStringLiteral("Kind"), cmbKind);
        f->addRow(chkActive, lblNote);
        f->addRow(cmdPrint);

        Caption = QStringLiteral("Test Master");
        // Only the integer key sets a ViewQuery, and only the date key sets KeyIsDate; the other
        // case keeps what the base class starts with.
        if (dateKey) {
            Table = QStringLiteral("tstDay");
            KeyField = QStringLiteral("Dt");
            KeyIsDate = true;
        } else {
            Table = QStringLiteral("tstEntry");
            KeyField = QStringLiteral("Id");
            ViewQuery = SqlCond(QStringLiteral("SELECT Id, Name FROM tstEntry ORDER BY Name"));
        }
    }

    // Test access to the table description.
    void setFilter(const SqlCond& f) { Filter = f; }
    void setUseMoveRecordN(bool on) { UseMoveRecordN = on; }
    void move(const QString& m) { onMove(m); }

    // tstDay has no InvNo, Active or Id, so the date branch returns before those columns are read.
    // Both branches set lblID, from which Save takes the key.
    void Display(Recordset& r) override
    {
        ++displayed;
        txtName->setText(r.text(QStringLiteral("Name")));
        if (m_dateKey) {
            const QString d = FormatDate(DateFromDb(r.value(QStringLiteral("Dt"))));
            txtDate->setText(d);
            lblID->setText(d);
            return;
        }
        txtInvNo->setText(r.text(QStringLiteral("InvNo")));
        chkActive->setChecked(r.value(QStringLiteral("Active")).toInt() != 0);
        lblID->setText(r.text(QStringLiteral("Id")));
    }

    QLineEdit* txtName;
    QLineEdit* txtDate;
    QLineEdit* txtInvNo;
    QComboBox* cmbKind;
    QCheckBox* chkActive;
    QLabel* lblNote;
    QPushButton* cmdPrint;
    // Counts every call of Display, so a test can tell that a record was shown again even when the
    // texts stay the same.
    int displayed = 0;

protected:
    QWidget* firstField() const override { return txtName; }
    QString onLineAddName() const override { return txtName->text(); }

    // Expects the integer-keyed table. A blank or duplicate name returns false before any
    // transaction is begun.
    bool Save() override
    {
        if (IsBlankField(txtName, QStringLiteral("Name")))
            return false;
        const Dialect& d = connection().dialect();
        const bool adding = Mode == Adding;
        const QString id = lblID->text();
        // Id <> ? keeps the row being edited out of its own check; without it, saving an entry
        // under its unchanged name would find itself.
        if (entry().CheckDuplicate(Table, SqlCond(d.ciEquals(QStringLiteral("Name")) + QStringLiteral(" AND Id <> ?"),
                                                  {txtName->text().trimmed(), id.toInt()}),
                                   QStringLiteral("Name"), txtName, Cn))
            return false;
        // Holds the shown key for the UPDATE. An insert replaces it through the captured
        // reference, so that the new key is at hand after the transaction.
        int key = id.toInt();
        const bool ok = saveInTransaction([&](Connection& cn) {
            if (!adding)
                return cn.exec(QStringLiteral("UPDATE tstEntry SET Name = ?, Active = ?, InvNo = ? WHERE Id = ?"),
                               {txtName->text().trimmed(), chkActive->isChecked() ? 1 : 0, txtInvNo->text(), key});
            // The number k is known only inside the insert, so the key is taken from the result
            // afterwards. InvNo is not written here and stays Null in a new row until an edit
            // saves it.
            const NextNumberInsert r = InsertWithNextNumber(cn, Table, KeyField, [&](int k) {
                return cn.exec(QStringLiteral("INSERT INTO tstEntry (Id, Name, Dbc, Active) VALUES (?, ?, 'A', ?)"),
                               {k, txtName->text().trimmed(), chkActive->isChecked() ? 1 : 0});
            });
            key = r.key;
            return r.ok;
        });
        // The label changes only once the transaction has succeeded, so a failed save does not
        // show a key that was never stored.
        if (ok)
            lblID->setText(QString::number(key));
        return ok;
    }

private:
    bool m_dateKey;
};

} // namespace qotest
