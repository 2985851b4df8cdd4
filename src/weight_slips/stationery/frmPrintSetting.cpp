/*
 * Edits the layouts for preprinted stationery: a PSET row holds the layout's name and PSETM one
 * line per printed field, shown as rows of a grid. The constructor tells the EntryWindow base
 * which tables and key to use and builds the form. Display loads a layout into the grid, and Save
 * replaces all its lines with the grid's rows. m_linesRead links the two: after a failed load,
 * Save refuses to overwrite lines the user never saw.
 */
#include "frmPrintSetting.h"

#include "core/LoginState.h"
#include "core/entry/Questions.h"
#include "core/routines/DataAccess.h"
#include "core/routines/Numbers.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/print/PrintFonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace {

// Shown when the update in Save finds no PSET row with the layout's ID any more.
const char* const kVanished = "Some one has Delete this Record or this Record is in Use or may be Some Problem";
// Display pairs these by index with its list of flag columns (FontBold, FontItalic, Underline,
// InWord), so both must keep the same order.
const int kCheckColumns[] = {frmPrintSetting::Bold, frmPrintSetting::Italic, frmPrintSetting::Underline,
                             frmPrintSetting::InWord};

// Any text but the two named ones, an empty cell included, is stored as 2, which alignmentText
// shows as vbCenter. The two functions must stay inverse, or a layout would change its alignment
// by being opened and saved.
int alignmentCode(const QString& text)
{
    if (text == QLatin1String("vbLeftJustify"))
        return 0;
    if (text == QLatin1String("vbRightJustify"))
        return 1;
    return 2;
}

QString alignmentText(int code)
{
    return code == 0 ? QStringLiteral("vbLeftJustify")
                     : code == 1 ? QStringLiteral("vbRightJustify") : QStringLiteral("vbCenter");
}

} // namespace

frmPrintSetting::frmPrintSetting(QWidget* parent) : EntryWindow(parent)
{
    setObjectName(QStringLiteral("frmPrintSetting"));
    Table = QStringLiteral("PSET");
    KeyField = QStringLiteral("ID");
    RecordLines = {{QStringLiteral("PSETM"), QStringLiteral("MastId"), QString(), {}}};
    Caption = QStringLiteral("Preprinted Print Setting");
    Cn = &CnMain();
    // The ID at the end gives layouts of the same name a fixed order.
    ViewQuery = SqlCond(QStringLiteral("SELECT ID, PrintName FROM PSET ORDER BY ")
                        + connection().dialect().textOrder(QStringLiteral("PrintName")) + QStringLiteral(", ID"));
    setWindowTitle(Caption);

    auto* lay = new QVBoxLayout(form());
    auto* name = new QHBoxLayout;
    txtPrintName = new QLineEdit(form());
    txtPrintName->setObjectName(QStringLiteral("txtPrintName"));
    txtPrintName->setMaxLength(30);
    name->addWidget(new QLabel(QStringLiteral("Printing Name"), form()));
    name->addWidget(txtPrintName, 1);
    lay->addLayout(name);

    grdItem = new Grid(form());
    grdItem->setObjectName(QStringLiteral("grdItem"));
    grdItem->setCols(ColumnCount);
    grdItem->setFixedRows(1);
    // The heading is the only row at first; data rows start at index 1, right after the fixed row.
    grdItem->setRows(1);
    // Headings and widths are matched to the column constants by position, so a new column needs
    // an entry in both lists at the same place. Widths are in twips, 1440 to the inch.
    const char* heads[ColumnCount] = {"Sr.",       "Description", "Field Name", "File Name", "From",     "Alignment",
                                      "Width",     "Start Col",   "Start Row",  "Font Name", "Font Size", "Bold",
                                      "Italic",    "Underline",   "Colour",     "In Word",   "Format",   "Multy Line"};
    const int widths[ColumnCount] = {420, 1830, 1230, 990, 855, 1290, 585, 900, 960,
                                     1275, 885, 540, 525, 915, 1080, 915, 1500, 1305};
    for (int c = 0; c < ColumnCount; ++c) {
        grdItem->setTextMatrix(0, c, QLatin1String(heads[c]));
        grdItem->setColWidthTwips(c, widths[c]);
    }
    grdItem->setColEditable(Sr, false);
    grdItem->setColComboList(FileName, {QStringLiteral("RPChln")});
    grdItem->setColComboList(From, {QStringLiteral("Main"), QStringLiteral("Master"), QStringLiteral("Multy")});
    grdItem->setColComboList(Alignment, {QStringLiteral("vbLeftJustify"), QStringLiteral("vbRightJustify"),
                                         QStringLiteral("vbCenter")});
    QStringList sizes;
    for (int s = 7; s <= 24; ++s)
        sizes << QString::number(s);
    sizes << QStringLiteral("24") << QStringLiteral("26");
    grdItem->setColComboList(FontSize, sizes);
    grdItem->setTabMovesCells(true);
    grdItem->setEditable(true);
    grdItem->setProperty("entryGrid", true); // locked by the entry machinery in browse mode
    lay->addWidget(grdItem, 1);
    auto* tip = new QLabel(QStringLiteral("Tip :  Press  'DEL' for Delete Entry 'ENTER' to Edit"), form());
    lay->addWidget(tip);

    // Keeps a cancel already set by another handler, and adds its own outside add or edit mode.
    connect(grdItem, &Grid::beforeEdit, this, [this](int, int, bool& cancel) { cancel = cancel || !editing(); });
    // Entering an empty grid while editing offers a first line to type in; there is nothing above
    // it to copy.
    connect(grdItem, &Grid::gotFocus, this, [this] {
        if (editing() && grdItem->rows() == grdItem->fixedRows())
            addRow(false);
    });
    // Removes lines left without a description, among them the one offered on entry if it was not
    // used.
    connect(grdItem, &Grid::lostFocus, this, [this] { dropRowsWithoutDescription(); });
    connect(grdItem, &Grid::keyDown, this,
            [this](int key, Qt::KeyboardModifiers, bool& handled) { keyDown(key, handled); });
    resize(800, 420);
}

