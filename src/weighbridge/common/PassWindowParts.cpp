/*
 * Builds the shared controls of the pass windows and runs the steps around them: live weight
 * readings, the vehicle lookup, the save and the close. FormGrid keeps a cursor of row and field
 * that the layout calls move on, so their order decides where things land. The labels made by
 * addWeightLabels are handed to showReadings, which ties them to the poller's signals. The lookup
 * returns its choice through the shared login state, and saveShownRow touches the window's boxes
 * only once the save has succeeded.
 */
#include "PassWindowParts.h"

#include "core/LoginState.h"
#include "core/entry/ColumnLimits.h"
#include "core/entry/EntryWindow.h"
#include "core/routines/Numbers.h"
#include "masters/base/MasterFields.h"
#include "masters/lists/frmNHelpOffline.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/xpbutton/XPButton.h"
#include "weighbridge/serial/WeightPoller.h"
#include "weighbridge/serial/WeightReader.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace passes {

// Constructing the layout with the form installs it there, so the form must not have a layout
// already.
FormGrid::FormGrid(QWidget* form) : m_form(form), m_grid(new QGridLayout(form)) {}

void FormGrid::add(const QString& caption, QWidget* box, QWidget* beside)
{
    QLabel* l = label(caption);
    l->setBuddy(box);
    // Each field takes three grid columns: caption, box and extra. The first field uses columns 0
    // to 2, the second 3 to 5, and after the second the cursor drops to the next row.
    m_grid->addWidget(l, m_row, m_col * 3);
    m_grid->addWidget(box, m_row, m_col * 3 + 1);
    if (beside)
        m_grid->addWidget(beside, m_row, m_col * 3 + 2);
    if (++m_col == 2) {
        m_col = 0;
        ++m_row;
    }
}

void FormGrid::newRow()
{
    // Only add() moves m_col, so a row filled through addAt() alone still counts as empty here and
    // has to be ended with closeRow().
    if (m_col != 0) {
        m_col = 0;
        ++m_row;
    }
}

void FormGrid::addWide(QWidget* w)
{
    newRow();
    // Six columns are the two fields of three columns each.
    addAt(w, 0, 6);
    closeRow();
}

void FormGrid::addAt(QWidget* w, int column, int columnSpan, Qt::Alignment align)
{
    // The cursor stays where it is, so several widgets can share the row; the caller picks columns
    // that do not overlap.
    m_grid->addWidget(w, m_row, column, 1, columnSpan, align);
}

void FormGrid::closeRow()
{
    m_col = 0;
    ++m_row;
}

QWidget* FormGrid::side(std::initializer_list<QWidget*> widgets) const
{
    // The layout makes the cell the parent of the widgets added to it, so they are shown, hidden
    // and deleted with it.
    auto* cell = new QWidget(m_form);
    auto* h = new QHBoxLayout(cell);
    h->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets)
        if (w)
            h->addWidget(w);
    return cell;
}

QLabel* FormGrid::label(const QString& text) const { return new QLabel(text, m_form); }

WeightLabels addWeightLabels(FormGrid& g)
{
    // A half-filled row is ended first, since addAt() ignores m_col and the labels would land on
    // top of the field already there.
    g.newRow();
    QWidget* f = g.form();
    WeightLabels w;
    w.weight = new QLabel(WeightReader::initialWeightText(), f);
    w.weight->setObjectName(QStringLiteral("LBL2"));
    QFont big = w.weight->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    w.weight->setFont(big);
    w.raw = new QLabel(f);
    w.raw->setObjectName(QStringLiteral("LBL1"));
    g.addAt(w.weight, 0, 2, Qt::AlignRight);
    g.addAt(g.label(QStringLiteral("Kgs.")), 2);
    w.status = new QLabel(indicatorGoneText(), f);
    w.status->setObjectName(QStringLiteral("lblIndicator"));
    w.status->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    // Its room is kept while it is hidden: the window does not grow when the
    // indicator goes away.
    QSizePolicy keep = w.status->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    w.status->setSizePolicy(keep);
    // Hidden from the start; the notice appears when the poller reports the connection as lost.
    w.status->hide();
    w.age = new QLabel(f);
    w.age->setObjectName(QStringLiteral("lblReadingAge"));
    g.addAt(w.raw, 3, 2);
    g.addAt(w.status, 5);
    g.closeRow();
    // The age sits on a second row, in the same columns as the raw text above it.
    g.addAt(w.age, 3, 2);
    g.closeRow();
    return w;
}

QComboBox* truckBox(QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QStringLiteral("cmbTruckNo"));
    // This has to come first: without it the combo box has no line edit, so setCompleter would do
    // nothing and lineEdit() below would be null.
    c->setEditable(true);
    c->setCompleter(nullptr);
    c->setInsertPolicy(QComboBox::NoInsert);
    masters::keepsNoInvisibleMarks(c->lineEdit());
    return c;
}

