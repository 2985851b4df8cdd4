// Where the pages of a print go, on a machine of two printers (stand-ins that
// keep each job as a file) besides "PDF": every job goes to the printer the
// clerk chose for it, whatever an earlier job used. A tax invoice printed to
// "PDF", then a register on the laser printer, an invoice on the dot matrix
// and both again to "PDF", with the register printed through the system's
// printer dialog between them: each job is one new file where it was sent, and
// no job writes into the file of another. A print that cannot go where the
// clerk sent it says so and writes nothing, and a long register's print or
// preview cancelled while its pages are laid out neither.
#include "../invoicing/InvoiceDbFixture.h"
#include "Keys.h"
#include "PdfText.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "HoldWork.h"
#include "core/LoginState.h"
#include "core/contracts/SlipPrintRequest.h"
#include "invoicing/bills/frmBillPrinting.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridFeed.h"
#include "platform/print/Printers.h"
#include "report_output/print/PrintRun.h"
#include "report_output/printoption/frmPrintOption.h"
#include "report_output/settings/ReportSettings.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QPrintDialog>
#include <QScopeGuard>
#include <QTest>
#include <QThread>

#include <atomic>

namespace {

using qotest::WindowDriver;

const QString kDotMatrix = QStringLiteral("Dot Matrix LX300");
const QString kLaser = QStringLiteral("Office Laser");

// The company of the year with one stored sales bill, 00001.
bool seedBill()
{
    invdb::setCompany();
    ls().FinYearFrom = ls().FinYearFrom2 = QDate(2024, 4, 1);
    ls().FinYearTo = ls().FinYearTo2 = QDate(2025, 3, 31);
    AppEnv::forceInternet(true);
    return invdb::seedMasters(CnYear()) && invdb::insertBill(CnYear(), {1, QStringLiteral("00001")});
}

// The engines a table of cases runs on, with their names.
QList<std::pair<const char*, qotest::Engine>> engines()
{
    QList<std::pair<const char*, qotest::Engine>> out{{"sqlite", qotest::Engine::SQLite}};
    if (qotest::pgAvailable())
        out.append({"postgresql", qotest::Engine::PostgreSQL});
    return out;
}

// The folder the stand-in printers keep their jobs in.
QString jobFolder(const qotest::TestDb& db)
{
    const QString dir = db.home().file(QStringLiteral("jobs"));
    QDir().mkpath(dir);
    return dir;
}

// The bill seeded and the two stand-in printers set up, taking jobs: their
// folder (empty when the bill could not be stored).
QString twoPrinters(const qotest::TestDb& db)
{
    if (!seedBill())
        return QString();
    const QString jobs = jobFolder(db);
    Printers::setStandIn({kDotMatrix, kLaser}, kLaser, jobs);
    return jobs;
}

// Every file a print has written so far: the "PDF" printer's in the data
// folder and the stand-ins' jobs.
QStringList printed(const qotest::TestDb& db, const QString& jobs)
{
    QStringList out;
    for (const QString& dir : {db.home().path(), jobs})
        for (const QString& f : QDir(dir).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name))
            out << QDir(dir).filePath(f);
    return out;
}

// The clerk goes to the printer box and types the start of a printer's
// name: the list box completes it, a drop-down list picks it.
bool choosePrinter(QWidget* dialog, const QString& start)
{
    auto* box = dialog->findChild<QComboBox*>(QStringLiteral("cmbPrinter"));
    if (!box || !qotest::tabTo("cmbPrinter"))
        return false;
    if (box->lineEdit())
        WindowDriver::retype(start);
    else
        QTest::keyClicks(QApplication::focusWidget(), start);
    return true;
}

// The bill print dialog as the sales menu opens it, on bill 00001.
std::unique_ptr<QWidget> billDialog()
{
    auto d = std::make_unique<invoices::frmBillPrinting>();
    SlipPrintRequest r;
    r.PrintingName = r.FileName = r.xDbc = QStringLiteral("SALE");
    r.BillType = QStringLiteral("SALES");
    r.BillDate = QDate(2024, 5, 31);
    r.InvString = QStringLiteral("00001");
    d->setSlipPrint(r);
    return d;
}

