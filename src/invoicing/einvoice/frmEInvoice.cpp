/*
 * Runs the e-invoice window: it lists a period's bills in a grid, lets the user tick them and
 * correct party columns, and starts the JSON, upload, import and spreadsheet steps. The list comes
 * in through m_feed on a connection of its own; the JSON, import and spreadsheet steps run through
 * m_work and finish in a callback. What acts on the whole list asks listWhole first, which lets it
 * go on or keeps it until listEnded calls it again. m_listedParty holds the party columns as
 * stored, and edits are checked against it.
 */
#include "frmEInvoice.h"

#include "platform/xlsx/SheetCanvas.h"

#include "EInvoiceAccount.h"
#include "EInvoiceBills.h"
#include "EInvoiceResults.h"
#include "EInvoiceRun.h"
#include "EInvoiceSheet.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/contracts/GridOutput.h"
#include "core/contracts/WindowRights.h"
#include "core/entry/BoxFeed.h"
#include "core/routines/Dates.h"
#include "core/routines/GridCells.h"
#include "core/routines/Numbers.h"
#include "core/routines/Validation.h"
#include "core/work/LongWork.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/PushButton.h"
#include "platform/Ui.h"
#include "platform/WindowHandlers.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridFeed.h"
#include "platform/grid/GridTicks.h"
#include "platform/grid/RowScratch.h"
#include "report_output/export/GridExport.h"
#include "report_output/gridformat/GridLayout.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QRadioButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace einvoice {

