/*
 * Takes a period from two date boxes and has olderbills::ReProcessPassBills set the passes' bill
 * numbers for it. The O.K. button checks the dates, copies them and starts a LongWork with two
 * functions: one does the work and reports progress, the other tells the user how it ended. Both
 * share one ReProcessResult. The window closes itself only after a success; after a cancel or an
 * error it stays open with its dates for another try.
 */
#include "frmReProcessSales.h"

#include "billing/older/PassBillNumbers.h"
#include "core/LoginState.h"
#include "core/routines/Dates.h"
#include "core/routines/Validation.h"
#include "core/work/LongWork.h"
#include "platform/PushButton.h"
#include "platform/Ui.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

frmReProcessSales::frmReProcessSales(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReProcessSales"));
    setWindowTitle(QStringLiteral("Re-Process Sales Bills"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    auto date = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(10);
        e->setPlaceholderText(QStringLiteral("dd-mm-yyyy"));
        return e;
    };
    txtFDate = date("txtFDate");
    txtTDate = date("txtTDate");
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new PushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        return b;
    };
    cmdOk = button("cmdOk", QStringLiteral("&O.K. To Process"));
    cmdCancel = button("cmdCancel", QStringLiteral("&Cancel"));

    auto* dates = new QGridLayout;
    dates->addWidget(new QLabel(QStringLiteral("From Date"), this), 0, 0);
    dates->addWidget(txtFDate, 0, 1);
    dates->addWidget(new QLabel(QStringLiteral("To Date"), this), 0, 2);
    dates->addWidget(txtTDate, 0, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    std::tie(lblProgress, pb) = work::makeProgressWidgets(this);
    auto* top = new QVBoxLayout(this);
    top->addLayout(dates);
    top->addWidget(lblProgress);
    top->addWidget(pb);
    top->addLayout(buttons);

    connect(cmdOk, &QPushButton::clicked, this, &frmReProcessSales::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    m_work = new work::LongWork(this);
    m_work->showOn(lblProgress, pb, cmdCancel);
}

// Cancel and Escape both end here. Closing is held back while the work runs, because its closing
// function still shows messages over this window and calls accept().
void frmReProcessSales::reject()
{
    if (m_work->running())
        return; // the Cancel button stops the work
    QDialog::reject();
}

void frmReProcessSales::cmdOk_Click()
{
    // The To date is checked first, and if it fails the From date is not checked at all, so the
    // user is stopped at one box at a time.
    if (!IsValidDate(txtTDate, true) || !IsValidDate(txtFDate, false))
        return;
    auto r = std::make_shared<olderbills::ReProcessResult>();
    // The dates are read here and copied into the work function, since widgets may be used only
    // from the window's own thread.
    const QDate from = ParseDate(txtFDate->text()), to = ParseDate(txtTDate->text());
    m_work->start(
        [r, from, to](work::Progress& p) {
            p.step(QStringLiteral("Reading the passes and the bills"));
            // The first report opens the writing step with the number of passes as its total;
            // later ones only move the count on. With 500 passes, the first call sets the text and
            // the total of 500, and a later call with 200 written is just done(200). The flag
            // lives outside the callback so that it lasts from one report to the next.
            bool writing = false;
            *r = olderbills::ReProcessPassBills(CnYear(), from, to, [&](qint64 written, qint64 passes) {
                if (!writing)
                    p.step(QStringLiteral("Writing the bill numbers of %1 passes").arg(passes), passes, written);
                else
                    p.done(written);
                writing = true;
            });
        },
        [this, r](work::LongWork::Outcome outcome) {
            if (outcome == work::LongWork::Outcome::Cancelled) {
                Ui::MsgBox(QStringLiteral("Process Cancelled. No pass was changed."), Ui::Icon::Information,
                           Ui::Buttons::Ok, QStringLiteral("Cancelled"));
                return;
            }
            // A lost connection puts its error text into the shared result, so that the failure
            // message below can show it like an error from the processing itself.
            if (outcome == work::LongWork::Outcome::NoConnection)
                r->error = m_work->error().desc;
            if (!r->ok) {
                // Nothing was changed: the whole re-processing is one transaction.
                Ui::MsgBox(r->error, Ui::Icon::Critical, Ui::Buttons::Ok, QStringLiteral("Stop !!!"));
                return;
            }
            Ui::MsgBox(QStringLiteral("Proces Completed Successfully"), Ui::Icon::Information, Ui::Buttons::Ok,
                       QStringLiteral("Done"));
            accept();
        });
}
