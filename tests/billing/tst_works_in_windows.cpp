// Long works of two windows at once on a new site's database, on both
// engines: the challan register's Detail and Bill Generation's run, each
// held on its thread until the test lets it go. Each window shows what its
// work made when that work ends, whichever ends first and whatever another
// window shows meanwhile (its question, its modal window); closing a window
// while the other window's work runs cancels its own work and closes it,
// the other work going on to its end.
#include "BillFixture.h"
#include "HoldWork.h"
#include "Keys.h"
#include "RunDriver.h"
#include "ServerWaitWatch.h"
#include "WindowDriver.h"
#include "billing/tax/SupplyStateLoader.h"
#include "billing/windows/frmBillGeneration.h"
#include "core/WindowRegistry.h"
#include "core/work/LongWork.h"
#include "masters/company/CompanyRules.h"
#include "masters/company/frmCMast.h"
#include "masters/lists/ListWindows.h"
#include "platform/AppEnv.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridModel.h"
#include "report_output/export/frmExport.h"
#include "reports/ReportWindows.h"
#include "reports/framework/ReportDetail.h"
#include "reports/framework/ReportWindow.h"
#include "shell/admin/YearRules.h"
#include "weighbridge/challan/frmChallanEntryTerminal.h"

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <memory>
#include <optional>

using qotest::WindowDriver;
using reports::ReportWindow;

namespace {

// The challan register with April typed in, shown.
std::unique_ptr<ReportWindow> aprilRegister()
{
    std::unique_ptr<ReportWindow> w(
        qobject_cast<ReportWindow*>(WindowRegistry::create(QStringLiteral("rptChlnRegDetail"), nullptr)));
    if (!w || !qotest::showActive(w.get()))
        return nullptr;
    WindowDriver d(w.get());
    if (!d.set("txtFDate", QStringLiteral("01042024")) || !d.set("txtTDate", QStringLiteral("30042024")))
        return nullptr;
    return w;
}

// The register shows April's challans, its work over: the bar gone and its
// buttons given back (Detail, Print, the exit button reading Exit again).
bool registerShown(ReportWindow* w)
{
    const GridModel* m = w->grid()->gridModel();
    QString all;
    for (int r = 0; r < w->grid()->rows(); ++r)
        all += m->rowTexts(r).join(QLatin1Char('|'));
    const auto* exit = w->findChild<QPushButton*>(QStringLiteral("cmdExit"));
    return all.contains(QStringLiteral("BHARAT BUILDERS"))
           && !w->findChild<QProgressBar*>(QStringLiteral("pb"))->isVisible()
           && w->findChild<QPushButton*>(QStringLiteral("cmdDetail"))->isEnabled()
           && w->findChild<QPushButton*>(QStringLiteral("cmdPrint"))->isEnabled() && exit->isEnabled()
           && !exit->text().contains(QStringLiteral("Cancel"));
}

// Bill Generation's party ticked.
const QStringList kBharat{QStringLiteral("BHARAT BUILDERS")};

// Every work held but Bill Generation's list of parties, read again after
// its run.
bool everyWorkButTheList(const QString& step, qint64)
{
    return step != QLatin1String("Reading the parties with challans to bill");
}

const QString kBharatBilled = QStringLiteral("101=AB00001 102=AB00001 103=AB00001 104=- 105=- 106=-");
const QString kNoneBilled = QStringLiteral("101=- 102=- 103=- 104=- 105=- 106=-");

// What another window shows while the Detail ends.
enum Modal { Question, ExportWindow, RecordList };

} // namespace

