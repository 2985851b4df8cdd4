// Every print dialog on a machine of two printers, one of them the system's
// default: the dialog proposes the default (not the first of the list), keeps
// the printer the clerk chooses by its name, so that a printer added to the
// machine (listed before it) does not move the choice, and proposes the
// default again once the chosen printer is taken away.
#include "Keys.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/contracts/SlipPrintRequest.h"
#include "invoicing/bills/frmBillPrinting.h"
#include "invoicing/quotations/frmPrinting.h"
#include "invoicing/vouchers/frmPrinter.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/print/Printers.h"
#include "report_output/gridprint/frmFlxGridPrint.h"
#include "report_output/printoption/frmPrintOption.h"
#include "report_output/settings/ReportSettings.h"
#include "statutory/forms/ReturnWindows.h"
#include "weight_slips/SlipPrintDialog.h"
#include "weight_slips/SlipProfile.h"

#include <QComboBox>
#include <QDialog>
#include <QTest>

namespace {

using qotest::WindowDriver;

const QString kDotMatrix = QStringLiteral("Dot Matrix LX300");
const QString kLaser = QStringLiteral("Office Laser");
const QString kInkjet = QStringLiteral("Accounts Inkjet");

// A print dialog as the clerk opens it; closing it as the clerk leaves it
// (keeping its settings).
struct Opened {
    std::unique_ptr<QWidget> window;
    QComboBox* printer = nullptr;
    std::function<void()> leave;
    std::function<void()> beforeChoosing; // what makes the printer box open to a choice
};

SlipPrintRequest slipRequest(const char* dbc, const char* printingName, const char* type)
{
    SlipPrintRequest r;
    r.PrintingName = r.FileName = QLatin1String(printingName);
    r.BillType = QLatin1String(type);
    r.xDbc = QLatin1String(dbc);
    r.BillDate = QDate(2024, 5, 1);
    r.strFltr = {.dbc = QLatin1String(dbc), .yearId = QStringLiteral("2425"), .from = QDate(2024, 4, 1),
                 .to = QDate(2025, 3, 31)};
    return r;
}

// A button of the dialog pressed.
std::function<void()> pressing(QWidget* w, const char* button)
{
    return [w, button] { QVERIFY(WindowDriver(w).press(button)); };
}

Opened openDialog(const QString& which, Grid* grid)
{
    Opened o;
    if (which == QLatin1String("frmPrintOption")) {
        auto* d = new frmPrintOption;
        contracts::GridOutputRequest r;
        r.grid = grid;
        r.report = QStringLiteral("rptSalesStatement");
        r.title = QStringLiteral("Sales Statement");
        d->take(r);
        o.window.reset(d);
        o.leave = pressing(d, "cmdCancel");
        // A report's first printing is set for draft printing, whose
        // printer is the printer port's: graphic printing takes the box.
        o.beforeChoosing = [d] {
            if (WindowDriver(d).read("chkDraftMode") == QLatin1String("1"))
                QVERIFY(WindowDriver(d).press("chkDraftMode"));
        };
    } else if (which == QLatin1String("frmBillPrinting")) {
        auto* d = new invoices::frmBillPrinting;
        d->setSlipPrint(slipRequest("SALE", "SALE", "SALES"));
        o.window.reset(d);
        o.leave = pressing(d, "cmdCancel");
    } else if (which == QLatin1String("frmPrinting")) {
        auto* d = new invoices::frmPrinting;
        d->BillType = QStringLiteral("QUOTS");
        d->xDbc = QStringLiteral("QUOT");
        d->FileName1 = QStringLiteral("quots");
        d->FileName2 = QStringLiteral("quotsl");
        d->load();
        o.window.reset(d);
        o.leave = pressing(d, "cmdCancel");
    } else if (which == QLatin1String("frmPrinter")) {
        auto* d = new invoices::frmPrinter;
        d->StrForm = QStringLiteral("SALE");
        d->load();
        o.window.reset(d);
        o.leave = pressing(d, "cmdCancel");
    } else if (which == QLatin1String("frmFormGPrint")) {
        o.window.reset(WindowRegistry::create(which)); // keeps its settings when it is let go
        o.leave = pressing(o.window.get(), "cmdCancel");
    } else if (which == QLatin1String("frmWtPrint")) {
        auto* d = new slips::SlipPrintDialog(slips::frmWtPrintProfile());
        d->setSlipPrint(slipRequest("RCHL", "Royal", "Royal"));
        o.window.reset(d);
        o.leave = pressing(d, "cmdCancel");
    }
    if (o.window) {
        WindowDriver(o.window.get()).show();
        o.printer = o.window->findChild<QComboBox*>(QStringLiteral("cmbPrinter"));
    }
    return o;
}

// The clerk goes to the printer box and types the start of a printer's
// name: a list box completes it, a drop-down list picks it.
void choosePrinter(QComboBox* box, const QString& start)
{
    QVERIFY(qotest::tabTo("cmbPrinter"));
    if (box->lineEdit())
        WindowDriver::retype(start);
    else
        QTest::keyClicks(QApplication::focusWidget(), start);
}

} // namespace

