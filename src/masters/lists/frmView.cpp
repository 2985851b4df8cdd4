#include "frmView.h"

#include "ListLook.h"
#include "ListReading.h"
#include "ListRules.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/contracts/GridOutput.h"
#include "core/contracts/RecordListSheet.h"
#include "core/routines/ComboAutoComplete.h"
#include "core/work/LongWork.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/TypedText.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridSnapshot.h"
#include "platform/xlsx/XlsxWriter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <memory>
#include <utility>
#include <vector>

frmView::frmView(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmView"));
    setWindowTitle(QStringLiteral("View"));
    ls().ViewSelectedId.clear();

    lists::setBackground(this, QColor(0xC1, 0xDD, 0xFB));
    txtSearch = lists::makeSearchBox(this, QStringLiteral("Arial"), 9.75, QColor(0, 0, 0x80));
    // The records are found by their numbers as a person reads them.
    keepsNoInvisibleMarks(txtSearch);
    auto* lblSearch = new QLabel(QStringLiteral("&Search :"), this);
    lblSearch->setBuddy(txtSearch);

    cmbSearchBy = new QComboBox(this);
    cmbSearchBy->setObjectName(QStringLiteral("cmbSearchBy"));
    cmbSearchBy->setEditable(true);
    cmbSearchBy->setMinimumContentsLength(16);
    installComboAutoComplete(cmbSearchBy);
    auto* lblBy = new QLabel(QStringLiteral("Index/Search by"), this);
    lblBy->setBuddy(cmbSearchBy);
    cmdIndex = lists::makeButton(this, "cmdIndex", QStringLiteral("&Descending"));
    chkWord = new QCheckBox(QStringLiteral("Search  By Word"), this);
    chkWord->setObjectName(QStringLiteral("chkWord"));
    chkWord->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(lblSearch);
    top->addWidget(txtSearch, 2);
    top->addSpacing(12);
    top->addWidget(lblBy);
    top->addWidget(cmbSearchBy, 1);
    top->addWidget(cmdIndex);
    top->addWidget(chkWord);

    m_grid = new Grid(this);
    m_grid->setObjectName(QStringLiteral("grdView"));
    m_grid->setAutoSearch(true);
    m_list = new Grid(this);
    m_list->setObjectName(QStringLiteral("grdList"));
    m_list->hide();

    cmdExit = lists::makeButton(this, "cmdExit", QStringLiteral("E&xit"));
    cmdExit->setToolTip(QStringLiteral("Exit from here (esc)"));
    lblFl = new QLabel(QStringLiteral("File &Name :"), this);
    lblFl->setObjectName(QStringLiteral("lblFl"));
    // The export file: shown as the full path it will have, and typed over
    // freely (a name alone goes into the proposed folder).
    txtFileName = new QLineEdit(QStringLiteral("Desktop"), this);
    txtFileName->setObjectName(QStringLiteral("txtFileName"));
    lblFl->setBuddy(txtFileName);
    cmdBrowse = lists::makeButton(this, "cmdBrowse", QStringLiteral("..."));
    cmdExport = lists::makeButton(this, "cmdExport", QStringLiteral("&Export"));
    cmdPrinit = lists::makeButton(this, "cmdPrinit", QStringLiteral("&Print"));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cmdExit);
    bottom->addStretch(1);
    bottom->addWidget(lblFl);
    bottom->addWidget(txtFileName, 2);
    bottom->addWidget(cmdBrowse);
    bottom->addWidget(cmdExport);
    bottom->addWidget(cmdPrinit);

    // How far the reading of the list has come, while it reads.
    lblRead = new QLabel(this);
    lblRead->setObjectName(QStringLiteral("lblRead"));
    m_reading = new lists::ListReading(m_grid, lblRead, this);

    // Print and Export: the step, the bar, and Exit reading Cancel.
    std::tie(lblProgress, pb) = work::makeProgressWidgets(this);
    m_work = new work::LongWork(this);
    m_work->showOn(lblProgress, pb, cmdExit);

    m_layout = new QVBoxLayout(this);
    m_layout->addLayout(top);
    m_layout->addWidget(m_grid, 1);
    m_layout->addWidget(lblRead);
    m_layout->addWidget(lblProgress);
    m_layout->addWidget(pb);
    m_layout->addLayout(bottom);
    setWindowState(Qt::WindowMaximized);

    txtSearch->installEventFilter(this);
    connect(txtSearch, &QLineEdit::textChanged, this, &frmView::search);
    connect(cmbSearchBy, &QComboBox::currentIndexChanged, this, &frmView::searchByChosen);
    connect(cmdIndex, &QPushButton::clicked, this, &frmView::toggleOrder);
    connect(m_grid, &Grid::returnPressed, this, [this] {
        if (m_grid->isDataRow(m_grid->row()))
            chooseCurrent();
    });
    connect(m_grid, &Grid::cellDoubleClicked, this, [this](int row, int) {
        if (m_grid->isDataRow(row))
            chooseCurrent();
    });
    // Exit closes the window (reject); while Print or Export works it reads
    // Cancel and stops the work instead (the long work takes the close).
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdPrinit, &QPushButton::clicked, this, &frmView::print);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmView::browse);
    connect(cmdExport, &QPushButton::clicked, this, &frmView::exportList);
    connect(m_reading, &lists::ListReading::headingsShown, this, [this] {
        m_grid->setColHidden(0, true);
        fillSearchBy();
    });
    connect(m_reading, &lists::ListReading::ended, this, &frmView::readEnded);
    connect(m_reading, &lists::ListReading::sorted, this, &frmView::enableOutput);
    connect(m_reading, &lists::ListReading::searchSettled, this,
            [this](int row) { settleSearch(txtSearch->text(), row); });
}