void limitToPassColumns(QWidget* window)
{
    // Pairs of object name and column. The names must match those set on the controls, such as
    // cmbTruckNo from truckBox. The combo box and the text box for the transporter share the
    // column transname.
    entry::limitToColumns(window, QStringLiteral("RoyaltyPass"),
                          {{"txtInvNo", "srno"},
                           {"cmbTruckNo", "VehicalNo"},
                           {"cmbVhlType", "VhlType"},
                           {"cmbChlnType", "challantype"},
                           {"txtPassNo", "PassNo"},
                           {"cmbSSPRange", "SSPRANGE"},
                           {"txtSSPNo", "SSPNo"},
                           {"cmbPcode", "PartyName"},
                           {"cmbDelDist", "DelDist"},
                           {"cmbPlace", "Place"},
                           {"cmbTaluka", "DelTaluka"},
                           {"cmbIcode", "ItemName"},
                           {"cmbDelVillage", "DelVillage"},
                           {"cmbDriverName", "DriverName"},
                           {"txtLicNo", "licNo"},
                           {"cmbDelAddress", "DelAddress"},
                           {"cmbTransName", "transname"},
                           {"txtTransName", "transname"}});
}

QString pickTruck(QWidget* parent, const QString& vehicleTable, const QString& typed)
{
    // The dialog can be destroyed while it is open, for instance along with its parent; the
    // pointer then turns null and the cleanup below is skipped.
    QPointer<frmNHelpOffline> help = new frmNHelpOffline(parent);
    help->frmhead = QStringLiteral("Vehicle No Help");
    // The table name is the caller's constant, never typed text.
    help->Qry = SqlCond(QStringLiteral("Select Name,TareWeight From ") + vehicleTable);
    help->Cn = &CnLocal();
    help->FilterHelp = SqlCond();
    help->KeyString = typed;
    help->MidSearch = true;
    // Cleared before the dialog opens, so that closing it without a choice returns "" and not the
    // truck of an earlier lookup.
    ls().HelpSelectedValue.clear();
    Ui::showModal(help);
    if (help) {
        help->MidSearch = false;
        help->FilterHelp = SqlCond();
        delete help.data();
    }
    // The choice lives in the login state, not in the dialog, so it can still be read after the
    // delete.
    return ls().HelpSelectedValue;
}

void showReadings(WeightPoller* poller, const WeightLabels& labels)
{
    QLabel* raw = labels.raw;
    QLabel* weight = labels.weight;
    // The weight label is the context object, so the connection ends when that label is destroyed.
    // The raw label is captured as a plain pointer and must live as long.
    QObject::connect(poller, &WeightPoller::textsChanged, weight, [raw, weight](const QString& r, const QString& w) {
        raw->setText(r);
        weight->setText(w);
    });
    QObject::connect(poller, &WeightPoller::connectedChanged, labels.status,
                     [status = labels.status](bool connected) { status->setVisible(!connected); });
    QObject::connect(poller, &WeightPoller::ageChanged, labels.age,
                     [age = labels.age, weight](const QString& text, bool current) {
                         age->setText(text);
                         // An empty style sheet brings back the normal colour once a reading is
                         // current again.
                         age->setStyleSheet(current ? QString() : QStringLiteral("color: #c00000;"));
                         weight->setStyleSheet(current ? QString() : QStringLiteral("color: #909090;"));
                     });
}

QString indicatorGoneText() { return QStringLiteral("Indicator Not Connected"); }

std::optional<qint64> takeIndicatorWeight(const WeightPoller* poller)
{
    QString why;
    const std::optional<qint64> kg = poller->takeWeight(&why);
    if (!kg)
        Ui::MsgBox(why, Ui::Icon::Exclamation, Ui::Buttons::Ok, QStringLiteral("Weighbridge"));
    return kg;
}

XPButton* xpButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new XPButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setCaption(caption);
    return b;
}

bool saveShownRow(EntryWindow& w, QLineEdit* serialBox, const std::function<PassSaveOutcome(Connection&)>& insert,
                  const std::function<PassSaveOutcome(Connection&, int id)>& update)
{
    // Mode and key are read before the transaction; the same adding flag later decides whether the
    // stored row is kept.
    const bool adding = w.Mode == EntryWindow::Adding;
    const int shownId = int(ValInt(w.lblID->text()));
    PassSaveOutcome out;
    const bool saved = w.saveInTransaction([&](Connection& cn) {
        // The outcome is kept outside the callback, because saveInTransaction only returns a bool
        // and the reason for a failure is needed below.
        out = adding ? insert(cn) : update(cn, shownId);
        if (out.missing || !out.refusal.isEmpty())
            cn.clearError(); // no database fault: the message below says it
        return out.ok;
    });
    // Refusal and missing row are looked at before saved, as each has its own message. Any other
    // failure returns false without a message from here.
    if (!out.refusal.isEmpty()) {
        Ui::MsgBox(out.refusal);
        return false;
    }
    if (out.missing) {
        Ui::MsgBox(QStringLiteral("Some one has Delete this Record or this Record is in Use or may be Some Problem"),
                   Ui::Icon::Information, Ui::Buttons::Ok, QStringLiteral("Error"));
        return false;
    }
    if (!saved)
        return false;
    // Reached only after a successful save, so a failed one leaves the key and serial shown
    // before. An update passes back the serial it was given.
    w.lblID->setText(QString::number(out.id));
    serialBox->setText(out.srno);
    if (adding)
        w.keepWritten(out.stored);
    return true;
}

bool keyKeepsTruckLookupShut(int key)
{
    // Qt gives the same key code for a small and a capital letter, so both e and E are held back.
    // Digits and the other letters fall to the default.
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_E:
    case Qt::Key_Escape:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

bool closeDrillDown(EntryWindow& w)
{
    if (w.CallFrom != 2)
        return false;
    // Both marks are reset before the close, and w is not used after it, since closing may delete
    // the window.
    w.CallFrom = 0;
    ls().ViewSelectedId.clear();
    w.closeWindow();
    return true;
}

} // namespace passes
