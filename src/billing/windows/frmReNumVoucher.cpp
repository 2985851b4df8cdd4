/*
 * Fills a grid with one row per voucher book and hands the ticked rows to
 * olderbills::RenumberBooks. The first show loads the grid. The confirmed button then copies the
 * ticked rows into plain lists, so that the worker never reads a widget. LongWork runs two
 * functions in turn: the first does the renumbering and reports progress, the second receives the
 * outcome and tells the user. A shared RenumberResult carries the answer from one to the other,
 * and m_work->running() keeps the window from closing in between.
 */
#include "frmReNumVoucher.h"

#include "billing/older/VoucherRenumber.h"
#include "core/LoginState.h"
#include "core/entry/ClsEntry.h"
#include "core/work/LongWork.h"
#include "platform/PushButton.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

frmReNumVoucher::frmReNumVoucher(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReNumVoucher"));
    setWindowTitle(QStringLiteral("Voucher Re-numbring"));
    setModal(true);
    auto* note = new QLabel(
        QStringLiteral("Note : Renumbering will erase all old vouchers and will be replaced with new voucher no."), this);
    note->setStyleSheet(QStringLiteral("color: #800000;"));
    lblHead = new QLabel(this);
    lblHead->setObjectName(QStringLiteral("lblHead"));
    lblHead->setFrameShape(QFrame::Box);
    lblHead->setStyleSheet(QStringLiteral("color: #800000; font-weight: bold;"));
    grdReport = new Grid(this);
    grdReport->setObjectName(QStringLiteral("grdReport"));
    grdReport->setCols(Cols);
    grdReport->setFixedRows(1);
    grdReport->setRows(1);
    const char* headings[Cols] = {"Transcation Name", "Book",   "Select",       " Start From No  ", "Total Entry",
                                  "Ledger",           "Stock",  "Bill To Bill", ""};
    const int widths[Cols] = {3375, 600, 630, 1455, 1110, 720, 585, 945, 0};
    for (int c = 0; c < Cols; ++c) {
        grdReport->setTextMatrix(0, c, QLatin1String(headings[c]));
        grdReport->setColWidthTwips(c, widths[c]);
        // Only the tick and the start number may be changed; the beforeEdit handler at the end of
        // the constructor holds the same rule, so a new editable column has to be added in both
        // places.
        grdReport->setColEditable(c, c == ColSelect || c == ColStart);
    }
    // The hidden column only carries each book's mltFile from load() to cmdOK_Click, which passes
    // it back to the renumbering with the row.
    grdReport->setColHidden(ColMltFile, true);
    grdReport->setEditable(true);
    pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    pb->hide();
    cmdOK = new PushButton(QStringLiteral("&Done"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdExit = new PushButton(QStringLiteral("&Cancel"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    for (QPushButton* b : {cmdOK, cmdExit})
        b->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(pb, 1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdExit);
    auto* top = new QVBoxLayout(this);
    top->addWidget(note);
    top->addWidget(lblHead);
    top->addWidget(grdReport, 1);
    top->addLayout(buttons);
    resize(720, 420);

    connect(cmdOK, &QPushButton::clicked, this, &frmReNumVoucher::cmdOK_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    m_work = new work::LongWork(this);
    m_work->showOn(lblHead, pb, cmdExit);
    connect(grdReport, &Grid::beforeEdit, this,
            [](int, int c, bool& cancel) { cancel = c != ColSelect && c != ColStart; });
}

void frmReNumVoucher::showEvent(QShowEvent* e)
{
    load();
    QDialog::showEvent(e);
}

void frmReNumVoucher::load()
{
    // A show event can come more than once in a window's life. The flag keeps a second one from
    // adding every book again and losing the ticks. It is set before the read, so a read that
    // failed is not tried again by this window.
    if (m_loaded)
        return;
    m_loaded = true;
    QList<olderbills::VoucherBook> books;
    QString error;
    if (!olderbills::LoadVoucherBooks(CnYear(), &books, &error)) {
        Ui::MsgBox(error, Ui::Icon::Critical, Ui::Buttons::Ok, QStringLiteral("Stop !!!"));
        return;
    }
    GridModel* m = grdReport->gridModel();
    auto tick = [m](int r, int c, bool on) { m->setCheckState(r, c, on ? Qt::Checked : Qt::Unchecked); };
    for (const olderbills::VoucherBook& b : books) {
        // A negative document count leaves the total cell blank, while 0 is shown as a number. The
        // values follow the order of enum Col; the empty ones are the tick columns, set just
        // below.
        const int r = grdReport->addRow({b.name, b.dbc, QString(), b.fromNo,
                                         b.documents < 0 ? QString() : QString::number(b.documents), QString(),
                                         QString(), QString(), b.mltFile});
        tick(r, ColSelect, false);
        tick(r, ColLedger, b.ledger);
        tick(r, ColStock, b.stock);
        tick(r, ColBillwise, b.billwise);
        m->setBackColor(r, ColSelect, QColor(0xF0, 0xF0, 0xF0));
        m->setBackColor(r, ColStart, QColor(0xF0, 0xF0, 0xF0));
        m->setForeColor(r, ColTotal, QColor(0xFF, 0, 0));
    }
    // The books' names and codes whole.
    grdReport->widenToContents(ColName, ColBook);
}

void frmReNumVoucher::cmdOK_Click()
{
    if (Ui::MsgBox(QStringLiteral("Are you sure you want to Start Re-Numbering"), Ui::Icon::Question,
                   Ui::Buttons::YesNo, QStringLiteral("Start Re-Numbering")) != Ui::Answer::Yes)
        return;
    // An edit still open in a cell is ended first, because the start numbers are read from the
    // grid's text right after.
    grdReport->finishEditing();
    GridModel* m = grdReport->gridModel();
    // The lists books, rows and names are filled together, so one index means the same book in
    // books and names; the progress report relies on this when it looks up names[s.book].
    QList<olderbills::RenumberBook> books;
    QList<int> rows;
    QStringList names;
    for (int r = grdReport->fixedRows(); r < grdReport->rows(); ++r) {
        if (m->checkState(r, ColSelect) != Qt::Checked)
            continue;
        books.append({grdReport->textMatrix(r, ColBook), grdReport->textMatrix(r, ColStart),
                      grdReport->textMatrix(r, ColMltFile), m->checkState(r, ColLedger) == Qt::Checked,
                      m->checkState(r, ColStock) == Qt::Checked, m->checkState(r, ColBillwise) == Qt::Checked});
        rows << r;
        names << grdReport->textMatrix(r, ColName).trimmed();
    }
    // start() takes the two functions and the result has to outlive this method, so both hold a
    // shared pointer to it rather than a reference to a local.
    auto result = std::make_shared<olderbills::RenumberResult>();
    const int n = int(books.size());
    m_work->start(
        [result, books, names, n](work::Progress& p) {
            p.step(QStringLiteral("Checking the books"));
            *result = olderbills::RenumberBooks(CnYear(), books, [&](const olderbills::RenumberStep& s) {
                // Each book counts for 100 units. With 3 books, step 2 of 4 in book 1 (the second)
                // gives 100 + 100 * 2 / 4 = 150 of 300. A book number equal to the count or above
                // it means that the books are done and saving has begun; testing it first also
                // keeps names[s.book] within the list.
                if (s.book >= n)
                    p.step(QStringLiteral("Saving the new numbers"));
                else
                    p.step(QStringLiteral("%1: %2").arg(names[s.book], s.what), 100LL * n,
                           100LL * s.book + 100 * s.step / s.steps);
            });
        },
        [this, result, rows](work::LongWork::Outcome outcome) {
            lblHead->clear();
            if (outcome == work::LongWork::Outcome::Cancelled) {
                Ui::MsgBox(QStringLiteral("Re-Numbering Cancelled. No voucher was renumbered."), Ui::Icon::Information,
                           Ui::Buttons::Ok, QStringLiteral("Cancelled"));
                return;
            }
            // The result is read only after the cancelled and no-connection outcomes have
            // returned; for a lost connection the error comes from m_work instead.
            if (outcome == work::LongWork::Outcome::NoConnection) {
                ClsEntry().GenerateErr(m_work->error().num, m_work->error().desc);
                return;
            }
            if (!result->ok) {
                // The run is one transaction: nothing was renumbered.
                Ui::MsgBox(result->error, Ui::Icon::Critical, Ui::Buttons::Ok, QStringLiteral("Stop !!!"));
                return;
            }
            for (int r : rows)
                grdReport->setTextMatrix(r, ColTotal, QStringLiteral("0"));
            Ui::MsgBox(QStringLiteral("Re-Numbering Completed"), Ui::Icon::Information, Ui::Buttons::Ok,
                       QStringLiteral("Completed"));
            accept();
        });
}

// Cancel and Escape both arrive here. The window has to stay while the work runs, since the
// closing function still writes to lblHead and the grid and calls accept().
void frmReNumVoucher::reject()
{
    if (m_work->running())
        return; // the Cancel button stops the renumbering
    QDialog::reject();
}