namespace {

// Serves as the window's object name, as the report name in output requests and as the name
// gridFormat applies the column layout under; the last two must agree.
const QString kReport = QStringLiteral("frmEInvoice");

// The two lines of a column's heading, its width in twips and whether it is right-aligned. An
// empty second line gives a heading of one line.
struct Column {
    const char* first;
    const char* second;
    int width;
    bool right;
};
// The position here is the column number the rest of the file uses as a plain figure: 0 the tick,
// 1 the invoice number, 2 the date, 4 to 8 the editable party columns, 11 to 16 the amounts.
// Inserting or moving an entry means changing FillBillList, beforeEdit, showParty, saveParty and
// kRequired with it.
const Column kColumns[] = {
    {"Select For", "JSON File", 1125, false}, {"Invoice", "No", 1275, false}, {"Date", "", 1080, false},
    {"Party Name", "", 1395, false},          {"GST", "No", 1875, false},     {"Phone No", "Lenth(10)", 1545, false},
    {"PinCode", "Lenth(6)", 1080, false},     {"State", "Name", 1080, false}, {"City", "", 1080, false},
    {"Address-1", "", 1080, false},           {"Address-2", "", 1080, false}, {"GST-ON", "Value", 1080, true},
    {"IGST", "Amount", 1080, true},           {"SGST", "Amount", 1080, true}, {"CGST", "Amount", 1080, true},
    {"TCS", "+ Round", 1080, true},           {"Bill", "Amount", 1080, true},
};
// Must equal the number of entries in kColumns: buildGrid reads that many, and a larger figure
// would read past the table.
constexpr int kCols = 17;

// The cells tested when a bill is ticked, and their two lines.
struct Required {
    int col;
    const char* first;
    const char* second;
};
// Columns 4 to 9 must be filled; the party name (3) and Address-2 (10) may be blank.
const Required kRequired[] = {
    {4, "GST No Not Abaliable...", "Update GST No In Party Master"},
    {5, "Phone Bo Not Abaliable...", "Update Phone No In Party Master"},
    {6, "Pin Code Not Abaliable...", "Update Pin Code In Party Master"},
    {7, "State Name Not Abaliable...", "Update State Name In Party Master"},
    {8, "City Name Not Abaliable...", "Update City In Party Master"},
    {9, "Address-1 Not Abaliable...", "Update Address-1 Party Master"},
};

QPushButton* button(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new PushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // A push button in a QDialog is auto-default unless told otherwise, and Enter in a text box
    // would then press one of them.
    b->setAutoDefault(false);
    return b;
}

QLineEdit* box(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

} // namespace

// Builds the widgets, wires them and fills the boxes, in an order that matters: the grid has its
// headings before the feed copies them, the progress widgets and cmdExit exist before m_work is
// given them, and the folder is set last. No bill is listed here; that waits for Detail.
frmEInvoice::frmEInvoice(QWidget* parent) : QDialog(parent)
{
    setObjectName(kReport);
    setWindowTitle(QStringLiteral("E-Invvoice Module"));
    auto* outer = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    txtFDate = box("txtFDate", this);
    txtTDate = box("txtTDate", this);
    top->addWidget(new QLabel(QStringLiteral("From Date"), this));
    top->addWidget(txtFDate);
    top->addWidget(new QLabel(QStringLiteral("To Date"), this));
    top->addWidget(txtTDate);
    optSales = new QRadioButton(QStringLiteral("Sales Bill"), this);
    optSales->setObjectName(QStringLiteral("optSales"));
    optCrnt = new QRadioButton(QStringLiteral("Credit Note"), this);
    optCrnt->setObjectName(QStringLiteral("optCrnt"));
    optCrnt->setVisible(false);
    optSales->setChecked(true);
    top->addWidget(optSales);
    top->addWidget(optCrnt);
    // Radio buttons exclude one another within one parent, so the status choice needs a box of its
    // own: placed on the window itself, picking a status would clear Sales Bill.
    auto* status = new QGroupBox(this);
    auto* sl = new QHBoxLayout(status);
    optPending = new QRadioButton(QStringLiteral("Pending"), status);
    optPending->setObjectName(QStringLiteral("optPending"));
    optUploaded = new QRadioButton(QStringLiteral("Uploded"), status);
    optUploaded->setObjectName(QStringLiteral("optUploaded"));
    optAll = new QRadioButton(QStringLiteral("All"), status);
    optAll->setObjectName(QStringLiteral("optAll"));
    optPending->setChecked(true);
    for (QRadioButton* o : {optPending, optUploaded, optAll})
        sl->addWidget(o);
    top->addWidget(status);
    top->addStretch(1);
    outer->addLayout(top);

    lblHead = new QLabel(QStringLiteral("Sale Bill List"), this);
    lblHead->setObjectName(QStringLiteral("lblHead"));
    outer->addWidget(lblHead);
    grdReport = new Grid(this);
    grdReport->setObjectName(QStringLiteral("grdReport"));
    buildGrid();
    outer->addWidget(grdReport, 1);

    auto* files = new QGridLayout;
    txtFolderName = box("txtFolderName", this);
    cmdPath = button(QStringLiteral("..."), "cmdPath", this);
    txtFileName = box("txtFileName", this);
    files->addWidget(new QLabel(QStringLiteral("File Path"), this), 0, 0);
    files->addWidget(txtFolderName, 0, 1);
    files->addWidget(cmdPath, 0, 2);
    files->addWidget(new QLabel(QStringLiteral("File Name"), this), 1, 0);
    files->addWidget(txtFileName, 1, 1);
    txtUserName = box("txtUserName", this);
    txtPassword = box("txtPassword", this);
    txtPassword1 = box("txtPassword1", this);
    for (QLineEdit* p : {txtPassword, txtPassword1})
        p->setEchoMode(QLineEdit::Password);
    cmdSave = button(QStringLiteral("&Save"), "cmdSave", this);
    files->addWidget(new QLabel(QStringLiteral("User Name"), this), 0, 3);
    files->addWidget(txtUserName, 0, 4);
    files->addWidget(new QLabel(QStringLiteral("Password"), this), 1, 3);
    files->addWidget(txtPassword, 1, 4);
    files->addWidget(txtPassword1, 1, 5);
    files->addWidget(cmdSave, 0, 5);
    outer->addLayout(files);

    fraImport = new QGroupBox(this);
    fraImport->setObjectName(QStringLiteral("fraImport"));
    auto* il = new QHBoxLayout(fraImport);
    txtExelFile = box("txtExelFile", fraImport);
    cmdBrowse = button(QStringLiteral("..."), "cmdBrowse", fraImport);
    cmdImp = button(QStringLiteral("&Import"), "cmdImp", fraImport);
    cmdCanc = button(QStringLiteral("Cancel"), "cmdCanc", fraImport);
    il->addWidget(new QLabel(QStringLiteral("Excel File"), fraImport));
    il->addWidget(txtExelFile, 1);
    for (QPushButton* b : {cmdBrowse, cmdImp, cmdCanc})
        il->addWidget(b);
    fraImport->setVisible(false);
    outer->addWidget(fraImport);

    // While a step or an export runs: how far, and Exit is Cancel.
    std::tie(lblProgress, pb) = work::makeProgressWidgets(this, false);
    auto* progress = new QHBoxLayout;
    progress->addWidget(lblProgress);
    progress->addWidget(pb, 1);
    outer->addLayout(progress);

    auto* buttons = new QHBoxLayout;
    cmdMakeJson = button(QStringLiteral("Step-1 &Make Json"), "cmdMakeJson", this);
    cmdUpload = button(QStringLiteral("Step-2 &UpLoad"), "cmdUpload", this);
    cmdGetIRN = button(QStringLiteral("Step-3 &Get IRN"), "cmdGetIRN", this);
    cmdDetail = button(QStringLiteral("&Detail"), "cmdDetail", this);
    cmdPrint = button(QStringLiteral("&Print"), "cmdPrint", this);
    cmdExport = button(QStringLiteral("&Export"), "cmdExport", this);
    cmdExit = button(QStringLiteral("E&xit"), "cmdExit", this);
    cmdGridFormat = button(QStringLiteral("Grid Format"), "cmdGridFormat", this);
    cmdExportItem = button(QStringLiteral("&Export (Item wise)"), "cmdExportItem", this);
    for (QPushButton* b :
         {cmdMakeJson, cmdUpload, cmdGetIRN, cmdDetail, cmdPrint, cmdExport, cmdExit, cmdGridFormat, cmdExportItem})
        buttons->addWidget(b);
    cmdExportItem->setVisible(false);
    outer->addLayout(buttons);

    connect(cmdDetail, &QPushButton::clicked, this, &frmEInvoice::FillBillList);
    connect(optSales, &QRadioButton::clicked, this, &frmEInvoice::FillBillList);
    connect(optCrnt, &QRadioButton::clicked, this, &frmEInvoice::FillBillList);
    connect(cmdMakeJson, &QPushButton::clicked, this, &frmEInvoice::MakeSaleJson);
    connect(cmdUpload, &QPushButton::clicked, this, &frmEInvoice::UploadJson);
    connect(cmdGetIRN, &QPushButton::clicked, this, &frmEInvoice::openImport);
    connect(cmdSave, &QPushButton::clicked, this, &frmEInvoice::saveAccount);
    connect(cmdExport, &QPushButton::clicked, this, &frmEInvoice::ExportBillWise);
    connect(cmdExportItem, &QPushButton::clicked, this, &frmEInvoice::ExportItemWise);
    connect(cmdPath, &QPushButton::clicked, this, &frmEInvoice::choosePath);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmEInvoice::browseWorkbook);
    connect(cmdImp, &QPushButton::clicked, this, &frmEInvoice::importWorkbook);
    // Undoes openImport: the fields it disabled come back and the import box is hidden.
    connect(cmdCanc, &QPushButton::clicked, this, [this] {
        FieldEnable(true);
        fraImport->setVisible(false);
    });
    connect(cmdPrint, &QPushButton::clicked, this, &frmEInvoice::printList);
    connect(cmdGridFormat, &QPushButton::clicked, this, &frmEInvoice::gridFormat);
    connect(cmdExit, &QPushButton::clicked, this, &frmEInvoice::close);
    m_work = new work::LongWork(this);
    m_work->showOn(lblProgress, pb, cmdExit);
    m_feed = new GridFeed(grdReport->gridModel(), this);
    // The feed's batch size comes from the settings, 5000 rows when none is set.
    m_feed->setBatchRows(AppEnv::registry()->value(QStringLiteral("Lists/BatchRows"), 5000).toInt());
    GridFeed::RowShape shape;
    // Read from the grid's heading row, so buildGrid must have run before.
    for (int c = 0; c < kCols; ++c)
        shape.headings << grdReport->textMatrix(0, c);
    shape.ticks = true;
    m_feed->setRowShape(shape);
    tickComingRows(grdReport, m_feed);
    connect(m_feed, &GridFeed::ended, this, &frmEInvoice::listEnded);
    handlers::connect(this, txtFDate, &QLineEdit::editingFinished, [this] { fromDateLeft(); });
    connect(grdReport, &Grid::beforeEdit, this, &frmEInvoice::beforeEdit);
    // A new tick is checked at once, and a corrected party cell is saved as soon as its edit ends;
    // there is no separate save for the list.
    connect(grdReport, &Grid::afterEdit, this, [this](int row, int col) {
        if (col == 0)
            tickChecked(row);
        else if (col >= 4 && col <= 8) {
            saveParty(row);
            // Enter that ends the edit stays in the list.
            m_edited = true;
            // The zero timer fires once control is back in the event loop. A returnPressed sent by
            // the same key before that still finds m_edited set and openParty returns; the next
            // Enter opens the party as usual.
            QTimer::singleShot(0, this, [this] { m_edited = false; });
        }
    });
    connect(grdReport, &Grid::returnPressed, this, &frmEInvoice::openParty);
    connect(grdReport, &Grid::cellDoubleClicked, this, [this](int, int) { openParty(); });
    connect(grdReport, &Grid::keyDown, this, [this](int key, Qt::KeyboardModifiers m, bool& handled) {
        // Marked as handled before printing, so the grid knows the key is taken.
        if (key == Qt::Key_P && (m & Qt::ControlModifier)) {
            handled = true;
            gridPrint();
        }
    });

