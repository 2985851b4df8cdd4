/*
 * Collects the choices for a quarry's return, reads the data and writes it as a three-sheet
 * workbook. exportSheets checks the fields and calls fillGrids, which reads on the work's thread
 * and then renders into two hidden grids; its ending calls writeSheets, which snapshots those
 * grids and starts a second piece of work to lay out and save. Widgets are read before work starts
 * or in its ending, and the thread gets copies. Both pieces of work run one after the other on
 * m_work, and the window closes itself once the file is saved.
 */
#include "frmExportSheet.h"

#include "FormHSheet.h"
#include "GridSheet.h"
#include "core/LoginState.h"
#include "core/older/OlderMasters.h"
#include "core/routines/ComboAutoComplete.h"
#include "core/routines/Dates.h"
#include "core/routines/Validation.h"
#include "core/work/LongWork.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/PushButton.h"
#include "platform/TypedText.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridModel.h"
#include "platform/xlsx/SheetCanvas.h"
#include "platform/xlsx/XlsxWriter.h"
#include "report_output/export/GridExport.h"
#include "report_output/request/GridInWork.h"
#include "report_output/settings/ReportSettings.h"
#include "reports/framework/ReportRender.h"
#include "statutory/registers/OutwardPassList.h"
#include "statutory/registers/StockBook.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

// The period is saved under this key in closeEvent and looked up under it in load, so changing it
// loses the remembered period.
const QString kKey = QStringLiteral("frmExportSheet");

// One column of a working grid: a UTF-8 caption, a width in twips (1440 to the inch, so 1140 is
// about 0.8 inch) and a GridAlign value.
struct GridColumn {
    const char* caption;
    int width;
    int align;
};

// Row 0 becomes the fixed caption row, which copyGrid later puts on the sheet's caption row. The
// number of columns set here also sizes the tables that fillGrids reads into. Alignment is reduced
// to left or right, centred vertically; whatever isRight does not accept goes left.
void setColumns(Grid* g, std::initializer_list<GridColumn> cols)
{
    g->setCols(int(cols.size()));
    g->setFixedRows(1);
    int c = 0;
    for (const GridColumn& col : cols) {
        g->setTextMatrix(0, c, QString::fromUtf8(col.caption));
        g->setColWidthTwips(c, col.width);
        g->gridModel()->setAlignment(c, GridAlign::isRight(col.align) ? Qt::AlignRight | Qt::AlignVCenter
                                                                      : Qt::AlignLeft | Qt::AlignVCenter);
        ++c;
    }
}

// The parent owns the field, and the object name lets it be found with findChild.
QLineEdit* box(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

} // namespace