QWidget* frmPrintSetting::firstField() const
{
    return txtPrintName;
}

void frmPrintSetting::fillCombos()
{
    // The columns of RPCHLN, when the year database has that table.
    QStringList columns;
    Connection& year = CnYear();
    // Tells three cases apart: no value means the check itself failed and brings the message;
    // false means the table isn't there, which leaves the list empty without a message; true goes
    // on to read the columns.
    const std::optional<bool> there = TableExists(year, QStringLiteral("RPCHLN"));
    bool read = there.has_value();
    if (there && *there) {
        // Only the result's field names are used, so the query serves even when the table has no
        // rows.
        QSqlQuery q = year.query(QStringLiteral("SELECT * FROM RPCHLN") + year.dialect().limit(1), {}, &read);
        const QSqlRecord rec = q.record();
        for (int i = 0; read && i < rec.count(); ++i)
            columns << rec.fieldName(i);
    }
    if (!read)
        Ui::MsgBox(QStringLiteral("The columns of the slips could not be read, so the Field Name lists are empty.\n")
                       + year.errorText(),
                   Ui::Icon::Exclamation);
    grdItem->setColComboList(FieldName, columns);
    grdItem->setColComboList(FontName, PrintFonts::families());
}

void frmPrintSetting::afterAdd()
{
    // Cuts the grid back to its heading, so a new layout doesn't start with the lines of the one
    // shown before.
    grdItem->setRows(grdItem->fixedRows());
}

// Appends a line and returns its row. The serial number is the row's index, so with one heading
// row the first line gets 1. With `copyAbove` the new line takes over position, font and source
// from the line above, but not the description, field name, check marks, format or line count,
// which belong to a single field.
int frmPrintSetting::addRow(bool copyAbove)
{
    // Taken before the row is added, when the last row is still the one to copy from.
    const int above = grdItem->rows() - 1;
    const int r = grdItem->addRow();
    grdItem->setTextMatrix(r, Sr, QString::number(r));
    for (int c : kCheckColumns)
        grdItem->gridModel()->setCheckState(r, c, Qt::Unchecked);
    // In an empty grid the row above is the heading, whose texts must not be copied as values.
    if (copyAbove && grdItem->isDataRow(above))
        for (int c : {FileName, From, Alignment, Width, StartCol, StartRow, FontName, FontSize, Colour})
            grdItem->setTextMatrix(r, c, grdItem->textMatrix(above, c));
    grdItem->setCurrentCell(r, Description);
    return r;
}

