#pragma once
// The record master windows: one master table each, kept one record at a
// time on the entry machinery. This base carries what every master does the
// same way: the opening by CallFrom (with the rights of the window itself
// when another window opens it for one new record), the save of one row in
// one transaction (a new key "highest plus one" inside it, an edited row
// that another station deleted meanwhile refused, a name another station
// gave a row meanwhile refused: MasterRows.h), the hand-back of an
// on-line add, the used-checks before a delete, the copy of the saved row
// into the local masters after the commit, Enter moving on and F3 in combo
// boxes. A master describes its table, its fields, their columns, its checks
// and where it departs from the pattern.
#include "core/entry/EntryWindow.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <optional>

class QComboBox;
class QFormLayout;
class QLineEdit;

class MasterWindow : public EntryWindow {
    Q_OBJECT

public:
    explicit MasterWindow(QWidget* parent = nullptr);

protected:
    using ColumnValues = QList<QPair<QString, QVariant>>;

    // A delete is refused while a row of the table has the master's value in
    // the column ("<column> = <value>").
    struct UsedCheck {
        QString table;
        QString column;
    };

    // The master's copy in the local masters: its table, the key column the
    // edited row is found by, and the values in the table's column order.
    struct LocalRow {
        QString table;
        QString keyColumn;
        QVariantList values;
    };

    // ---- the description -------------------------------------------------
    QList<UsedCheck> UsedChecks;
    // Where the name of an on-line add comes from (as typed).
    QLineEdit* NameField = nullptr;
    // CallFrom 2 hands back like an on-line add (the party master).
    bool HandBackOnDrillDown = false;
    // Esc works as Cancel while adding or editing (the state master).
    bool EscapeCancels = false;

    // The required fields and the duplicate check, in the master's order;
    // false stops the save. The helpers below do the checking.
    virtual bool validate() = 0;
    // Every column the window writes, from the fields (the key excluded).
    virtual ColumnValues columnValues() const = 0;
    // The row written into the local masters after the commit, if any.
    virtual std::optional<LocalRow> localRow(int key) const
    {
        Q_UNUSED(key)
        return std::nullopt;
    }
    // Further steps after the commit and the local copy (updates of other
    // tables); they report their own failures.
    virtual void afterCommit(int key) { Q_UNUSED(key) }
    // The value the used-checks look for: the shown record's key.
    virtual QVariant usedValue() const;

    // ---- helpers for the description --------------------------------------
    // A form row: the label text, then the field.
    QFormLayout* formLayout();
    void addRow(const QString& label, QWidget* field);
    // IsBlankField on the field: true when it is blank (message shown).
    static bool blank(QWidget* field, const QString& caption);
    // True, after the message, when another row of the table has in the
    // column a name that reads as the typed one (SameName: invisible marks,
    // the blanks around it, letter case and the way a letter or a space is
    // written aside, the stored name's as the typed one's). The save looks
    // again inside its transaction, where a row another station saves at
    // the same moment is seen, and refuses with the same message.
    bool duplicate(QLineEdit* field, const QString& column, const QString& caption);
    // A box's number as the value to store: its leading number, 0 otherwise.
    static QVariant number(const QLineEdit* box);
    static QString trimmed(const QLineEdit* box);

    // ---- the pattern -------------------------------------------------------
    bool Save() override;
    bool checkBeforeDelete() override;
    QString onLineAddName() const override;
    void loadRecords() override;
    void onCancel() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void writeLocalCopy(int key);
    QFormLayout* m_layout = nullptr;
    // The names duplicate() found free before this save.
    struct NameLook {
        QLineEdit* field;
        QString column;
        QString caption;
    };
    QList<NameLook> m_names;
};