class TestWorksInWindows : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        WindowRegistry::clear();
        registerReportWindows();
        registerExportWindows();
        AppEnv::forceInternet(true);
    }
    void cleanup()
    {
        AppEnv::forceInternet(std::nullopt);
        WindowRegistry::clear();
    }

    // The register's Detail begun first, then a second work in another
    // window (the register again, or Bill Generation's run); the test lets
    // them end in either order. The window whose work ended shows its
    // rows (or its bills and their message) at once, the other still shows
    // its bar and Cancel; then the other ends and shows its own.
    void worksEndInTheirWindows_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<bool>("secondBills");
        QTest::addColumn<bool>("firstEndsFirst");
        for (const auto& [name, engine] : qotest::engines())
            for (const bool bills : {false, true})
                for (const bool firstFirst : {true, false})
                    QTest::addRow("%s, %s, %s ends first", name, bills ? "register and bill run" : "two registers",
                                  firstFirst ? "first" : "second")
                        << int(engine) << bills << firstFirst;
    }
    void worksEndInTheirWindows()
    {
        QFETCH(int, engine);
        QFETCH(bool, secondBills);
        QFETCH(bool, firstEndsFirst);
        BILL_DB(db, engine);
        Ui::ScriptedUi ui;
        auto first = aprilRegister();
        QVERIFY(first);
        std::unique_ptr<ReportWindow> secondRegister;
        frmBillGeneration bills;
        if (secondBills) {
            QVERIFY(rundrive::readyToBill(&bills, kBharat));
        } else {
            secondRegister = aprilRegister();
            QVERIFY(secondRegister);
        }
        qotest::HeldWorks held(everyWorkButTheList);
        QVERIFY(WindowDriver(first.get()).begin("cmdDetail"));
        QVERIFY(held.held(1));
        if (secondBills)
            QVERIFY(WindowDriver(&bills).begin("cmdOk"));
        else
            QVERIFY(WindowDriver(secondRegister.get()).begin("cmdDetail"));
        QVERIFY(held.held(2));

        const auto secondShown = [&] {
            if (!secondBills)
                return registerShown(secondRegister.get());
            return !bills.pb->isVisible()
                   && ui.messages().contains(QStringLiteral("Generate Successfully\nBill No : AB00001"));
        };
        const auto working = [](QWidget* w) { return w->findChild<QProgressBar*>(QStringLiteral("pb"))->isVisible(); };
        QWidget* secondWindow = secondBills ? static_cast<QWidget*>(&bills) : secondRegister.get();
        if (firstEndsFirst) {
            held.letGo(0);
            QTRY_VERIFY(registerShown(first.get()));
            QVERIFY(working(secondWindow));
            QVERIFY(!secondShown());
            held.letGo(1);
        } else {
            held.letGo(1);
            QTRY_VERIFY(secondShown());
            QVERIFY(working(first.get()));
            QCOMPARE(first->grid()->rows(), first->grid()->fixedRows());
            held.letGo(0);
            QTRY_VERIFY(registerShown(first.get()));
        }
        QTRY_VERIFY(secondShown());
        QCOMPARE(billfix::marks(db.main()), secondBills ? kBharatBilled : kNoneBilled);
    }

    // The register's Detail held while another window shows what waits for
    // the clerk: Bill Generation's "Done" box (a real message box), another
    // register's export window (a modal window, its own loop) or the
    // challan window's record list (View, reading its rows on a thread of
    // its own). The Detail let go ends while it is open: its rows show and
    // its buttons are given back at once, the box or window still open.
    void detailEndsUnderAnotherWindowsModal_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<int>("modal");
        for (const auto& [name, engine] : qotest::engines()) {
            QTest::addRow("%s, a question", name) << int(engine) << int(Question);
            QTest::addRow("%s, a modal window", name) << int(engine) << int(ExportWindow);
            QTest::addRow("%s, the record list", name) << int(engine) << int(RecordList);
        }
    }
    void detailEndsUnderAnotherWindowsModal()
    {
        QFETCH(int, engine);
        QFETCH(int, modal);
        BILL_DB(db, engine);
        QTemporaryDir none;
        AppEnv::registry()->setValue(QStringLiteral("Serial/CommPort1"), none.filePath(QStringLiteral("no-port")));
        registerListWindows();
        Ui::ScriptedUi ui;
        auto detail = aprilRegister();
        QVERIFY(detail);
        frmBillGeneration bills;
        std::unique_ptr<ReportWindow> other;
        std::unique_ptr<frmChallanEntryTerminal> challans;
        if (modal == Question) {
            QVERIFY(rundrive::readyToBill(&bills, kBharat));
        } else if (modal == ExportWindow) {
            other = aprilRegister();
            QVERIFY(other);
            QVERIFY(WindowDriver(other.get()).press("cmdDetail"));
        } else {
            challans = std::make_unique<frmChallanEntryTerminal>();
            challans->CanAdd = challans->CanEdit = challans->CanDelete = true;
            challans->load();
            QTRY_VERIFY(challans->opened()); // its reads, as the clerk waits for them
            QVERIFY(qotest::showActive(challans.get()));
        }
        qotest::HeldWorks held([](const QString& step, qint64) { return step == reports::detailStep(); });
        QVERIFY(WindowDriver(detail.get()).begin("cmdDetail"));
        QVERIFY(held.held(1));

        // While the modal box or window runs its loop: the Detail let go,
        // its rows waited for, then the box or window closed.
        bool shownUnder = false, stillOpen = false;
        const auto underModal = [&] {
            held.letGo(0);
            shownUnder = QTest::qWaitFor([&] { return registerShown(detail.get()); }, 60000);
            QWidget* open = QApplication::activeModalWidget();
            stillOpen = open != nullptr && open->isVisible();
            if (open)
                QTest::keyClick(open, Qt::Key_Escape);
        };
        if (modal == Question) {
            ui.showRealBox();
            ui.onMessage([&](const Ui::Shown&) { QTimer::singleShot(0, underModal); });
            QVERIFY(WindowDriver::click(bills.cmdOk));
            QCOMPARE(ui.messages(), QStringList{QStringLiteral("Generate Successfully\nBill No : AB00001")});
        } else {
            ui.onModal([&](QWidget* w) {
                QTimer::singleShot(0, underModal);
                return static_cast<QDialog*>(w)->exec();
            });
            if (modal == ExportWindow)
                QVERIFY(WindowDriver(other.get()).press("cmdExport"));
            else
                QVERIFY(WindowDriver::click(challans->cmdView));
            QCOMPARE(ui.shown().size(), size_t(1));
            QCOMPARE(ui.shown().front().text, QLatin1String(modal == ExportWindow ? "frmExport" : "frmView"));
        }
        QVERIFY(shownUnder);
        QVERIFY(stillOpen);
    }

    // Closing a window while the other window's work runs: the closed
    // window's work is cancelled and the window closes once it has stopped,
    // the other work held all the while; let go, the other work ends as it
    // would have. The register closes with its frame in the main window's
    // area; a closed Bill Generation makes no bill.
    void closingAWindowWhileAnotherWorks_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<bool>("closeRegister");
        for (const auto& [name, engine] : qotest::engines()) {
            QTest::addRow("%s, the register closed", name) << int(engine) << true;
            QTest::addRow("%s, Bill Generation closed", name) << int(engine) << false;
        }
    }
    void closingAWindowWhileAnotherWorks()
    {
        QFETCH(int, engine);
        QFETCH(bool, closeRegister);
        BILL_DB(db, engine);
        Ui::ScriptedUi ui;
        QMdiArea area;
        area.resize(1000, 700);
        QVERIFY(qotest::showActive(&area));
        auto made = aprilRegister();
        QVERIFY(made);
        QPointer<ReportWindow> detail = made.release();
        QPointer<QMdiSubWindow> frame = area.addSubWindow(detail);
        frame->show();
        frmBillGeneration bills;
        QVERIFY(rundrive::readyToBill(&bills, kBharat));

        qotest::HeldWorks held(everyWorkButTheList);
        QVERIFY(WindowDriver(&bills).begin("cmdOk"));
        QVERIFY(held.held(1));
        QVERIFY(WindowDriver(detail.data()).begin("cmdDetail"));
        QVERIFY(held.held(2));

        if (closeRegister) {
            QVERIFY(!frame->close()); // its work stops first
            QVERIFY(detail->isVisible());
            held.letGo(1);
            QTRY_VERIFY(!frame);
            QVERIFY(!detail);
            QVERIFY(bills.pb->isVisible()); // the run still held
            QCOMPARE(billfix::marks(db.main()), kNoneBilled);
            held.letGo(0);
            QTRY_VERIFY(!bills.pb->isVisible());
            QCOMPARE(billfix::marks(db.main()), kBharatBilled);
            QCOMPARE(ui.messages(), QStringList{QStringLiteral("Generate Successfully\nBill No : AB00001")});
        } else {
            QVERIFY(!bills.close());
            QVERIFY(bills.isVisible());
            held.letGo(0);
            QTRY_VERIFY(!bills.isVisible());
            QCOMPARE(ui.messages(), QStringList{QStringLiteral("Bill Generation Cancelled. No bill was made.")});
            QCOMPARE(billfix::marks(db.main()), kNoneBilled);
            QVERIFY(detail->findChild<QProgressBar*>(QStringLiteral("pb"))->isVisible()); // still held
            held.letGo(1);
            QTRY_VERIFY(registerShown(detail.data()));
            QVERIFY(frame->isVisible());
        }
    }

    // PostgreSQL: Bill Generation's run ends while another Bill Generation
    // window's look at a typed invoice number (the box left) waits on the
    // station's server process, stopped. What follows the run reads through
    // the station's connection (the next number): it waits for that call to
    // end, and then shows the run's end, with nothing refused.
    void runEndsWhileAnotherWindowsCallWaits()
    {
        if (!qotest::pgAvailable())
            QSKIP("no PostgreSQL server");
        BILL_DB(db, qotest::Engine::PostgreSQL);
        AppEnv::registry()->setValue(QStringLiteral("Server/ConnectTimeout"), 1);
        QVERIFY(CnYear().reopen()); // with the station's server wait
        std::unique_ptr<Connection> direct = db.openSecond();
        Ui::ScriptedUi ui;
        frmBillGeneration bills, other;
        QVERIFY(rundrive::readyToBill(&bills, kBharat));
        WindowDriver second(&other);
        QVERIFY(second.show() && second.set("txtInvno", QStringLiteral("AB00009")));
        qotest::HeldWorks held(everyWorkButTheList);
        QVERIFY(WindowDriver(&bills).begin("cmdOk"));
        QVERIFY(held.held(1));

        std::optional<qotest::StoppedServerProcess> silent;
        silent.emplace(CnYear().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong());
        int looks = 0, looksSinceCommit = 0;
        bool endShownUnder = true;
        QStringList toldUnder{QStringLiteral("(not looked)")};
        qotest::ServerWaitWatch watch([&](QWidget*) {
            if (++looks == 1) {
                held.letGo(0);
                return false;
            }
            if (direct->scalar(QStringLiteral("SELECT COUNT(*) FROM Sale")).toInt() == 0 || ++looksSinceCommit < 10)
                return false;
            endShownUnder = !bills.pb->isVisible();
            toldUnder = ui.messages();
            silent.reset();
            return true;
        });
        QVERIFY(WindowDriver::clickInto(other.txtInvno));
        WindowDriver::key(Qt::Key_Tab);
        QVERIFY(WindowDriver::worksEnded());
        QVERIFY2(!endShownUnder, "the run's end was shown while the other window's call waited");
        QCOMPARE(toldUnder, QStringList());
        QTRY_VERIFY(!bills.pb->isVisible());
        QCOMPARE(ui.messages(), QStringList{QStringLiteral("Generate Successfully\nBill No : AB00001")});
        QCOMPARE(bills.txtInvno->text(), QStringLiteral("AB00002"));
        QCOMPARE(billfix::marks(db.main()), kBharatBilled);
    }

    // The company master saved with a GST number of another state while
    // Bill Generation's run is held: the login shows the new number at once,
    // and the run bills as the company was when it began. DEEPAK TRADERS
    // (Maharashtra) takes IGST from the company in Gujarat; read with the
    // saved number (Maharashtra) the run would have refused that tax type.
    void runBillsTheCompanyAsItBegan_data() { QO_ENGINE_DATA(); }
    void runBillsTheCompanyAsItBegan()
    {
        QFETCH(int, engine);
        BILL_DB(db, engine);
        QVERIFY(billfix::otherStateParty(db.main()));
        QVERIFY(db.main().exec("UPDATE CompanyMast SET DataPrefix = 'QO', DataPath = '/data' WHERE ccode = ?",
                               {ls().CompanyCode}));
        Ui::ScriptedUi ui;
        frmBillGeneration bills;
        QVERIFY(rundrive::readyToBill(&bills, {QStringLiteral("DEEPAK TRADERS")}));
        QCOMPARE(bills.cmbType->currentText(), QStringLiteral("IGST 5%"));

        qotest::HeldWorks held(everyWorkButTheList);
        QVERIFY(WindowDriver(&bills).begin("cmdOk"));
        QVERIFY(held.held(1));
        frmCMast master;
        master.CanEdit = true;
        master.load();
        QTRY_VERIFY(master.opened()); // its reads, as the clerk waits for them (the run stays held)
        WindowDriver m(&master);
        QVERIFY(m.press("cmdEdit"));
        QVERIFY(m.set("txtGSTNo", QStringLiteral("27AAACT1234A1Z5")));
        QVERIFY(m.press("cmdSave"));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        QCOMPARE(ls().CompanyGstNo, QStringLiteral("27AAACT1234A1Z5"));

        held.letGo(0);
        QTRY_VERIFY(!bills.pb->isVisible());
        QCOMPARE(ui.messages(), QStringList{QStringLiteral("Generate Successfully\nBill No : AB00001")});
        QCOMPARE(billfix::pairs(db.main(), "SELECT InvoiceNo, CASE WHEN CSTTaxAmt > 0 AND VatTaxAmt = 0 THEN 'IGST' "
                                           "ELSE 'SGST' END FROM Sale WHERE Pmid = 14"),
                 QStringLiteral("AB00001=IGST"));
    }

    // A work reading the login values over and over (the company's state
    // for its bills, the company and year) while the window's thread saves
    // the company master and changes the company and year again and again:
    // each read gives the values as they were when the work began.
    void loginChangedWhileAWorkReads_data() { QO_ENGINE_DATA(); }
    void loginChangedWhileAWorkReads()
    {
        QFETCH(int, engine);
        BILL_DB(db, engine);
        QVERIFY(billfix::companyInGujarat(db.main()));
        const int company = ls().CompanyCode, year = ls().CurrentYearId;
        const QString name = ls().CompanyName, yearCode = ls().YearCode;
        QWidget window;
        work::LongWork work(&window);
        std::atomic_bool stop{false};
        auto reads = std::make_shared<std::atomic_int>(0);
        auto wrong = std::make_shared<QStringList>();
        bool ended = false;
        QVERIFY(work.start(
            [&stop, reads, wrong, company, yearCode](work::Progress&) {
                while (!stop) {
                    const QString state = billtax::CompanyStateCode(CnYear());
                    const LoginState& s = ls();
                    if (state != QLatin1String("24") || s.CompanyGstNo != QLatin1String("24AAACT1234A1Z5")
                        || s.CompanyCode != company || s.YearCode != yearCode)
                        *wrong << state + QLatin1Char(' ') + s.CompanyGstNo;
                    ++*reads;
                }
            },
            [&ended](work::LongWork::Outcome) { ended = true; }));
        // Another state's number saved, then the login's company and year
        // chosen again (which reads the saved row), and the first number back.
        const QStringList numbers = {QStringLiteral("27AAACT1234A1Z5"), QStringLiteral("24AAACT1234A1Z5")};
        for (int i = 0; i < 300 || *reads < 300; ++i) {
            QVERIFY(db.main().exec("UPDATE CompanyMast SET GSTNo = ? WHERE ccode = ?", {numbers[i % 2], company}));
            QVERIFY(company::RefreshCompanyLoginValues(db.main(), company));
            QString error;
            QVERIFY2(years::ChangeCompanyYear(company, name, year, &error), qPrintable(error));
            QCOMPARE(ls().CompanyGstNo, numbers[i % 2]);
        }
        stop = true;
        QTRY_VERIFY(ended);
        QVERIFY2(wrong->isEmpty(), qPrintable(wrong->mid(0, 5).join('\n')));
    }
};

QTEST_MAIN(TestWorksInWindows)
#include "tst_works_in_windows.moc"