    const QString today = FormatDate(QDate::currentDate());
    txtFDate->setText(today);
    txtTDate->setText(today);
    // One folder per company and year: company A and year B give BillJson/A-B under the home
    // folder. It is created here, because exportSheet refuses a folder that does not exist.
    const QString folder = QDir(AppEnv::home()).filePath(
        QStringLiteral("BillJson/%1-%2").arg(ls().CompanyCode).arg(ls().YearCode));
    QDir().mkpath(folder);
    txtFolderName->setText(QDir::toNativeSeparators(folder));
    loadAccount();
}

// Sets up the grid with its heading row alone, each column from its kColumns entry. The editable
// range 4 to 8 must match the one tested in beforeEdit and in the afterEdit handler, otherwise a
// cell could be changed without being saved.
void frmEInvoice::buildGrid()
{
    grdReport->setCols(kCols);
    grdReport->setFixedRows(1);
    grdReport->setRows(1);
    for (int c = 0; c < kCols; ++c) {
        const Column& k = kColumns[c];
        grdReport->setTextMatrix(0, c, *k.second ? QLatin1String(k.first) + QStringLiteral("\r\n") + QLatin1String(k.second)
                                                 : QString::fromLatin1(k.first));
        grdReport->setColWidthTwips(c, k.width);
        grdReport->gridModel()->setAlignment(c, c == 0 ? Qt::AlignCenter
                                                 : k.right ? Qt::AlignRight | Qt::AlignVCenter
                                                           : Qt::AlignLeft | Qt::AlignVCenter);
    }
    useGridTicks(grdReport);
    for (int c = 4; c <= 8; ++c)
        grdReport->setColEditable(c, true);
    for (int c : {4, 5, 6}) // GST number, phone and PIN code, kept as a person reads them
        grdReport->setColEditCode(c);
}

