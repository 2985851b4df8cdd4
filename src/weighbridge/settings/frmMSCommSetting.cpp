/*
 * Builds the settings dialog, fills its boxes from the stored row and writes them back on Save.
 * showStored first lets m_shown take the record as it is now and then reads the row into the
 * boxes. cmdSaveClick runs the write through m_shown, so that a row changed by another station in
 * the meantime is reported and loaded again instead of being overwritten. A failed save leaves the
 * window open with what was typed; a successful one closes it, which also deletes it.
 */
#include "frmMSCommSetting.h"

#include "core/LoginState.h"
#include "core/routines/Numbers.h"
#include "platform/Connection.h"
#include "platform/PushButton.h"
#include "platform/Ui.h"
#include "weighbridge/serial/MsCommRow.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

// An empty column gives an empty box, so it can be told from a stored 0, which shows as "0".
QString storedText(const std::optional<qint64>& v) { return v ? QString::number(*v) : QString(); }

// The result is a plain number, so a row read back from the boxes has a value in each number
// column: one that was empty when shown is not handed on as empty.
qint64 numberOf(const QLineEdit* box) { return CInt(ValDec(box->text())); }

} // namespace

frmMSCommSetting::frmMSCommSetting(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmMSCommSetting"));
    setWindowTitle(QStringLiteral("MSComm Property Setting"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    // Closing deletes the window, so it has to be created with new, and nothing may use it once
    // control has returned to the event loop after close().
    setAttribute(Qt::WA_DeleteOnClose);

    // The grid has no parent until the outer layout takes it below; that is why addBox and the
    // check box give their widgets this window as parent themselves.
    auto* grid = new QGridLayout;
    // The limit of 70 holds for setText too: a longer stored text is cut when it is shown, and a
    // save would write the cut text.
    m_txtCname = addBox(grid, "txtCname", QStringLiteral("Company Name :"), QString(), 70);
    m_txtAdd1 = addBox(grid, "txtAdd1", QStringLiteral("Address-1 :"), QString(), 70);
    m_txtAdd2 = addBox(grid, "txtAdd2", QStringLiteral("Address-2 :"), QString(), 70);
    m_txtCommPortNo = addBox(grid, "txtCommPortNo", QStringLiteral("MSComm1.CommPort No :"), QStringLiteral("1"));
    m_txtSetting = addBox(grid, "txtSetting", QStringLiteral("MSComm1.Settings :"), QStringLiteral("9600,n,8,1"));
    m_txtInBufferSize = addBox(grid, "txtInBufferSize", QStringLiteral("MSComm1.InBufferSize :"), QStringLiteral("1024"));
    m_txtOutBufferSize =
        addBox(grid, "txtOutBufferSize", QStringLiteral("MSComm1.OutBufferSize :"), QStringLiteral("512"));
    m_txtRThreshold = addBox(grid, "txtRThreshold", QStringLiteral("MSComm1.RThreshold :"), QStringLiteral("0"));
    m_txtInputLen = addBox(grid, "txtInputLen", QStringLiteral("MSComm1.InputLen :"), QStringLiteral("0"));
    m_txtParityReplace =
        addBox(grid, "txtParityReplace", QStringLiteral("MSComm1.ParityReplace :"), QStringLiteral("?"));
    // From here the boxes take digits alone. The port boxes above accept free text, and numberOf
    // makes a number of it at the save.
    m_txtIntval = addBox(grid, "txtIntval", QStringLiteral("Timer Interval :"), QStringLiteral("10"), 0, true);
    m_txtDispLen = addBox(grid, "txtDispLen", QStringLiteral("Display Length :"), QStringLiteral("5"), 0, true);
    m_txtLblMid = addBox(grid, "txtLblMid", QStringLiteral("Label Mid Length :"), QStringLiteral("5"), 0, true);
    m_txtLessVal = addBox(grid, "txtLessVal", QStringLiteral("Less Mid Length :"), QStringLiteral("5"), 0, true);
    m_txtCopy = addBox(grid, "txtCopy", QStringLiteral("Slip Nos. Of Copy :"), QString(), 0, true);

    m_chkReverce = new QCheckBox(QStringLiteral("Is Hyper Reading Reverce"), this);
    m_chkReverce->setObjectName(QStringLiteral("chkReverce"));
    grid->addWidget(m_chkReverce, grid->rowCount(), 2);
    m_txtIPAdd = addBox(grid, "txtIPAdd", QStringLiteral("Remark in Slip :"), QString(), 30);

    auto* save = new PushButton(QStringLiteral("&Save"), this);
    auto* cancel = new PushButton(QStringLiteral("Cancel"), this);
    // Buttons in a dialog are auto-default otherwise, and Enter in one of the boxes would then
    // press Save.
    save->setAutoDefault(false);
    cancel->setAutoDefault(false);
    m_cmdSave = save;
    m_cmdCancel = cancel;
    m_cmdSave->setObjectName(QStringLiteral("cmdSave"));
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdSave);
    buttons->addWidget(m_cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // The window keeps the size its layout asks for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_cmdSave, &QAbstractButton::clicked, this, &frmMSCommSetting::cmdSaveClick);
    connect(m_cmdCancel, &QAbstractButton::clicked, this, &QWidget::close);

    showStored();
}

void frmMSCommSetting::showStored()
{
    // The stored row, or the window's defaults when the table has none; kept
    // as shown for the save to tell another station's save.
    if (!m_shown.take(CnMain()))
        m_shown.clear();
    // Read after m_shown has taken its state: a save by another station between the two steps then
    // counts as a change at our save. In the opposite order it would pass as already shown and be
    // overwritten.
    const std::optional<MsCommRow> row = readMsCommRow(CnMain());
    showRow(row ? *row : windowDefaults(ls()));
}

QLineEdit* frmMSCommSetting::addBox(QGridLayout* grid, const char* name, const QString& caption,
                                    const QString& reference, int maxLength, bool numeric)
{
    // Taken once, before any widget is added, because adding the label makes the grid grow; label,
    // reference and box would otherwise land on different rows.
    const int row = grid->rowCount();
    auto* label = new QLabel(caption, this);
    auto* box = new QLineEdit(this);
    box->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    // The pattern also matches an empty text, so the box may be left empty. A validator checks
    // typing, not setText, so showRow can still put a negative stored number there.
    if (numeric) // entry type 1: digits only
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
    label->setBuddy(box);
    grid->addWidget(label, row, 0);
    if (!reference.isEmpty()) {
        auto* ref = new QLabel(reference, this);
        // The first three letters of the name are dropped: txtSetting gets the reference label
        // lblRefSetting.
        ref->setObjectName(QStringLiteral("lblRef") + QLatin1String(name).mid(3));
        grid->addWidget(ref, row, 1);
    }
    grid->addWidget(box, row, 2);
    return box;
}

// The counterpart of rowFromBoxes: a column added to one needs its line in the other, or a save
// loses what was stored in it.
void frmMSCommSetting::showRow(const MsCommRow& r)
{
    // Port values as stored (an empty column as an empty box), reader values
    // as numbers (an empty column as 0).
    const auto port = storedText;
    auto reader = [](const std::optional<qint64>& v) { return QString::number(v.value_or(0)); };
    m_txtCname->setText(r.CName);
    m_txtAdd1->setText(r.Add1);
    m_txtAdd2->setText(r.Add2);
    m_txtCommPortNo->setText(port(r.CommPortNo));
    m_txtSetting->setText(r.setting);
    m_txtInBufferSize->setText(port(r.InBufferSize));
    m_txtOutBufferSize->setText(port(r.OutBufferSize));
    m_txtRThreshold->setText(port(r.RThreshold));
    m_txtInputLen->setText(port(r.InputLen));
    m_txtParityReplace->setText(r.ParityReplace);
    m_txtIntval->setText(reader(r.InterValTime));
    m_txtDispLen->setText(reader(r.ResultLen));
    m_txtLblMid->setText(reader(r.LblMidStart));
    m_txtLessVal->setText(reader(r.LessVal));
    m_txtCopy->setText(reader(r.pCOPY));
    m_chkReverce->setChecked(r.HypReverce);
    // The box named txtIPAdd holds the column Add3, here and in rowFromBoxes; its caption is the
    // slip's remark.
    m_txtIPAdd->setText(r.Add3);
}

// Starts from a fresh row, not from the stored one, so a column not set below goes to the save
// with the default of MsCommRow. Texts are taken as typed, without trimming.
MsCommRow frmMSCommSetting::rowFromBoxes() const
{
    MsCommRow r;
    r.CName = m_txtCname->text();
    r.Add1 = m_txtAdd1->text();
    r.Add2 = m_txtAdd2->text();
    r.setting = m_txtSetting->text();
    r.ParityReplace = m_txtParityReplace->text();
    r.Add3 = m_txtIPAdd->text();
    r.CommPortNo = numberOf(m_txtCommPortNo);
    r.InBufferSize = numberOf(m_txtInBufferSize);
    r.OutBufferSize = numberOf(m_txtOutBufferSize);
    r.RThreshold = numberOf(m_txtRThreshold);
    r.InputLen = numberOf(m_txtInputLen);
    r.InterValTime = numberOf(m_txtIntval);
    r.ResultLen = numberOf(m_txtDispLen);
    r.LblMidStart = numberOf(m_txtLblMid);
    r.LessVal = numberOf(m_txtLessVal);
    r.pCOPY = numberOf(m_txtCopy);
    r.HypReverce = m_chkReverce->isChecked();
    return r;
}

void frmMSCommSetting::cmdSaveClick()
{
    // Filled by saveMsCommRow. It stays empty when the save fails outside that call, and the
    // connection's own message is then used.
    QString error;
    const ShownRecord::Outcome out =
        m_shown.save(CnMain(), [&](Connection& c) { return saveMsCommRow(c, rowFromBoxes(), &error); });
    if (out == ShownRecord::Outcome::ChangedMeanwhile) {
        ShownRecord::tellChanged();
        // What was typed is replaced by the row as stored now, and m_shown takes that state, so
        // the next Save is compared with what the user sees after this message.
        showStored();
        return;
    }
    // This return leaves the boxes untouched, so the user can correct the entry or simply press
    // Save again.
    if (out != ShownRecord::Outcome::Saved) {
        if (error.isEmpty())
            error = CnMain().errorText();
        // Delete and insert run in one transaction: the earlier row is kept.
        Ui::MsgBox(QStringLiteral("Setting not saved; the earlier setting is kept.\r\n") + error, Ui::Icon::Critical,
                   Ui::Buttons::Ok, QStringLiteral("Stop !!!"));
        return;
    }
    Ui::MsgBox(QStringLiteral("Setting Save"));
    close();
}
