#pragma once
// "MSComm Property Setting": edits the one row of MsCommSeting in the main
// database. Reached only through frmMsCommPW.
#include "core/entry/ShownRecord.h"

#include <QDialog>

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QAbstractButton;
struct MsCommRow;

class frmMSCommSetting : public QDialog {
    Q_OBJECT
public:
    explicit frmMSCommSetting(QWidget* owner = nullptr);

    // The row the boxes hold now.
    MsCommRow rowFromBoxes() const;

private:
    QLineEdit* addBox(QGridLayout* grid, const char* name, const QString& caption, const QString& reference,
                      int maxLength = 0, bool numeric = false);
    void showRow(const MsCommRow& row);
    // The row as stored now (the window's defaults when there is none).
    void showStored();
    void cmdSaveClick();

    QLineEdit *m_txtCname, *m_txtAdd1, *m_txtAdd2;
    QLineEdit *m_txtCommPortNo, *m_txtSetting, *m_txtInBufferSize, *m_txtOutBufferSize;
    QLineEdit *m_txtRThreshold, *m_txtInputLen, *m_txtParityReplace;
    QLineEdit *m_txtIntval, *m_txtDispLen, *m_txtLblMid, *m_txtLessVal, *m_txtCopy;
    QCheckBox* m_chkReverce;
    QLineEdit* m_txtIPAdd;
    QAbstractButton *m_cmdSave, *m_cmdCancel;
    ShownRecord m_shown{{{}, {}, {{QStringLiteral("MsCommSeting"), {}, {}, {}}}}}; // the row as shown
};