// Starts reading the period's bills and returns at once; listEnded takes over when the read is
// done. With an invalid date it returns before starting the feed, and listWhole relies on that: a
// feed not running after this call means the period was refused.
void frmEInvoice::FillBillList()
{
    if (!IsValidDate(txtFDate, true) || !IsValidDate(txtTDate, true))
        return;
    // The refusal in beforeEdit is told once per list, so a new list may tell it again.
    m_refusalShown = false;
    m_listFailed = false;
    const ListStatus status = optPending->isChecked()    ? ListStatus::Pending
                              : optUploaded->isChecked() ? ListStatus::Uploaded
                                                         : ListStatus::All;
    // A year's bills read on a connection of the list's own while the
    // window answers: each row as the list shows it (the date and the
    // amounts written once each, "######0.00"), its tick box, and the
    // party's key as its data; the parties' columns as stored are gathered
    // beside them and taken once every bill is in.
    auto listed = std::make_shared<QHash<int, PartyEdit>>();
    // The reader fills this map while the window keeps a second hold on it, looked at no earlier
    // than listEnded. A fresh map per fill keeps a new read from sharing one with an earlier read.
    m_listing = listed;
    // Year, dates and status are captured as values now, so changing the boxes during the read
    // does not alter which bills come in.
    m_feed->start(CnYear().params(), [listed, year = ls().YearCode, from = ParseDate(txtFDate->text()),
                                      to = ParseDate(txtTDate->text()),
                                      status](Connection& cn, const GridFeed::AddRow& add) {
        // The scratch and the row are reused for every bill, hence the clearing at the start of
        // each one.
        RowScratch s(kCols);
        GridFeed::ShapedRow row;
        QString error;
        return ForEachListedBill(cn, year, from, to, status, [&](const ListRow& b) {
            // The texts read go in as they are; the date and the amounts
            // are written here.
            s.clear();
            writeDateCell(s, 2, b.date);
            // The order is that of columns 11 to 16: index 0, the taxable value, goes to 11 and
            // index 5, the bill amount, to 16.
            const Decimal* amounts[] = {&b.taxable, &b.igst, &b.sgst, &b.cgst, &b.tcsAndRound, &b.billAmt};
            for (int i = 0; i < 6; ++i)
                writeFixedCell(s, 11 + i, *amounts[i], 2);
            row.texts.clear();
            // The texts must follow the grid's columns from 0 to 10, the blank first one standing
            // for the tick column; the loop below adds 11 to 16.
            row.texts << QString() << b.invoiceNo << s.texts()[2].toString() << b.party << b.gstNo << b.phone
                      << b.pinCode << b.stateName << b.city << b.add1 << b.add2;
            for (int c = 11; c < kCols; ++c)
                row.texts << s.texts()[size_t(c)].toString();
            row.rowData = b.pmid;
            // A party with several bills is inserted again under the same key, so it keeps a
            // single entry.
            listed->insert(b.pmid, {b.gstNo, b.phone, b.pinCode, b.stateName, b.city});
            return add(row);
        }, &error);
    });
}

// Tells whether the caller may act on the list now. On false the caller must return: either the
// period was refused, or a read is running and the action given waits in m_afterList. Callers pass
// a call to themselves, so they come through this test again after the read. There is room for one
// waiting action; a later one replaces it.
bool frmEInvoice::listWhole(std::function<void()> then)
{
    if (m_listFailed && !m_feed->running()) {
        FillBillList(); // read again
        if (!m_feed->running())
            return false; // the period was refused, and the clerk told so
    }
    if (!m_feed->running())
        return true;
    // Kept for listEnded, which also hides the progress text shown here.
    m_afterList = std::move(then);
    lblProgress->setText(QStringLiteral("Reading the lists"));
    lblProgress->show();
    return false;
}

void frmEInvoice::listEnded(bool ok)
{
    // Emptied before the action is called, since that action may pass through listWhole again and
    // store a new one.
    auto waiting = std::exchange(m_afterList, nullptr);
    if (waiting)
        lblProgress->hide();
    const std::shared_ptr<QHash<int, PartyEdit>> listed = std::exchange(m_listing, nullptr);
    if (!ok) {
        // Part of the bills is no list to act on: none stays, and what acts
        // on the list reads it again first.
        grdReport->setRows(grdReport->fixedRows());
        // The rows are gone, so the stored columns kept for them go too.
        m_listedParty.clear();
        // Makes the next listWhole start a new read instead of passing an empty grid as the list.
        m_listFailed = true;
        if (waiting)
            Ui::MsgBox(entry::listsNotReadMessage(m_feed->errorText()), Ui::Icon::Critical);
        else
            Ui::MsgBox(m_feed->errorText(), Ui::Icon::Critical, Ui::Buttons::Ok, QStringLiteral("Error"));
        return;
    }
    // Set before the waiting action runs, together with the column widths: that action may print
    // or lay out the grid straight away.
    m_listedParty = listed ? std::move(*listed) : QHash<int, PartyEdit>();
    const Grid::LongestTexts longest(*grdReport, m_feed->longestTexts());
    grdReport->autoSize();
    if (waiting)
        waiting();
}

// Takes a fresh tick back when the row lacks something the e-invoice needs. Removing a tick and
// heading rows pass without a check.
void frmEInvoice::tickChecked(int row)
{
    if (!grdReport->isDataRow(row) || grdReport->gridModel()->checkState(row, 0) != Qt::Checked)
        return;
    bool missing = false;
    // The loop goes through every requirement instead of stopping at the first: a row without
    // phone and PIN code brings two messages, and then loses its tick once.
    for (const Required& q : kRequired) {
        if (!grdReport->textMatrix(row, q.col).isEmpty())
            continue;
        missing = true;
        Ui::MsgBox(QLatin1String(q.first) + QStringLiteral("\r\n") + QLatin1String(q.second));
    }
    if (missing)
        grdReport->gridModel()->setCheckState(row, 0, Qt::Unchecked);
}

// Decides whether a cell may be edited and, for a party column, records the party's state before
// the first key counts. Setting cancel refuses the edit; the tick column passes untouched, even
// while the list is still being read.
void frmEInvoice::beforeEdit(int row, int col, bool& cancel)
{
    if (col == 0 || !grdReport->isDataRow(row))
        return;
    // A party's columns are corrected once every bill is in: the list's
    // stored columns are known then.
    if (col < 4 || col > 8 || m_feed->running()) {
        cancel = true;
        return;
    }
    // Asked once for the life of the window, so a right granted or withdrawn meanwhile counts
    // after the window is opened anew.
    if (!m_editRightAsked) {
        m_canEditParty = contracts::rightsOfWindow(QStringLiteral("frmPMast")).rights.CanEdit;
        m_editRightAsked = true;
    }
    if (!m_canEditParty) {
        cancel = true;
        // Told once per list, not at every key.
        if (!m_refusalShown)
            Ui::MsgBox(QStringLiteral("You have no right to change the party master."), Ui::Icon::Exclamation);
        m_refusalShown = true;
        return;
    }
    // Must come before the edit begins: saveParty compares the party with the state taken here.
    startPartyEdit(int(grdReport->gridModel()->rowData(row)));
}

