#pragma once
// The pre-printed stationery designer: named layouts (PSET) with their fields
// (PSETM), each field a column of RPCHLN with its place, size and font, kept
// on the record-entry machinery in the main database. Nothing prints from
// them yet; the window only keeps them.
#include "core/entry/EntryWindow.h"

class Grid;
class QLineEdit;

class frmPrintSetting : public EntryWindow {
    Q_OBJECT
public:
    enum Column {
        Sr, Description, FieldName, FileName, From, Alignment, Width, StartCol, StartRow, FontName, FontSize,
        Bold, Italic, Underline, Colour, InWord, Format, MultyLine, ColumnCount
    };

    explicit frmPrintSetting(QWidget* parent = nullptr);

    QLineEdit* txtPrintName = nullptr;
    Grid* grdItem = nullptr;

    void Display(Recordset& rs) override;

protected:
    void fillCombos() override;
    QWidget* firstField() const override;
    void afterAdd() override;
    bool Save() override;

private:
    bool editing() const { return Mode == Adding || Mode == Editing; }
    // A row at the end, its "Sr." its row number; the copy of the row above
    // takes its file, source, alignment, sizes, font and colour.
    int addRow(bool copyAbove);
    void keyDown(int key, bool& handled);
    void dropRowsWithoutDescription();

    // The shown setting's lines were read (its grid holds them all).
    bool m_linesRead = true;
};