// Adds and deletes lines from the keyboard. Outside add or edit mode it leaves `handled` alone, so
// keys keep their usual effect in the grid.
void frmPrintSetting::keyDown(int key, bool& handled)
{
    if (!editing())
        return;
    const int row = grdItem->row();
    if (key == Qt::Key_Down && row == grdItem->rows() - 1) {
        // Marked handled even when no line is added: with a blank description the cursor stays
        // until the line is filled in.
        handled = true;
        if (!grdItem->textMatrix(row, Description).trimmed().isEmpty())
            addRow(true);
        return;
    }
    if (key == Qt::Key_Delete && grdItem->isDataRow(row)) {
        // Handled whether or not the question is confirmed, so that Delete does nothing else in
        // the grid after a refusal.
        handled = true;
        if (questions::confirmed(questions::deleteItem()))
            grdItem->removeRow(row);
    }
}

// Goes from the bottom up because removing a row shifts those below it; counting upwards would
// skip the row after each one removed.
void frmPrintSetting::dropRowsWithoutDescription()
{
    for (int r = grdItem->rows() - 1; r >= grdItem->fixedRows(); --r)
        if (grdItem->textMatrix(r, Description).isEmpty())
            grdItem->removeRow(r);
}

void frmPrintSetting::Display(Recordset& r)
{
    // lblID carries the record's key: the lines are read by it here, and Save takes the ID to
    // update from it.
    lblID->setText(r.value(QStringLiteral("ID")).toString());
    txtPrintName->setText(r.value(QStringLiteral("PrintName")).toString());
    grdItem->setRows(grdItem->fixedRows());
    Connection& cn = connection();
    const Dialect& d = cn.dialect();
    // The query reports its success into m_linesRead, which Save checks later. After a failure the
    // loop below finds no rows and the grid stays empty.
    QSqlQuery q = cn.query(QStringLiteral("SELECT * FROM PSETM WHERE MastId = ? ORDER BY srno"), {lblID->text().toInt()},
                           &m_linesRead);
    if (!m_linesRead)
        Ui::MsgBox(QStringLiteral("The lines of the print setting could not be read.\n") + cn.errorText(),
                   Ui::Icon::Critical, Ui::Buttons::Ok, Caption);
    while (q.next()) {
        const QSqlRecord f = q.record();
        const auto text = [&](const char* c) { return f.value(QLatin1String(c)).toString(); };
        const int row = grdItem->addRow();
        grdItem->setTextMatrix(row, Sr, ValueText(f.value(QStringLiteral("srno"))));
        grdItem->setTextMatrix(row, Description, text("Desc"));
        grdItem->setTextMatrix(row, FieldName, text("fieldName"));
        grdItem->setTextMatrix(row, FileName, text("FileName"));
        grdItem->setTextMatrix(row, From, text("FromFl"));
        // A NULL alignment reads as 0 and so shows as vbLeftJustify.
        grdItem->setTextMatrix(row, Alignment, alignmentText(f.value(QStringLiteral("Align")).toInt()));
        grdItem->setTextMatrix(row, Width, ValueText(f.value(QStringLiteral("Width"))));
        grdItem->setTextMatrix(row, StartCol, ValueText(f.value(QStringLiteral("StartX"))));
        grdItem->setTextMatrix(row, StartRow, ValueText(f.value(QStringLiteral("StartY"))));
        grdItem->setTextMatrix(row, FontName, text("FontName"));
        grdItem->setTextMatrix(row, FontSize, ValueText(f.value(QStringLiteral("FontSize"))));
        const char* flags[] = {"FontBold", "FontItalic", "Underline", "InWord"};
        // Only a stored 1 shows as checked; 0, NULL and other numbers show unchecked, and Save
        // writes back just 1 or 0.
        for (int i = 0; i < 4; ++i)
            grdItem->gridModel()->setCheckState(row, kCheckColumns[i], f.value(QLatin1String(flags[i])).toInt() == 1
                                                                            ? Qt::Checked
                                                                            : Qt::Unchecked);
        grdItem->setTextMatrix(row, Colour, text("Colour"));
        grdItem->setTextMatrix(row, Format, text("Format"));
        // 0 and NULL are shown as an empty cell, 3 as "3".
        const int lines = f.value(QStringLiteral("MultyLine")).toInt();
        grdItem->setTextMatrix(row, MultyLine, lines == 0 ? QString() : QString::number(lines));
    }
    Q_UNUSED(d)
}