void frmEInvoice::startPartyEdit(int pmid)
{
    // A row without a party, or one that cannot be taken, clears m_party, so that no earlier
    // party's state is left in it. saveParty then writes without the comparison.
    if (pmid <= 0 || !m_party.take(CnYear(), pmid)) {
        m_party.clear();
        return;
    }
    // The list's own unsaved corrections stay while the party is as it showed.
    const std::optional<PartyEdit> stored = ReadPartyEdit(CnYear(), pmid);
    // The stored columns are compared with m_listedParty and not with the grid, so a correction
    // still standing unsaved in a cell does not count as a change. If the phone was changed
    // elsewhere since the list was read, the two differ and the party's rows are shown afresh.
    if (stored && !(m_listedParty.value(pmid) == *stored))
        showParty(pmid, *stored);
}

// Takes the stored columns as the new reference and writes them to each row of that party, as one
// party may have many bills in the list.
void frmEInvoice::showParty(int pmid, const PartyEdit& stored)
{
    m_listedParty.insert(pmid, stored);
    GridModel* m = grdReport->gridModel();
    // In the order of columns 4 to 8: index 2, the PIN code, goes to column 6.
    const QString* texts[] = {&stored.gstNo, &stored.phone, &stored.pinCode, &stored.stateName, &stored.city};
    for (int r = grdReport->fixedRows(); r < grdReport->rows(); ++r)
        if (int(m->rowData(r)) == pmid)
            for (int i = 0; i < 5; ++i)
                m->setText(r, 4 + i, *texts[i]);
}

// Writes the row's five party columns together, whichever of them was edited. Where m_party holds
// this party, its save decides whether the write may go ahead; otherwise the columns are written
// directly.
void frmEInvoice::saveParty(int row)
{
    const int pmid = int(grdReport->gridModel()->rowData(row));
    if (pmid <= 0)
        return;
    // Filled by position from columns 4 to 8; the order must match PartyEdit's fields.
    const PartyEdit e{grdReport->textMatrix(row, 4), grdReport->textMatrix(row, 5), grdReport->textMatrix(row, 6),
                      grdReport->textMatrix(row, 7), grdReport->textMatrix(row, 8)};
    QString error;
    const auto write = [&](Connection& c) { return SavePartyEdit(c, pmid, e, &error); };
    // The key is compared as well, since m_party may hold a party other than this row's.
    const bool shown = m_party.isTaken() && m_party.key().toInt() == pmid;
    const ShownRecord::Outcome out = shown             ? m_party.save(CnYear(), write)
                                     : write(CnYear()) ? ShownRecord::Outcome::Saved
                                                       : ShownRecord::Outcome::WriteFailed;
    if (out == ShownRecord::Outcome::Saved) {
        // Read back so that m_listedParty holds what was stored. Without this, the next
        // startPartyEdit would take the user's own save for a change made elsewhere.
        if (const std::optional<PartyEdit> stored = ReadPartyEdit(CnYear(), pmid))
            m_listedParty.insert(pmid, *stored);
        return;
    }
    if (out == ShownRecord::Outcome::ChangedMeanwhile) {
        ShownRecord::tellChanged();
        // The typed correction gives way to the stored columns, in all rows of the party.
        if (const std::optional<PartyEdit> stored = ReadPartyEdit(CnYear(), pmid))
            showParty(pmid, *stored);
        return;
    }
    // On this outcome the text comes from the connection; on WriteFailed it is the one
    // SavePartyEdit was given to fill.
    if (out == ShownRecord::Outcome::DbError)
        error = CnYear().errorText();
    Ui::MsgBox(error, Ui::Icon::Critical, Ui::Buttons::Ok, QStringLiteral("Error"));
}

// Moves the To date along when the user has typed a new From date. Dates set by the program do not
// count, as setText clears the modified mark.
void frmEInvoice::fromDateLeft()
{
    if (!txtFDate->isModified())
        return;
    // Cleared before the date is tested, so leaving the box again without typing does nothing
    // more.
    txtFDate->setModified(false);
    if (!IsValidDate(txtFDate, true))
        return;
    // The end of the month that lies 20 days on: a From date of 5 April reaches 25 April and gives
    // 30 April, while 15 April reaches 5 May and gives 31 May.
    txtTDate->setText(FormatDate(LastDayOfMonth(ParseDate(txtFDate->text()).addDays(20))));
    txtFileName->clear();
}

void frmEInvoice::choosePath()
{
    const QString path = Ui::getSaveFileName(this, QStringLiteral("File Name"),
                                             QDir(txtFolderName->text()).filePath(txtFileName->text()));
    if (path.isEmpty())
        return;
    const QFileInfo f(path);
    txtFolderName->setText(QDir::toNativeSeparators(f.absolutePath()));
    QString name = f.fileName();
    // Tested without regard to case: "bills.JSON" stays, "bills" becomes "bills.json" and
    // "bills.txt" becomes "bills.txt.json".
    if (!name.endsWith(QLatin1String(".JSON"), Qt::CaseInsensitive))
        name += QStringLiteral(".json");
    txtFileName->setText(name);
}