// Builds the widgets, sets up the two working grids, arranges the layout and connects the buttons.
// Nothing is read from the database here; that waits for load, on the first show.
frmExportSheet::frmExportSheet(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmExportSheet"));
    setWindowTitle(QStringLiteral("Export Royalti Form Sheets"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(224, 224, 224));
    setPalette(p);

    cmbFormat = new QComboBox(this);
    cmbFormat->setObjectName(QStringLiteral("cmbFormat"));
    cmbFormat->addItems({QStringLiteral("Microsoft Excel Format"), QStringLiteral("Fixed Length Ascii Format")});
    txtFileName = box(this, "txtFileName");
    cmdBrowse = new PushButton(QStringLiteral("..."), this);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    txtFDate = box(this, "txtFDate");
    txtTDate = box(this, "txtTDate");
    // The mask holds the shape, not the calendar: 45-13-2026 fits it, which is why exportSheets
    // still checks both dates.
    for (QLineEdit* e : {txtFDate, txtTDate})
        e->setInputMask(QStringLiteral("99-99-9999"));
    cmbMcode = new QComboBox(this);
    cmbMcode->setObjectName(QStringLiteral("cmbMcode"));
    cmbMcode->setEditable(true);
    // Typed text does not become a list entry, so exportSheets can tell an unknown quarry by not
    // finding it in the list.
    cmbMcode->setInsertPolicy(QComboBox::NoInsert);
    installComboAutoComplete(cmbMcode);
    txtBookNoF = box(this, "txtBookNoF");
    txtBookNoT = box(this, "txtBookNoT");
    for (QLineEdit* book : {txtBookNoF, txtBookNoT})
        keepsNoInvisibleMarks(book); // written into the sheet as a person reads them
    txtRoyalTi = box(this, "txtRoyalTi");
    optParty = new QRadioButton(QStringLiteral("Rate From Party Wise"), this);
    optParty->setObjectName(QStringLiteral("optParty"));
    optItem = new QRadioButton(QStringLiteral("Rate From Item Master"), this);
    optItem->setObjectName(QStringLiteral("optItem"));
    // The two buttons share a parent and so exclude each other; fillGrids needs to look at
    // optParty alone.
    optItem->setChecked(true);
    cmdExport = new PushButton(QStringLiteral("&Export"), this);
    cmdExport->setObjectName(QStringLiteral("cmdExport"));
    cmdCancel = new PushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    pb->hide();
    lblHead = new QLabel(this);
    lblHead->setObjectName(QStringLiteral("lblHead"));
    lblName = new QLabel(this);
    lblName->setObjectName(QStringLiteral("lblName"));
    // These labels are not shown but carry text between steps: fillGrids composes it, and
    // writeSheets takes it as the title of the first sheet and the parameter line of the third.
    lblHead->hide();
    lblName->hide();

    // The working grids: never shown.
    const int L = GridAlign::LeftCentre, R = GridAlign::RightCentre, G = GridAlign::General;
    grdReport = new Grid(this);
    grdReport->setObjectName(QStringLiteral("grdReport"));
    // The date stands in column 0, the index writeSheets hands to copyGrid as a date column;
    // moving it means changing both places.
    setColumns(grdReport, {{"Date", 1140, G}, {"Opening Stock", 1320, R}, {"Production Qty", 1410, R}, {"Total", 1230, R},
                           {"Sales", 1185, R}, {"Closing Stock", 1290, R}, {"Royalti Pass No", 2115, R}});
    grdJavak = new Grid(this);
    grdJavak->setObjectName(QStringLiteral("grdJavak"));
    // Here the date is column 1, after the serial number, and writeSheets passes {1} accordingly.
    // The line breaks in the captions go into the sheet with them.
    setColumns(grdJavak, {{"Sr.\nNo.", 495, R}, {"Date", 1245, L}, {"Party Name", 2655, L}, {"Raw\nMaterial ", 1350, L},
                          {"Finish\nMaterial", 2100, G}, {"R.Pass\nNo.", 795, R}, {"Vehicle\nNo.", 780, G},
                          {"Place", 1215, G}, {"Pass\nTon", 870, R}, {"Sales\nRate", 975, R}, {"Remark", 840, G}});
    grdReport->hide();
    grdJavak->hide();

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Export &Format :"), cmbFormat);
    auto* file = new QHBoxLayout;
    file->addWidget(txtFileName, 1);
    file->addWidget(cmdBrowse);
    auto* fileLabel = new QLabel(QStringLiteral("File &Name :"), this);
    fileLabel->setBuddy(txtFileName);
    form->addRow(fileLabel, file);
    auto* dates = new QHBoxLayout;
    dates->addWidget(txtFDate);
    dates->addWidget(new QLabel(QStringLiteral("To Date :"), this));
    dates->addWidget(txtTDate);
    form->addRow(QStringLiteral("From Date :"), dates);
    form->addRow(QStringLiteral("Quarry/Mines :"), cmbMcode);
    auto* books = new QHBoxLayout;
    books->addWidget(txtBookNoF);
    books->addWidget(new QLabel(QStringLiteral("To :"), this));
    books->addWidget(txtBookNoT);
    form->addRow(QStringLiteral("Book No From :"), books);
    form->addRow(QStringLiteral("Paid Royalti :"), txtRoyalTi);
    auto* rates = new QHBoxLayout;
    rates->addWidget(optParty);
    rates->addWidget(optItem);
    form->addRow(rates);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdExport);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(pb);

    connect(cmdBrowse, &QPushButton::clicked, this, &frmExportSheet::browse);
    connect(cmdExport, &QPushButton::clicked, this, [this] { exportSheets(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    // While the return is read and written the bar moves and Cancel stops
    // it (closing the window then cancels too; the window stays).
    m_work = new work::LongWork(this);
    m_work->showOn(nullptr, pb, cmdCancel);
    // textEdited fires for typing but not for setText, so browse can fill in the name and keep its
    // confirmation, while a later change by hand withdraws it and the question is asked again.
    connect(txtFileName, &QLineEdit::textEdited, this, [this] { m_confirmed.clear(); });
}

void frmExportSheet::showEvent(QShowEvent* e)
{
    // Loaded on the first show alone, so hiding and showing the window again keeps what the user
    // has entered.
    if (!m_loaded)
        load();
    QWidget::showEvent(e);
}

// Fills the fields in layers: defaults first, then the remembered period over them, then the
// quarry list. Without an open year connection the defaults stand and the list stays empty.
void frmExportSheet::load()
{
    // Set before the reading, so that a show event arriving while a message box is open does not
    // load a second time.
    m_loaded = true;
    const LoginState& s = ls();
    // ReportName is read here and not in the constructor, so a caller can set it between creating
    // and showing the window.
    txtFileName->setText(QDir::toNativeSeparators(QDir(AppEnv::home()).filePath(ReportName + QStringLiteral(".xlsx"))));
    // A financial year without valid ends falls back to today's date, at either end separately.
    txtFDate->setText(FormatDate(s.FinYearFrom.isValid() ? s.FinYearFrom : QDate::currentDate()));
    txtTDate->setText(FormatDate(s.FinYearTo.isValid() ? s.FinYearTo : QDate::currentDate()));
    if (!CnYear().isOpen())
        return;
    report_output::ReportSettingsStore store(CnYear());
    // A remembered period replaces the year's dates; when none comes back, the dates set above
    // remain.
    if (const auto period = store.loadPeriod(kKey, s.FinYearFrom, s.FinYearTo)) {
        txtFDate->setText(FormatDate(period->from));
        txtTDate->setText(FormatDate(period->to));
    }
    QList<older::Mine> mines;
    if (!older::readRows(CnYear(), older::mineTable(), SqlCond(), "mname", &mines))
        Ui::MsgBox(CnYear().errorText(), Ui::Icon::Critical);
    // The name is shown and the mcode travels as item data, which exportSheets reads back as the
    // quarry's number.
    for (const older::Mine& m : mines)
        cmbMcode->addItem(m.name, m.mcode);
    if (cmbMcode->count() > 0)
        cmbMcode->setCurrentIndex(0);
}

void frmExportSheet::browse()
{
    const QString filter = cmbFormat->currentIndex() == 1 ? QStringLiteral("Fixed Length Ascii (*.asc)")
                                                          : QStringLiteral("Microsoft Excel Format (*.xlsx)");
    const QString chosen = Ui::getSaveFileName(this, QStringLiteral("Save As"), txtFileName->text(), filter);
    // An empty answer means the dialog was cancelled; the name and its earlier confirmation stay
    // as they were.
    if (chosen.isEmpty())
        return;
    txtFileName->setText(QDir::toNativeSeparators(chosen));
    // the save dialog has asked before an existing file is replaced
    m_confirmed = targetPath();
}

// Gives the absolute path of the .xlsx file to write, whatever was typed. "Return" and
// "Return.xls" both become "Return.xlsx", and "Return.v2" becomes "Return.v2.xlsx", since another
// suffix is kept as part of the name. A relative name is resolved against the current directory.
// The result is also the form in which m_confirmed is kept, so the two can be compared directly.
QString frmExportSheet::targetPath() const
{
    QString name = QDir::fromNativeSeparators(txtFileName->text().trimmed());
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (suffix == QLatin1String("xls"))
        name += QLatin1Char('x');
    else if (suffix != QLatin1String("xlsx"))
        name += QStringLiteral(".xlsx");
    return QFileInfo(name).absoluteFilePath();
}

// Copies the fields first, reads both tables on the work's thread, and renders them in the ending.
// filled is called when both tables were built; after a cancel or a failure the user gets a
// message and the export ends there.
void frmExportSheet::fillGrids(qint64 quarry, bool listed, std::function<void()> filled)
{
    const QDate from = ParseDate(txtFDate->text()), to = ParseDate(txtTDate->text());
    const QString name = cmbMcode->currentText();
    const bool partyRates = optParty->isChecked();

    lblHead->setText(QStringLiteral("Royalti Patrak of ") + name + QStringLiteral(" From ") + FormatDate(from)
                     + QStringLiteral(" To ") + FormatDate(to));
    // Shared by the reading and its ending. readError is a failed lookup or connection, after
    // which the grids are left alone; error is the reason given by the two builders, after which
    // the grids are still rendered but not exported.
    struct Read {
        statutory::StockRun run;
        reports::ReportTable patrak, passes;
        QString error, readError;
        bool ok = false;
    };
    auto read = std::make_shared<Read>();
    // Without a listed quarry the number is 0, here and for the pass list below.
    read->run = {from, to, listed ? quarry : 0, {}};
    // Sized from the grids, so that the tables and the grids they are rendered into agree in
    // columns.
    read->patrak = reports::ReportTable(grdReport->cols());
    read->passes = reports::ReportTable(grdJavak->cols());
    // The register and the pass list are read on a thread of their own.
    m_work->start(
        [read, listed, name, from, to, quarry, partyRates](work::Progress& p) {
            p.step(QStringLiteral("Reading the return"));
            Connection& cn = CnYear();
            if (listed) {
                bool ok = false;
                // Three outcomes: a quarry found gives its opening stock; one not found, with ok
                // true, leaves the run as it was; ok false means the query failed and stops the
                // reading.
                if (const std::optional<older::Mine> mine = older::mineNamed(cn, name, &ok))
                    read->run.openingStock = mine->opStk;
                else if (!ok) {
                    read->readError = cn.errorText();
                    return;
                }
            }
            // The pass list is not read when the stock book fails, so error keeps the first
            // reason.
            read->ok = statutory::buildStockBook(cn, statutory::returnSheetBook(), read->run, read->patrak, nullptr,
                                                 &read->error)
                       && statutory::buildOutwardPassList(cn, {from, to, listed ? quarry : 0, partyRates}, read->passes,
                                                          &read->error);
        },
        [this, read, name, from, filled = std::move(filled)](work::LongWork::Outcome outcome) {
            // Leaves before the grids are touched, so they still hold what an earlier export put
            // there.
            if (outcome == work::LongWork::Outcome::Cancelled) {
                Ui::MsgBox(report_output::exportCancelledText(), Ui::Icon::Information, Ui::Buttons::Ok,
                           QStringLiteral("Cancelled"));
                return;
            }
            if (outcome == work::LongWork::Outcome::NoConnection)
                read->readError = m_work->error().desc;
            if (!read->readError.isEmpty()) {
                Ui::MsgBox(read->readError, Ui::Icon::Critical);
                return;
            }
            // Emptied first, so that a second export from the same window does not mix with the
            // rows of the one before.
            grdReport->gridModel()->clearData();
            grdJavak->gridModel()->clearData();
            reports::renderTable(read->patrak, *grdReport->gridModel());
            reports::renderTable(read->passes, *grdJavak->gridModel());
            if (!read->ok) {
                Ui::MsgBox(QStringLiteral("The return could not be made.\n") + read->error, Ui::Icon::Critical);
                return;
            }
            // The month is that of the start date: a period from 01-04-2026 gives "for the Month
            // April".
            lblName->setText(QStringLiteral("Date Wise Material Outward of ") + name + QStringLiteral(" for the Month ")
                             + QLocale(QLocale::English).monthName(from.month()));
            // This leads to writeSheets, which uses m_work again, so the work must accept a new
            // start from within its own ending.
            filled();
        });
}

// Goes through the checks that need no reading first, each stopping with the field at fault named
// or focused, then asks about an existing file, and starts the long reading last.
void frmExportSheet::exportSheets()
{
    if (!IsValidDate(txtFDate, true) || !IsValidDate(txtTDate, true))
        return;
    // MatchFixedString ignores case, so "north pit" finds "North Pit". An unknown name is refused
    // below, while an empty field may go on as an unlisted return with quarry number 0.
    const int index = cmbMcode->findText(cmbMcode->currentText(), Qt::MatchFixedString);
    if (!cmbMcode->currentText().isEmpty() && index < 0) {
        Ui::MsgBox(QStringLiteral("Select valid party"), Ui::Icon::Exclamation, Ui::Buttons::Ok, QStringLiteral("Validation"));
        cmbMcode->setFocus();
        return;
    }
    // Must come before targetPath, which would turn an empty name into a file called ".xlsx".
    if (txtFileName->text().trimmed().isEmpty()) {
        Ui::MsgBox(QStringLiteral("Enter Valid File Name"), Ui::Icon::Information, Ui::Buttons::Ok, QStringLiteral("Error"));
        txtFileName->setFocus();
        return;
    }
    const QString path = targetPath();
    // No second question for the path the save dialog has settled; another path is asked about
    // now, before time is spent on reading.
    if (path != m_confirmed && !xlsx::mayReplace(path))
        return;

    const bool listed = index >= 0;
    // path and listed are captured by value because the lambda runs in the ending of the reading,
    // after this function may have returned.
    fillGrids(listed ? cmbMcode->itemData(index).toLongLong() : 0, listed,
              [this, path, listed] { writeSheets(path, listed); });
}

// Works in two stages: the grids are copied into snapshots while the window keeps answering, then
// the layout and the saving go to the work's thread with copies of what they need.
void frmExportSheet::writeSheets(const QString& path, bool listed)
{
    // What the three sheets hold, taken from the window before the work
    // lays them out (the return's sheet reads the passes itself).
    const LoginState& s = ls();
    // The parameter is left empty, so rows 3 and 6 of the first sheet stay blank and the period
    // stands in the title on row 5.
    statutory::SheetHeading heading{s.CompanyName,
                                    s.CompanyAdd1 + QLatin1Char(' ') + s.CompanyAdd2 + QLatin1Char(' ') + s.CompanyAdd3,
                                    QString(), lblHead->text()};
    // The grids read a part at a time, the window answering (a year's
    // passes are long); their rows let go on the work's thread that lays
    // them out (or apart, when the reading was cancelled).
    report_output::SnapshotHere patrakRead, passesRead;
    // runHere gives its outcome before the next line runs, which is why this lambda can hold
    // locals by reference; the work started further down captures by value instead.
    const work::LongWork::Outcome outcome = m_work->runHere([&](work::Progress& p) {
        patrakRead.grid = report_output::snapshotInWork(*grdReport, &p);
        if (!p.cancelled())
            passesRead.grid = report_output::snapshotInWork(*grdJavak, &p);
    });
    if (!report_output::readHereCameThrough(outcome))
        return;
    // The remaining fields are read now because the layout runs on another thread, where widgets
    // must not be touched.
    const statutory::FormHInput formH{cmbMcode->currentText(), listed, ParseDate(txtFDate->text()),
                                      ParseDate(txtTDate->text()), txtRoyalTi->text(), txtBookNoF->text(),
                                      txtBookNoT->text()};
    const QString passesParameter = lblName->text();
    // true asks for database connections on the work's thread: writeFormHSheet reads through
    // CnYear() there, whereas the other two sheets come from the snapshots.
    statutory::writeWorkbookInWork(
        *m_work, path, true,
        [heading, patrak = std::move(patrakRead.grid), passes = std::move(passesRead.grid), formH,
         passesParameter](xlsx::CanvasBook& book, QString* error) {
            xlsx::SheetCanvas& first = book.add(QStringLiteral("Sheet1"));
            statutory::writeSheetHeading(first, heading, patrak.colCount());
            // Captions go on row 7, straight below the heading's last row, so the first row of the
            // register lands on row 8.
            statutory::copyGrid(first, patrak, 7, {0});
            // The reason is left in error and becomes the message the user sees; returning false
            // keeps the file from being written.
            if (!statutory::writeFormHSheet(CnYear(), formH, book.add(QStringLiteral("Sheet2")), error))
                return false;
            xlsx::SheetCanvas& third = book.add(QStringLiteral("Sheet3"));
            // Company and address are kept from the first sheet; the title and the parameter are
            // replaced, so here rows 3 and 6 carry the month line from lblName.
            statutory::SheetHeading passHeading = heading;
            passHeading.title = QStringLiteral("`Form H' PART - 2");
            passHeading.parameter = passesParameter;
            statutory::writeSheetHeading(third, passHeading, passes.colCount());
            statutory::copyGrid(third, passes, 7, {1});
            third.activate();
            return true;
        },
        [this] { close(); });
}

void frmExportSheet::closeEvent(QCloseEvent* e)
{
    const QDate from = ParseDate(txtFDate->text()), to = ParseDate(txtTDate->text());
    // A window that was never shown has no period of its own to store, and an incomplete or
    // impossible date must not replace the remembered one.
    if (m_loaded && CnYear().isOpen() && from.isValid() && to.isValid())
        report_output::savePeriodAsWindowCloses(CnYear(), kKey, from, to);
    QWidget::closeEvent(e);
}