bool frmPrintSetting::Save()
{
    // A cell still open in its editor has to be taken into the grid first, as the lines are
    // written from the grid's texts; if that fails, nothing is saved.
    if (!grdItem->finishEditing())
        return false;
    const QString name = txtPrintName->text().trimmed();
    const bool adding = Mode == Adding;
    // The lines are written anew from the grid: a grid whose lines were not
    // read would write the setting without them.
    if (!adding && !m_linesRead) {
        Ui::MsgBox(QStringLiteral("The lines of the print setting could not be read, so it is not saved.\n"
                                  "Show the setting again before changing it."),
                   Ui::Icon::Exclamation, Ui::Buttons::Ok, Caption);
        return false;
    }
    // When adding, this value is replaced by the number the database gives, before any line is
    // written with it.
    int id = lblID->text().toInt();
    bool vanished = false;
    // Layout and lines are written by one function on the connection it is given; each failed
    // statement returns false at once, so later ones don't run.
    const bool saved = saveInTransaction([&](Connection& cn) {
        const Dialect& d = cn.dialect();
        if (adding) {
            // The database numbers the layout.
            if (d.isPg()) {
                // PostgreSQL hands back the new ID from the INSERT itself, so it takes a query
                // with a row to read and not a plain exec.
                bool ok = false;
                QSqlQuery q = cn.query(QStringLiteral("INSERT INTO PSET (PrintName) VALUES (?) RETURNING ID"), {name},
                                       &ok);
                if (!ok || !q.next())
                    return false;
                id = q.value(0).toInt();
            } else {
                if (!cn.exec(QStringLiteral("INSERT INTO PSET (PrintName) VALUES (?)"), {name}))
                    return false;
                bool ok = false;
                // SQLite keeps the last row id per connection and changes it with each insert, so
                // it must be asked for here, before the lines go in.
                id = cn.scalar(QStringLiteral("SELECT last_insert_rowid()"), {}, &ok).toInt();
                if (!ok)
                    return false;
            }
        } else {
            // The UPDATE has to come last: rowsAffected below must count the layout's row. Were
            // the DELETE last, a layout that had no lines would give 0 and be taken for one that
            // vanished.
            if (!cn.exec(QStringLiteral("DELETE FROM PSETM WHERE MastId = ?"), {id}) ||
                !cn.exec(QStringLiteral("UPDATE PSET SET PrintName = ? WHERE ID = ?"), {name, id}))
                return false;
            // Another station deleted the layout meanwhile: nothing is written.
            vanished = cn.rowsAffected() == 0;
            if (vanished)
                return false;
        }
        // The same order as `values` below, which binds by position; a column added to one must be
        // added to the other at the same place.
        const QStringList cols = {"MastId",   "PrintName", "srno",     "Desc",       "fieldName", "FileName",
                                  "FromFl",   "Align",     "Width",    "StartX",     "StartY",    "FontName",
                                  "FontSize", "FontBold",  "FontItalic", "Underline", "Colour",   "InWord",
                                  "Format",   "MultyLine"};
        QStringList idents, marks;
        for (const QString& c : cols) {
            // Quoted through the dialect because Desc is a reserved word in SQL.
            idents << d.ident(c);
            marks << QStringLiteral("?");
        }
        const QString insert = QStringLiteral("INSERT INTO PSETM (%1) VALUES (%2)")
                                   .arg(idents.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        const auto checked = [&](int r, int c) { return grdItem->gridModel()->checkState(r, c) == Qt::Checked ? 1 : 0; };
        for (int r = grdItem->fixedRows(); r < grdItem->rows(); ++r) {
            const auto cell = [&](int c) { return grdItem->textMatrix(r, c); };
            // Each line repeats the layout's name beside its MastId. As all lines are written
            // anew, a renamed layout gets the new name in every one of them.
            const QVariantList values = {id, name, ValDec(cell(Sr)).toVariant(), cell(Description), cell(FieldName),
                                         cell(FileName), cell(From), alignmentCode(cell(Alignment)),
                                         ValDec(cell(Width)).toVariant(), ValDec(cell(StartCol)).toVariant(),
                                         ValDec(cell(StartRow)).toVariant(), cell(FontName),
                                         ValDec(cell(FontSize)).toVariant(), checked(r, Bold), checked(r, Italic),
                                         checked(r, Underline), cell(Colour), checked(r, InWord),
                                         cell(Format).trimmed(), ValDec(cell(MultyLine)).toVariant()};
            if (!cn.exec(insert, values))
                return false;
        }
        return true;
    });
    // Told only once the transaction has ended, so no database work waits on an open message box.
    if (vanished)
        Ui::MsgBox(QLatin1String(kVanished), Ui::Icon::Information, Ui::Buttons::Ok, QStringLiteral("Error"));
    if (!saved)
        return false;
    // After adding, the label takes the new ID, so the window now refers to the stored record.
    lblID->setText(QString::number(id));
    return true;
}