// Makes the JSON file of the ticked bills in three stages: the input is gathered here, the bills
// are read and converted in the first function given to m_work, and the second asks, writes the
// files and reports. Nothing reaches the disk before that last stage, so a Cancel during the work
// leaves no file behind.
void frmEInvoice::MakeSaleJson()
{
    if (!listWhole([this] { MakeSaleJson(); }))
        return;
    // Rows no more than the fixed ones means the list holds no bill.
    if (!optSales->isChecked() || grdReport->rows() <= grdReport->fixedRows())
        return;
    QStringList numbers;
    for (int r : tickedGridRows(grdReport))
        numbers << grdReport->textMatrix(r, 1);
    if (numbers.isEmpty())
        return;
    struct Made {
        RunInput in;
        QString error;
        RunResult run;
        bool made = false;
    };
    // Shared by both functions given to m_work, which run after this method has returned; locals
    // of this call would be gone by then.
    auto m = std::make_shared<Made>();
    // Seller, date and year are taken before the work starts, so the work itself touches no
    // widget.
    m->in.seller = ReadSeller(CnMain(), ls());
    m->in.fromDate = ParseDate(txtFDate->text());
    const QString yearCode = ls().YearCode;
    // The bills are read and the file made on a thread of their own.
    m_work->start(
        [m, numbers, yearCode](work::Progress& p) {
            for (int i = 0; i < numbers.size(); ++i) {
                // False means Cancel: made stays false, and the finishing function tells it as
                // cancelled.
                if (!p.tell(QStringLiteral("Reading the bills"), i, numbers.size()))
                    return;
                TickedBill t;
                t.invoiceNo = numbers.at(i);
                t.bill = ReadBill(CnYear(), yearCode, t.invoiceNo, &m->error);
                // An error text ends the run. A ticked number that merely finds no bill has none,
                // and still goes into the input.
                if (!m->error.isEmpty())
                    return;
                m->in.ticked.push_back(t);
            }
            p.step(QStringLiteral("Making the JSON file"));
            // The namespace is needed: inside the class the bare name means the method, not the
            // function that makes the file.
            m->run = einvoice::MakeSaleJson(m->in);
            m->made = !p.cancelled(); // a Cancel while it was made: no file either
        },
        [this, m](work::LongWork::Outcome outcome) {
            const RunResult& run = m->run;
            const bool made = m->made;
            QString error = m->error;
            // Without a connection the work did not run, so m->error is empty and the message
            // comes from m_work.
            if (outcome == work::LongWork::Outcome::NoConnection)
                error = m_work->error().desc;
            // Cancel may stop a bill's read in its midst: that read's error is the Cancel's.
            if (!made && (error.isEmpty() || outcome == work::LongWork::Outcome::Cancelled)) {
                tellCancelled(QStringLiteral("Make Json Cancelled. No file was written."));
                return;
            }
            if (!error.isEmpty()) {
                Ui::MsgBox(error, Ui::Icon::Critical, Ui::Buttons::Ok, QStringLiteral("Error"));
                return;
            }
            // The name comes from the run and not from the File Name box; the folder is the one
            // the box holds now.
            const QString jsonPath = QDir(txtFolderName->text()).filePath(run.fileName);
            if (QFileInfo::exists(jsonPath)
                && Ui::MsgBox("The file " + QDir::toNativeSeparators(jsonPath) + " already exists. Replace it?",
                              Ui::Icon::Question, Ui::Buttons::YesNo, QString(), Ui::Answer::No)
                       != Ui::Answer::Yes)
                return;
            const QString errorPath = AppEnv::path(QStringLiteral("Error.txt"));
            if (!SaveRunFiles(run, jsonPath, errorPath, &error)) {
                Ui::MsgBox(error, Ui::Icon::Critical, Ui::Buttons::Ok, QStringLiteral("Error"));
                return;
            }
            Ui::MsgBox(OutcomeMessage(run, jsonPath, errorPath));
            if (!run.hasFindings)
                return;
            // The findings are opened in the text viewer the settings name, if any.
            const QString viewer =
                AppEnv::registry()->value(QStringLiteral("Programs/TextViewer")).toString().trimmed();
            // startDetached does not wait for the viewer; false means it did not start, and the
            // message then says where the findings are.
            if (!viewer.isEmpty() && !QProcess::startDetached(viewer, {errorPath}, AppEnv::home()))
                Ui::MsgBox("The text viewer " + viewer + " did not start; the findings are in "
                               + QDir::toNativeSeparators(errorPath),
                           Ui::Icon::Exclamation);
        });
}

void frmEInvoice::ExportBillWise() { exportSheet(SheetKind::BillWise); }

void frmEInvoice::ExportItemWise() { exportSheet(SheetKind::ItemWise); }

