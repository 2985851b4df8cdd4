#pragma once
// A master of one name box kept for the weighbridge: the place master, and
// with a tare box the two vehicle masters. Browsed with MoveRecordN; opened
// by another window with any CallFrom it starts adding; a save is written
// into the local masters after the commit. It needs the server: in the
// offline mode (the year connection not open) it saves nothing and says so.
#include "masters/base/MasterWindow.h"

class QLineEdit;

class NameMasterWindow : public MasterWindow {
    Q_OBJECT

public:
    // name: the window's registry name; label: the name box's label;
    // blankCaption: the caption of its blank-field message.
    NameMasterWindow(const char* name, const QString& table, const QString& caption, const QString& label,
                     const QString& blankCaption, QWidget* parent);

    QLineEdit* txtName;

protected:
    QWidget* firstField() const override;
    void loadRecords() override;
    bool validate() override;

private:
    QString m_blankCaption;
};