// The report print dialog over a register's grid, set for graphic printing
// (a report's first printing is set for draft printing).
std::unique_ptr<QWidget> registerDialog(Grid& grid)
{
    auto d = std::make_unique<frmPrintOption>();
    contracts::GridOutputRequest r;
    r.grid = &grid;
    r.report = QStringLiteral("rptGstSalesRegister");
    r.title = QStringLiteral("GST Sales Register");
    d->take(r);
    return d;
}

// The station's draft print command for a test: a script that copies the
// file it is handed to `out`; taken off again at the end.
struct DraftCommand {
    QString file, out;
    bool ok = false;

    explicit DraftCommand(qotest::TestDb& db)
        : file(db.home().file(QStringLiteral("Scan.Dat"))), out(db.home().file(QStringLiteral("printed.txt")))
    {
        const QString command = db.home().file(QStringLiteral("print.sh"));
        QFile script(command);
        if (!script.open(QIODevice::WriteOnly))
            return;
        script.write(QStringLiteral("#!/bin/sh\nfor a; do last=\"$a\"; done\ncat \"$last\" > \"%1.part\" && mv \"%1.part\" \"%1\"\n")
                         .arg(out)
                         .toUtf8());
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        AppEnv::registry()->setValue(QStringLiteral("DraftPrint/Program"), command);
        AppEnv::registry()->setValue(QStringLiteral("DraftPrint/File"), file);
        ok = true;
    }
    ~DraftCommand()
    {
        AppEnv::registry()->remove(QStringLiteral("DraftPrint/Program"));
        AppEnv::registry()->remove(QStringLiteral("DraftPrint/File"));
    }
    DraftCommand(const DraftCommand&) = delete;
    DraftCommand& operator=(const DraftCommand&) = delete;
};

// A register of 3,000 rows, the last of another party.
void longRegister(Grid& grid)
{
    grid.setCols(2);
    for (int i = 1; i < 3000; ++i)
        grid.addRow({QString::number(i), QStringLiteral("RAM TRADERS")});
    grid.addRow({QStringLiteral("3000"), QStringLiteral("SHREE BUILDERS")});
}

// Opens the dialog, chooses the printer by typing its name and presses
// Print. No printer: the report print dialog's "Printer Manual Setting",
// the system's printer dialog taken as it comes.
bool printThrough(QWidget* dialog, const QString& printer, Ui::ScriptedUi& ui)
{
    WindowDriver d(dialog);
    if (!d.show())
        return false;
    if (d.read("chkDraftMode") == QLatin1String("1") && !d.press("chkDraftMode"))
        return false;
    if (printer.isEmpty()) {
        ui.onModal([](QWidget* w) { return qobject_cast<QPrintDialog*>(w) ? int(QDialog::Accepted) : -1; });
        return d.set("chkPrintManual", QStringLiteral("1")) && d.press("cmdPrint");
    }
    return choosePrinter(dialog, printer) && d.press("cmdPrint");
}

} // namespace