// Exports the ticked bills in either layout. The name, the folder and the question about replacing
// are settled before the work starts, so the work itself needs no answer from the user.
void frmEInvoice::exportSheet(SheetKind kind)
{
    if (!listWhole([this, kind] { exportSheet(kind); }))
        return;
    // Set on every export, so a name typed in the box is replaced by the export's own.
    txtFileName->setText(SheetFileName(kind));
    const QString folder = txtFolderName->text().trimmed();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        Ui::MsgBox("The folder " + folder + " does not exist.", Ui::Icon::Critical, Ui::Buttons::Ok,
                   QStringLiteral("Export"));
        txtFolderName->setFocus();
        return;
    }
    const QString path =
        QDir(QDir::fromNativeSeparators(folder)).filePath(xlsx::safeFileName(txtFileName->text().trimmed()));
    if (QFileInfo::exists(path) &&
        Ui::MsgBox("The file " + QDir::toNativeSeparators(path) + " already exists. Replace it?", Ui::Icon::Question,
                   Ui::Buttons::YesNo, QStringLiteral("Export"), Ui::Answer::No) != Ui::Answer::Yes)
        return;
    // Column 1 holds the invoice number, by which ExportSheet reads each bill again; the amounts
    // shown in the grid are not what is exported.
    QStringList numbers;
    for (int r : tickedGridRows(grdReport))
        numbers << grdReport->textMatrix(r, 1);
    const QString yearCode = ls().YearCode;
    auto o = std::make_shared<SheetOutcome>();
    m_work->start(
        [o, yearCode, numbers, kind, path](work::Progress& p) {
            *o = ExportSheet(CnYear(), yearCode, numbers, kind, path, [&p](int at, int count) {
                return p.tell(QStringLiteral("Reading the bills"), at, count);
            });
        },
        [this, o](work::LongWork::Outcome outcome) {
            if (outcome == work::LongWork::Outcome::NoConnection)
                o->error = m_work->error().desc;
            // An error together with a Cancel comes from the read that the Cancel broke off, so it
            // is told as cancelled. A Cancel that came too late, with no error and stopped still
            // false, is told as the finished export it is.
            if (o->stopped || (outcome == work::LongWork::Outcome::Cancelled && !o->error.isEmpty())) {
                tellCancelled(report_output::exportCancelledText());
                return;
            }
            if (!o->error.isEmpty())
                Ui::MsgBox(SheetMessage(*o), Ui::Icon::Critical, Ui::Buttons::Ok, QStringLiteral("Export"));
            else
                Ui::MsgBox(SheetMessage(*o));
        });
}

void frmEInvoice::tellCancelled(const QString& text)
{
    Ui::MsgBox(text, Ui::Icon::Information, Ui::Buttons::Ok, QStringLiteral("Cancelled"));
}

// Esc and closing the window end here too, as QDialog's close event calls reject. Returning
// without the base call keeps the window open, which the running work's finishing function needs.
void frmEInvoice::reject()
{
    if (m_work->running())
        return; // Exit is Cancel while the work runs
    QDialog::reject();
}

void frmEInvoice::loadAccount()
{
    Account a;
    QString error;
    if (!LoadAccount(ls().CompanyCode, &a, &error)) {
        Ui::MsgBox(error, Ui::Icon::Critical, Ui::Buttons::Ok, QStringLiteral("Error"));
        return;
    }
    txtUserName->setText(a.userName);
    // A stored password is never shown: the box stays empty and keeps it.
    txtPassword->clear();
    // Shows that a password exists without showing any of it.
    txtPassword->setPlaceholderText(a.hasPassword ? QStringLiteral("(stored)") : QString());
    txtPassword1->clear();
}

// Saves the account once both password boxes agree. Two empty boxes agree as well, so the user
// name can be saved without typing the password again.
void frmEInvoice::saveAccount()
{
    if (txtPassword1->text() != txtPassword->text()) {
        Ui::MsgBox(QStringLiteral("Confirm Password is not matching with password"), Ui::Icon::Critical,
                   Ui::Buttons::Ok, QStringLiteral("Check Password"));
        txtPassword1->setFocus();
        return;
    }
    QString error;
    if (!SaveAccount(ls().CompanyCode, txtUserName->text(), txtPassword->text(), &error)) {
        Ui::MsgBox(error, Ui::Icon::Critical, Ui::Buttons::Ok, QStringLiteral("Error"));
        return;
    }
    Ui::MsgBox(QStringLiteral("Saved succesfully"));
    // Empties both password boxes and brings the "(stored)" hint up to date.
    loadAccount();
}

// Hands the account over first and starts the upload program once that has succeeded; a failed
// hand-over ends the step. The boxes are loaded again in between, to show the account as it stands
// after the hand-over.
void frmEInvoice::UploadJson()
{
    QString error;
    if (!HandOverAccount(ls().CompanyCode, &error)) {
        Ui::MsgBox(error, Ui::Icon::Critical, Ui::Buttons::Ok, QStringLiteral("Error"));
        return;
    }
    loadAccount();
    if (!StartUploadProgram(&error))
        Ui::MsgBox(error, Ui::Icon::Exclamation);
}

// Switches the window's text boxes, buttons and grids on or off, leaving the import box and what
// lies in it alone. Radio buttons are covered as QAbstractButton. Labels and group boxes keep
// their state, since disabling a group box would disable its children with it.
void frmEInvoice::FieldEnable(bool on)
{
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w == fraImport || fraImport->isAncestorOf(w))
            continue;
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<Grid*>(w))
            w->setEnabled(on);
    }
}

// Opens the import box and disables the rest, so that the list and the other steps stay untouched
// until the import succeeds or is cancelled.
void frmEInvoice::openImport()
{
    QDir().mkpath(AppEnv::path(QStringLiteral("QRCodeImage")));
    FieldEnable(false);
    fraImport->setVisible(true);
    for (QPushButton* b : {cmdBrowse, cmdImp, cmdCanc})
        b->setEnabled(true);
    cmdBrowse->setFocus();
}

void frmEInvoice::browseWorkbook()
{
    const QString path = Ui::getOpenFileName(this, QStringLiteral("Excel File"), txtExelFile->text(),
                                             QStringLiteral("Workbooks (*.xlsx)"));
    if (!path.isEmpty())
        txtExelFile->setText(QDir::toNativeSeparators(path));
}