class tst_PrinterChoice : public QObject {
    Q_OBJECT

    std::unique_ptr<qotest::TestDb> m_db;

private slots:
    void init()
    {
        m_db = std::make_unique<qotest::TestDb>();
        QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
        ls().FinYearFrom = ls().FinYearFrom2 = QDate(2024, 4, 1);
        ls().FinYearTo = ls().FinYearTo2 = QDate(2025, 3, 31);
        AppEnv::forceInternet(true);
        WindowRegistry::clear();
        registerReturnWindows();
    }
    void cleanup()
    {
        Printers::setStandIn({}, {});
        WindowRegistry::clear();
        m_db.reset();
    }

    void proposesTheDefaultAndKeepsTheChoiceByName_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("report print dialog") << "frmPrintOption";
        QTest::newRow("bill print dialog") << "frmBillPrinting";
        QTest::newRow("quotation dialog") << "frmPrinting";
        QTest::newRow("voucher printer selection") << "frmPrinter";
        QTest::newRow("return print window") << "frmFormGPrint";
        QTest::newRow("slip dialog") << "frmWtPrint";
    }
    void proposesTheDefaultAndKeepsTheChoiceByName()
    {
        QFETCH(QString, dialog);
        Ui::ScriptedUi ui;
        Grid grid;
        grid.setCols(2);
        grid.addRow({QStringLiteral("1"), QStringLiteral("RAM TRADERS")});

        // Two printers, the second the default: the first use proposes it.
        Printers::setStandIn({kDotMatrix, kLaser}, kLaser);
        {
            Opened o = openDialog(dialog, &grid);
            QVERIFY(o.window && o.printer);
            QCOMPARE(o.printer->currentText(), kLaser);
            if (o.beforeChoosing)
                o.beforeChoosing();
            choosePrinter(o.printer, QStringLiteral("Dot"));
            QCOMPARE(o.printer->currentText(), kDotMatrix);
            o.leave();
        }
        // A printer added before the chosen one: the choice stays by name.
        Printers::setStandIn({kInkjet, kDotMatrix, kLaser}, kLaser);
        {
            Opened o = openDialog(dialog, &grid);
            QCOMPARE(o.printer->currentText(), kDotMatrix);
            o.leave();
        }
        // The chosen printer taken away: the default is proposed again.
        Printers::setStandIn({kInkjet, kLaser}, kLaser);
        {
            Opened o = openDialog(dialog, &grid);
            QCOMPARE(o.printer->currentText(), kLaser);
            o.leave();
        }
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
    }

    // The report print dialog's first use keeps a font size it can show
    // again: a report whose window made its settings row opens with size 8,
    // not an empty box saved as 0.
    void reportDialogKeepsItsFontSize()
    {
        Ui::ScriptedUi ui;
        Grid grid;
        grid.setCols(2);
        grid.addRow({QStringLiteral("1"), QStringLiteral("RAM TRADERS")});
        report_output::ReportSettingsStore(CnYear()).loadPeriod(QStringLiteral("rptSalesStatement"),
                                                                 ls().FinYearFrom, ls().FinYearTo);
        for (int use = 0; use < 2; ++use) {
            Opened o = openDialog(QStringLiteral("frmPrintOption"), &grid);
            QCOMPARE(WindowDriver(o.window.get()).read("Label6"), QStringLiteral("Font"));
            QCOMPARE(WindowDriver(o.window.get()).read("cmbFontSize"), QStringLiteral("8"));
            o.leave();
        }
        QCOMPARE(CnYear().scalar(QStringLiteral("SELECT FontSize FROM tbReportDate WHERE Report = 'rptSalesStatement'"))
                     .toDouble(),
                 8.0);
    }

    // Direct grid printing has no printer box: it prints on the system's
    // default printer, not on the printer another dialog chose last.
    void directGridPrintingGoesToTheDefault()
    {
        Ui::ScriptedUi ui;
        Printers::setStandIn({kDotMatrix, kLaser}, kLaser);
        QVERIFY(Printers::select(kDotMatrix)); // chosen last in another dialog
        Grid grid;
        grid.setCols(2);
        grid.addRow({QStringLiteral("1"), QStringLiteral("RAM TRADERS")});
        frmFlxGridPrint d;
        contracts::GridOutputRequest r;
        r.grid = &grid;
        d.take(r);
        QStringList printers;
        d.setPrintFunction([&](const Grid&, const report_output::GridPrintJob& job, QString*) {
            printers << job.printer;
            return true;
        });
        QVERIFY(WindowDriver(&d).show());
        QVERIFY(WindowDriver(&d).press("cmdOk"));
        QCOMPARE(printers, QStringList{kLaser});
    }
};

QTEST_MAIN(tst_PrinterChoice)
#include "tst_printer_choice.moc"