class tst_PrintDestination : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        Printers::setStandIn({}, {});
        AppEnv::forceInternet(std::nullopt);
    }

    void eachJobGoesWhereTheClerkSendsIt_data() { QO_ENGINE_DATA(); }
    void eachJobGoesWhereTheClerkSendsIt()
    {
        QO_ENGINE_DB(db);
        const QString jobs = twoPrinters(db);
        QVERIFY(!jobs.isEmpty());
        Grid grid;
        grid.setCols(2);
        grid.addRow({QStringLiteral("1"), QStringLiteral("RAM TRADERS")});

        struct Step {
            bool bill;           // the bill print dialog, else the register's
            bool inSystemDialog; // the printer left as the system's printer dialog shows it
            QString printer;     // where the job goes
            QString seen;        // on the pages
        };
        const QString pdf = Printers::pdfName();
        const QString invoice = QStringLiteral("TAX INVOICE");
        const QString party = QStringLiteral("RAM TRADERS");
        const QList<Step> steps{{true, false, pdf, invoice},  {false, false, kLaser, party},
                                {false, true, kLaser, party}, {true, false, kDotMatrix, invoice},
                                {true, false, pdf, invoice},  {false, true, pdf, party},
                                {false, false, pdf, party},   {false, false, kDotMatrix, party}};
        QStringList files, texts; // what each job wrote, and its text
        for (const Step& s : steps) {
            const QString where =
                s.printer + (s.bill ? QStringLiteral(": the invoice") : QStringLiteral(": the register"));
            const QStringList before = printed(db, jobs);
            Ui::ScriptedUi ui;
            auto dialog = s.bill ? billDialog() : registerDialog(grid);
            QVERIFY2(printThrough(dialog.get(), s.inSystemDialog ? QString() : s.printer, ui), qPrintable(where));

            // One new file, where the job was sent.
            const QStringList after = printed(db, jobs);
            QCOMPARE(after.size(), before.size() + 1);
            QString file;
            for (const QString& f : after)
                if (!before.contains(f))
                    file = f;
            if (s.printer == Printers::pdfName()) {
                QCOMPARE(QFileInfo(file).absolutePath(), QFileInfo(db.home().path()).absoluteFilePath());
                QCOMPARE(ui.messages(), QStringList{report_output::pdfWrittenText({file})});
            } else {
                QVERIFY2(QFileInfo(file).fileName().startsWith(s.printer + QLatin1Char(' ')), qPrintable(where));
                QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
            }
            const QString text = qotest::pdfText(file);
            QVERIFY2(text.contains(s.seen), qPrintable(where + QLatin1Char('\n') + text));
            // What the earlier jobs wrote is as they left it.
            for (int i = 0; i < files.size(); ++i)
                QVERIFY2(qotest::pdfText(files.at(i)) == texts.at(i),
                         qPrintable(where + QStringLiteral(" changed ") + files.at(i)));
            files << file;
            texts << text;
        }
    }

    // After an invoice printed to "PDF", a print whose printer cannot take
    // it: a name typed into the printer box that is not a printer, or a
    // printer that takes no job. It says so; no page goes anywhere else.
    void aPrintWithNowhereToGoSaysSo_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("printer");
        QTest::addColumn<bool>("takesJobs");
        QTest::addColumn<QString>("message");
        for (const auto& [name, engine] : engines()) {
            QTest::addRow("%s: a name that is no printer", name)
                << int(engine) << QStringLiteral("Canon") << true << QStringLiteral("The printer is not installed.");
            QTest::addRow("%s: a printer that takes no job", name)
                << int(engine) << kLaser << false
                << QStringLiteral("The bill could not be printed.\nThe printer \"Office Laser\" did not take the job: "
                                  "nothing was printed.");
        }
    }
    void aPrintWithNowhereToGoSaysSo()
    {
        QFETCH(QString, printer);
        QFETCH(bool, takesJobs);
        QFETCH(QString, message);
        QO_ENGINE_DB(db);
        QVERIFY(seedBill());
        const QString jobs = jobFolder(db);
        Printers::setStandIn({kDotMatrix, kLaser}, kLaser, takesJobs ? jobs : QString());
        QString invoice;
        {
            Ui::ScriptedUi ui;
            auto dialog = billDialog();
            QVERIFY(printThrough(dialog.get(), Printers::pdfName(), ui));
            QCOMPARE(ui.messages().size(), 1);
            invoice = ui.messages().first().section(QLatin1Char('\n'), 1);
        }
        const QString text = qotest::pdfText(invoice);
        QVERIFY(text.contains(QStringLiteral("TAX INVOICE")));

        Ui::ScriptedUi ui;
        auto dialog = billDialog();
        QVERIFY(printThrough(dialog.get(), printer, ui));
        QCOMPARE(ui.messages(), QStringList{message});
        QCOMPARE(printed(db, jobs), QStringList{invoice});
        QCOMPARE(qotest::pdfText(invoice), text);
    }

    // A register of many pages printed on the laser printer or previewed:
    // while the grid is read, its columns measured and its pages laid out
    // the dialog names the step, Print and Preview are disabled, and Cancel
    // gives the job up there (at the second page of the layout). Nothing is
    // printed, no preview is shown, the dialog stays; run again, the job
    // goes through.
    void aLongRegisterCancelledPrintsNothing_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<bool>("preview");
        QTest::addColumn<QString>("at"); // empty: the second page
        for (const auto& [name, engine] : engines()) {
            for (const QString& at :
                 {QString(), QStringLiteral("Reading the grid"), QStringLiteral("Measuring the columns")}) {
                const QByteArray where = at.isEmpty() ? QByteArray("page 2") : at.toLatin1();
                QTest::addRow("%s: print, %s", name, where.constData()) << int(engine) << false << at;
                QTest::addRow("%s: preview, %s", name, where.constData()) << int(engine) << true << at;
            }
        }
    }
    void aLongRegisterCancelledPrintsNothing()
    {
        QFETCH(bool, preview);
        QFETCH(QString, at);
        QO_ENGINE_DB(db);
        const QString jobs = twoPrinters(db);
        QVERIFY(!jobs.isEmpty());
        Grid grid;
        grid.setCols(2);
        for (int i = 1; i <= 400; ++i)
            grid.addRow({QString::number(i), QStringLiteral("RAM TRADERS")});
        const QString work = preview ? QStringLiteral("Preview") : QStringLiteral("Printing");
        const QString heldAt = at.isEmpty() ? work + QStringLiteral(": page 2") : at;
        const char* button = preview ? "cmdPreview" : "cmdPrint";

        Ui::ScriptedUi ui;
        QStringList previews;
        ui.onModal([&](QWidget* w) {
            previews << w->windowTitle();
            return 0;
        });
        auto dialog = registerDialog(grid);
        WindowDriver d(dialog.get());
        QVERIFY(d.show());
        if (d.read("chkDraftMode") == QLatin1String("1"))
            QVERIFY(d.press("chkDraftMode"));
        QVERIFY(choosePrinter(dialog.get(), kLaser));
        QString step;
        {
            const qotest::HoldWork hold([&](const QString& s, qint64) { return s == heldAt; },
                                        [&] {
                                            step = dialog->findChild<QLabel*>("lblProgress")->text();
                                            QVERIFY(dialog->findChild<QProgressBar*>("pb")->isVisible());
                                            QVERIFY(!dialog->findChild<QPushButton*>("cmdPrint")->isEnabled());
                                            QVERIFY(!dialog->findChild<QPushButton*>("cmdPreview")->isEnabled());
                                            QVERIFY(d.press("cmdCancel"));
                                        });
            QVERIFY(d.press(button));
            QVERIFY(hold.acted());
        }
        QCOMPARE(step, heldAt);
        // The print says it was cancelled; the preview just is not shown.
        QCOMPARE(ui.messages(), preview ? QStringList() : QStringList{QStringLiteral("Printing Cancelled. Nothing was printed.")});
        QVERIFY(previews.isEmpty());
        QVERIFY(printed(db, jobs).isEmpty());
        QVERIFY(dialog->isVisible());

        ui.clear();
        QVERIFY(d.press(button));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        if (preview)
            QCOMPARE(previews.size(), 1);
        else
            QCOMPARE(printed(db, jobs).size(), 1);
    }

    // A long register printed as draft text: the grid read a part at a
    // time, the text written on a thread of the print's own while the
    // dialog answers, the step and its bar shown and Print disabled; Cancel
    // there gives the job up (no file written, no print command, the dialog
    // stays). Run again, the whole text goes to the print command and the
    // dialog closes.
    void aLongDraftIsWrittenBesideTheDialog_data() { QO_ENGINE_DATA(); }
    void aLongDraftIsWrittenBesideTheDialog()
    {
        QO_ENGINE_DB(db);
        QVERIFY(seedBill());
        const DraftCommand draft(db);
        QVERIFY(draft.ok);
        const QString& file = draft.file;
        const QString& out = draft.out;
        Grid grid;
        longRegister(grid);

        Ui::ScriptedUi ui;
        auto dialog = registerDialog(grid);
        WindowDriver d(dialog.get());
        QVERIFY(d.show());
        if (d.read("chkDraftMode") != QLatin1String("1"))
            QVERIFY(d.press("chkDraftMode"));
        // Draft mode kept from before: the dialog answers once it has
        // measured the pitches over the rows.
        QTRY_VERIFY(dialog->findChild<QPushButton*>("cmdPrint")->isEnabled());
        const QString writing = QStringLiteral("Writing the draft text");
        std::atomic<QThread*> writer{nullptr};
        QString step;
        {
            const qotest::HoldWork hold(
                [&](const QString& s, qint64 done) {
                    if (s != writing)
                        return false;
                    writer = QThread::currentThread();
                    return done >= 1000;
                },
                [&] {
                    step = dialog->findChild<QLabel*>("lblProgress")->text();
                    QVERIFY(dialog->findChild<QProgressBar*>("pb")->isVisible());
                    QVERIFY(!dialog->findChild<QPushButton*>("cmdPrint")->isEnabled());
                    QVERIFY(d.press("cmdCancel"));
                });
            QVERIFY(d.press("cmdPrint"));
            QVERIFY(hold.acted());
        }
        QCOMPARE(step, writing);
        QVERIFY(writer.load() && writer.load() != dialog->thread());
        QCOMPARE(ui.messages(), QStringList{QStringLiteral("Printing Cancelled. Nothing was printed.")});
        QVERIFY(!QFile::exists(file));
        QVERIFY(dialog->isVisible());

        ui.clear();
        QVERIFY(d.press("cmdPrint"));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        QVERIFY(!dialog->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 30000);
        QFile printedText(out);
        QVERIFY(printedText.open(QIODevice::ReadOnly));
        const QByteArray text = printedText.readAll();
        QVERIFY(text.contains("2999"));
        QVERIFY(text.contains("SHREE BUILDERS"));
    }
    // Print pressed before the options kept are in, draft mode among them:
    // it waits for them and for the pitches measured over the rows, then
    // prints the draft once (the measuring is not refused for the print,
    // nor the print for the measuring).
    void printPressedBeforeAKeptDraftModeWaits_data() { QO_ENGINE_DATA(); }
    void printPressedBeforeAKeptDraftModeWaits()
    {
        QO_ENGINE_DB(db);
        QVERIFY(seedBill());
        {
            using namespace report_output;
            ReportSettingsStore store(CnYear());
            PrintOptions o;
            o.draft = true;
            o.pwidth = 80;
            o.fontSize = QStringLiteral("10");
            QVERIFY2(store.ensure(QStringLiteral("rptGstSalesRegister"), SettingsCreator::PrintDialog, CreationValues())
                         && store.savePrintOptions(QStringLiteral("rptGstSalesRegister"), o),
                     qPrintable(store.error()));
        }
        const DraftCommand draft(db);
        QVERIFY(draft.ok);
        Grid grid;
        longRegister(grid);
        QTest::failOnWarning(QRegularExpression(QStringLiteral("LongWork")));

        Ui::ScriptedUi ui;
        auto dialog = registerDialog(grid);
        WindowDriver d(dialog.get());
        {
            GridFeed::holdReadsAfter(1);
            const auto letGo = qScopeGuard([] { GridFeed::holdReadsAfter(0); });
            QVERIFY(d.show());
            QCOMPARE(d.read("chkDraftMode"), QStringLiteral("0"));
            QVERIFY(d.press("cmdPrint"));
            QVERIFY(dialog->isVisible());
        }
        QVERIFY(WindowDriver::worksEnded());
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->isVisible(), 30000);
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(draft.out), 30000);
        QFile printedText(draft.out);
        QVERIFY(printedText.open(QIODevice::ReadOnly));
        const QByteArray text = printedText.readAll();
        QVERIFY(text.contains("SHREE BUILDERS"));
        QCOMPARE(text.count("SHREE BUILDERS"), 1);
    }
};

QTEST_MAIN(tst_PrintDestination)
#include "tst_print_destination.moc"