frmView::~frmView()
{
    m_reading->stop();
    // The list shown and the print's copy of it (a year's rows each) are let
    // go on a thread of their own, never here.
    for (Grid* g : {m_grid, m_list}) {
        auto rows = std::make_shared<GridModel>();
        rows->swapContents(*g->gridModel());
        work::letGoApart(std::move(rows));
    }
}

void frmView::done(int r)
{
    m_reading->stop();
    QDialog::done(r);
}

bool frmView::reading() const { return m_reading->reading(); }

bool frmView::sorting() const { return m_reading->sorting(); }

void frmView::setRecordList(const RecordListRequest& request)
{
    Qry = request.Qry;
    Cn = request.Cn;
    ReturnField = request.ReturnField;
    ShowReturnField = request.ShowReturnField;
    IntSortKey = request.IntSortKey;
    if (!request.Caption.isEmpty())
        setWindowTitle(request.Caption);
}

QString frmView::masterTxtPath() { return AppEnv::path(QStringLiteral("Master.txt")); }

void frmView::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_loaded) {
        m_loaded = true;
        load();
        if (txtFileName->text() == QLatin1String("Desktop"))
            txtFileName->setText(QDir::toNativeSeparators(QDir(lists::exportFolder()).filePath(windowTitle())));
    }
    txtSearch->setFocus();
}

void frmView::load()
{
    ls().ViewSelectedId.clear();
    if (!Cn)
        Cn = &CnYear();
    m_searchCol = 1;
    BindView(Qry);
}

void frmView::BindView(const SqlCond& qry)
{
    m_chooseWhenFound = false;
    m_reading->start(*Cn, qry);
    enableOutput();
}

void frmView::enableOutput()
{
    cmdPrinit->setEnabled(!m_reading->busy());
    cmdExport->setEnabled(!m_reading->busy());
}

void frmView::readEnded(bool ok, const QString& code, const QString& text)
{
    enableOutput();
    if (!ok)
        lists::showQueryError(code, text);
}

void frmView::fillSearchBy()
{
    m_filling = true;
    cmbSearchBy->clear();
    for (int c = 1; c < m_grid->cols(); ++c)
        cmbSearchBy->addItem(m_grid->textMatrix(0, c), c);
    if (cmbSearchBy->count() > 0)
        cmbSearchBy->setCurrentIndex(0);
    m_filling = false;
}

void frmView::search(const QString& text)
{
    m_chooseWhenFound = false;
    int r = -1;
    if (m_reading->find(text, m_searchCol, &r) != lists::ListReading::Found::Waiting)
        settleSearch(text, r);
}

void frmView::settleSearch(const QString& text, int r)
{
    m_lastSearch.ran(text, r >= 0);
    const bool choose = std::exchange(m_chooseWhenFound, false);
    if (text.trimmed().isEmpty())
        return;
    if (r < 0) {
        lists::showNotFound();
        if (choose)
            reject(); // Enter after a text that matched nothing chooses nothing
        return;
    }
    m_grid->setTopRow(r);
    m_grid->setCurrentCell(r, m_searchCol);
    if (choose)
        chooseCurrent();
}

void frmView::chooseCurrent()
{
    const int r = m_grid->row();
    ls().ViewSelectedId = m_grid->isDataRow(r) ? m_grid->textMatrix(r, 0) : QString();
    if (ls().ViewSelectedId.isEmpty())
        reject();
    else
        accept();
}