// Checks the file's name, imports it through m_work and tells the result. A refused, failed or
// cancelled import leaves the box open, so another file can be tried.
void frmEInvoice::importWorkbook()
{
    const QString path = txtExelFile->text().trimmed();
    if (path.isEmpty()) {
        Ui::MsgBox(QStringLiteral("Enter File Name !!!"), Ui::Icon::Critical, Ui::Buttons::Ok, QStringLiteral("Import"));
        return;
    }
    if (!QFileInfo(path).isFile()) {
        Ui::MsgBox(QStringLiteral("File does not exist !!!"), Ui::Icon::Critical, Ui::Buttons::Ok,
                   QStringLiteral("Import"));
        return;
    }
    // Taken before the work starts, so the import uses the year in force when the button was
    // pressed.
    const BillYear year = CurrentBillYear();
    auto o = std::make_shared<ImportOutcome>();
    m_work->start(
        [o, year, path](work::Progress& p) {
            p.step(QStringLiteral("Importing the results"));
            *o = ImportResultFile(CnYear(), year, path);
        },
        [this, o](work::LongWork::Outcome outcome) {
            // Tested first, so whatever the broken-off import left in the outcome is not shown.
            if (outcome == work::LongWork::Outcome::Cancelled) {
                tellCancelled(QStringLiteral("Import Cancelled. No bill was changed."));
                return;
            }
            if (outcome == work::LongWork::Outcome::NoConnection)
                o->dbError = m_work->error().desc;
            const bool failed = !o->refusal.isEmpty() || !o->dbError.isEmpty();
            if (!failed) {
                FieldEnable(true);
                fraImport->setVisible(false);
            }
            // Three cases: a failure is critical, an import that stored at least one result is
            // plain, and one that ran without storing any is marked as a warning.
            Ui::MsgBox(ImportMessage(*o),
                       failed          ? Ui::Icon::Critical
                       : o->stored > 0 ? Ui::Icon::None
                                       : Ui::Icon::Exclamation,
                       Ui::Buttons::Ok, failed ? QStringLiteral("Import") : QString());
        });
}

// Opens the current row's party in the party master and afterwards returns to the row. Reached by
// Enter and by double click; m_edited filters out the Enter that has just closed a cell edit.
void frmEInvoice::openParty()
{
    if (m_edited)
        return;
    const int r = grdReport->row();
    if (!grdReport->isDataRow(r))
        return;
    if (!grdReport->gridModel()->hasRowData(r))
        return;
    // The row is kept in the login state while the other window is open and read back from there,
    // so the value found after closing decides where the list returns to.
    ls().DrillDownRow = float(r);
    QString name = WindowRegistry::windowForDocument(QStringLiteral("OPBL"));
    // frmPMast opens when no window is registered for the document.
    if (name.isEmpty())
        name = QStringLiteral("frmPMast");
    // The row's party in the party master, with the user's rights there.
    contracts::OpenRecordModal(name, grdReport->gridModel()->rowData(r), this);
    const int back = int(ls().DrillDownRow);
    // Row 0 is the heading, so 0 means there is no row to return to.
    if (back > 0 && grdReport->isDataRow(back)) {
        grdReport->setCurrentCell(back, 0);
        grdReport->setTopRow(back);
    }
    // Reset so that the row does not outlast this visit.
    ls().DrillDownRow = 0;
}

// The list goes to the shared output windows through their typed request.
bool frmEInvoice::showOutput(contracts::GridOutput which)
{
    contracts::GridOutputRequest request;
    request.grid = grdReport;
    request.report = kReport;
    request.title = lblHead->text();
    return contracts::showGridOutput(which, request, this);
}

void frmEInvoice::printList()
{
    if (listWhole([this] { printList(); }))
        showOutput(contracts::GridOutput::Print);
}

void frmEInvoice::gridFormat()
{
    // The layout is applied when the format window reports true; otherwise the grid stays as it
    // is.
    if (!listWhole([this] { gridFormat(); }) || !showOutput(contracts::GridOutput::Format))
        return;
    QString error;
    if (!report_output::applyGridLayout(CnYear(), *grdReport, kReport, &error))
        Ui::MsgBox(QStringLiteral("The column design could not be applied.\n") + error, Ui::Icon::Critical);
}

void frmEInvoice::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Placed on the first show alone, so a size chosen later survives hiding and showing again.
    if (m_placed || isMaximized())
        return;
    m_placed = true;
    const QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
    if (!main)
        return;
    // 100 twips in from the main window's corner, 300 twips narrower and
    // 1300 twips lower than it (15 twips a pixel).
    const QRect m = main->geometry();
    // The divisions are whole-number ones, giving 6, 20 and 86 pixels: a main window at 0,0 of
    // 1920 by 1040 puts this one at 6,6 with 1900 by 954.
    setGeometry(m.left() + 100 / 15, m.top() + 100 / 15, m.width() - 300 / 15, m.height() - 1300 / 15);
}

bool frmEInvoice::event(QEvent* e)
{
    // Each activation maximizes the window if it is not maximized yet, so a restored window grows
    // again when it is next activated. The flag is added to the present state, which keeps the
    // others.
    if (e->type() == QEvent::WindowActivate && !isMaximized())
        setWindowState(windowState() | Qt::WindowMaximized);
    return QDialog::event(e);
}

// Ctrl+P in the grid: asks for direct printing, where the Print button's printList asks for the
// print output. Both wait for the whole list.
void frmEInvoice::gridPrint()
{
    if (listWhole([this] { gridPrint(); }))
        showOutput(contracts::GridOutput::DirectPrint);
}

} // namespace einvoice