bool frmView::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == txtSearch && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // A search waiting for rows still to come chooses the row it
            // finds; after a text that matched no row, nothing is chosen.
            if (m_reading->searchWaiting())
                m_chooseWhenFound = true;
            else if (m_lastSearch.matchedNothing())
                reject();
            else
                chooseCurrent();
            return true;
        }
        if (key == Qt::Key_Down) {
            m_grid->setFocus();
            const int r = m_grid->row();
            if (m_grid->isDataRow(r))
                m_grid->setCurrentCell(r, m_searchCol);
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void frmView::searchByChosen(int index)
{
    if (m_filling || index < 0)
        return;
    const int c = cmbSearchBy->itemData(index).toInt();
    if (c < 1 || c >= m_grid->cols())
        return;
    cmdIndex->setText(QStringLiteral("&Descending"));
    m_searchCol = c;
    m_reading->sort(c, Qt::AscendingOrder);
    enableOutput();
}

void frmView::toggleOrder()
{
    if (cmdIndex->text().mid(1, 1) == QLatin1String("A")) {
        cmdIndex->setText(QStringLiteral("&Descending"));
        m_reading->sort(m_searchCol, Qt::AscendingOrder);
    } else {
        cmdIndex->setText(QStringLiteral("&Ascending"));
        m_reading->sort(m_searchCol, Qt::DescendingOrder);
    }
    enableOutput();
}

namespace {
// The list as the grid shows it: its columns and heading row, and its rows'
// texts in parts (a few large blocks, made and let go cheaply on any thread).
struct ShownList {
    GridSnapshot headings;
    std::vector<GridModel::PackedTexts> parts;
};

// The grid's rows copied out a part at a time, the window answering between
// the parts; the password columns copied empty. False when Cancel gave it up.
bool readShown(work::LongWork& work, const Grid& grid, ShownList* shown)
{
    const GridModel* m = grid.gridModel();
    const QSet<int> secret = lists::secretColumns(m->rowTexts(0));
    shown->headings = GridSnapshot::headingsOf(grid);
    // A part of 2,000 rows of a year's challans is copied in about 10 ms
    // (5,000 took 20-130 ms on a busy machine, each a wait of the window).
    constexpr int kPart = 2000;
    return work.runHere([&](work::Progress& p) {
        const int rows = m->dataRows();
        for (int done = 0; done < rows; done += kPart) {
            if (!p.tell(QStringLiteral("Reading the grid"), done, rows))
                return;
            shown->parts.emplace_back();
            m->copyRows(done, done + kPart, &shown->parts.back(), secret);
        }
        p.tell(QStringLiteral("Reading the grid"), rows, rows);
    }) == work::LongWork::Outcome::Done;
}
} // namespace

void frmView::print()
{
    // The printed copy and the comma-separated one (Master.txt) are made
    // from the rows copied out, on the work's thread, into a model apart
    // that the hidden copy takes.
    auto shown = std::make_shared<ShownList>();
    if (!readShown(*m_work, *m_grid, shown.get())) {
        work::letGoApart(std::move(shown)); // the rows copied before Cancel
        return;
    }
    auto copy = std::make_shared<GridModel>();
    copy->copyShape(*m_grid->gridModel());
    struct Made {
        bool saved = false;
        QString error;
    };
    auto made = std::make_shared<Made>();
    m_work->startWithoutDatabase(
        [shown, copy, made, path = masterTxtPath()](work::Progress& p) {
            const qint64 parts = qint64(shown->parts.size());
            copy->beginAppend();
            for (qint64 i = 0; i < parts && p.tell(QStringLiteral("Making the printed copy"), i, parts); ++i) {
                const GridModel::PackedTexts* part[] = {&shown->parts[size_t(i)]};
                copy->appendRows(part);
            }
            copy->endAppend();
            shown->parts.clear();
            if (p.cancelled())
                return;
            made->saved = copy->saveCsv(path, &made->error, {}, [&p](int done, int total) {
                return p.tell(QStringLiteral("Writing Master.txt"), done, total);
            });
        },
        [this, copy, made](work::LongWork::Outcome outcome) mutable {
            // What the copy holds as this ends is let go apart, never here:
            // the rows of a print given up, or, once swapped in, those the
            // hidden copy held from an earlier print.
            const auto letGo = qScopeGuard([&copy] { work::letGoApart(std::move(copy)); });
            if (outcome != work::LongWork::Outcome::Done)
                return; // given up: no print window
            if (!made->saved)
                Ui::MsgBox(QStringLiteral("Master.txt could not be written.\n") + made->error, Ui::Icon::Exclamation);
            m_list->gridModel()->swapContents(*copy);
            work::letGoApart(std::move(copy));
            for (int c = 0; c < m_list->cols(); ++c) {
                m_list->setColWidth(c, m_grid->colWidth(c));
                m_list->setColHidden(c, c == 0 || m_list->textMatrix(0, c).isEmpty());
            }
            contracts::GridOutputRequest request;
            request.grid = m_list;
            request.report = windowTitle();
            contracts::showGridOutput(contracts::GridOutput::Print, request, this);
        });
}

void frmView::browse()
{
    const QString proposed = lists::exportFilePath(txtFileName->text(), lists::exportFolder());
    QString f = Ui::getSaveFileName(this, QStringLiteral("Save As"), proposed,
                                    QStringLiteral("Spreadsheet Files (*.xlsx)"));
    if (f.isEmpty())
        return; // cancelled: the file name stays as it was
    if (f.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        f.chop(5);
    txtFileName->setText(QDir::toNativeSeparators(f));
}

void frmView::exportList()
{
    if (txtFileName->text() == QLatin1String("Desktop"))
        txtFileName->setText(QDir::toNativeSeparators(QDir(lists::exportFolder()).filePath(windowTitle())));
    const QString path = lists::exportFilePath(txtFileName->text(), lists::exportFolder());
    if (path.isEmpty()) {
        Ui::MsgBox(QStringLiteral("Enter the name of the file to export to."), Ui::Icon::Exclamation,
                   Ui::Buttons::Ok, QStringLiteral("Export"));
        txtFileName->setFocus();
        return;
    }
    if (QFileInfo::exists(path)
        && Ui::MsgBox(QDir::toNativeSeparators(path) + QStringLiteral(" already exists.\nDo you want to replace it?"),
                      Ui::Icon::Question, Ui::Buttons::YesNo, QString(), Ui::Answer::No)
            != Ui::Answer::Yes)
        return;

    // The grid's rows copied out a part at a time, the window answering;
    // the workbook laid out and written on the work's thread, beside the
    // name chosen until it is whole.
    auto shown = std::make_shared<ShownList>();
    if (!readShown(*m_work, *m_grid, shown.get())) {
        work::letGoApart(std::move(shown)); // the rows copied before Cancel
        Ui::MsgBox(contracts::exportCancelledText(), Ui::Icon::Information, Ui::Buttons::Ok,
                   QStringLiteral("Cancelled"));
        return;
    }
    auto list = std::make_shared<contracts::RecordListSheet>();
    const LoginState& s = ls();
    list->company = s.CompanyName;
    list->address = s.CompanyAdd1 + QLatin1Char(' ') + s.CompanyAdd2 + QLatin1Char(' ') + s.CompanyAdd3;
    list->caption = windowTitle();
    struct Written {
        bool ok = false;
        QString error, notes;
    };
    auto written = std::make_shared<Written>();
    m_work->startWithoutDatabase(
        [shown, list, written, path](work::Progress& p) {
            list->grid = std::move(shown->headings);
            const qint64 parts = qint64(shown->parts.size());
            for (qint64 i = 0; i < parts && p.tell(QStringLiteral("Copying the rows"), i, parts); ++i)
                list->grid.addRows(shown->parts[size_t(i)]);
            shown->parts.clear();
            if (!p.cancelled())
                written->ok = contracts::writeRecordList(
                    *list, path, &written->error, &written->notes,
                    [&p](const QString& step, qint64 done, qint64 total) { return p.tell(step, done, total); });
            list->grid = {}; // its rows let go here, where they were made
        },
        [this, written, path](work::LongWork::Outcome outcome) {
            if (outcome == work::LongWork::Outcome::Cancelled && !written->ok) {
                Ui::MsgBox(contracts::exportCancelledText(), Ui::Icon::Information, Ui::Buttons::Ok,
                           QStringLiteral("Cancelled"));
                return;
            }
            if (!written->ok) {
                Ui::MsgBox(QStringLiteral("The list could not be exported.\n") + written->error, Ui::Icon::Critical);
                return;
            }
            Ui::MsgBox(xlsx::withNotes(QStringLiteral("The list is exported to ") + QDir::toNativeSeparators(path),
                                       written->notes),
                       Ui::Icon::Information, Ui::Buttons::Ok, QStringLiteral("Export"));
            reject();
        });
}
