// A long list printed, drafted, previewed or exported: the copy of its rows
// each output takes (GridSnapshot) is let go off the window's thread, on
// the work's thread that used it or on a thread of its own after a work of
// the window's thread (a print, a preview), since freeing a year's rows
// holds a thread for seconds. Each output is run from its dialog as a clerk
// runs it; every snapshot's rows freed are noted with their thread.
#include "FreedRows.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "platform/AppEnv.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridSnapshot.h"
#include "platform/print/Printers.h"
#include "report_output/export/frmExport.h"
#include "report_output/printoption/frmPrintOption.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

using qotest::WindowDriver;

constexpr int kRows = 3000;

// The list's copies freed so far, on the window's thread or off it.
class FreedRows : public qotest::FreedRows {
public:
    QList<int> listCopies(bool onWindowThread) { return copies(kRows, onWindowThread); }
};

void fillList(Grid& grid)
{
    grid.setCols(3);
    grid.setTextMatrix(0, 0, QStringLiteral("Challan No"));
    grid.setTextMatrix(0, 1, QStringLiteral("Party"));
    grid.setTextMatrix(0, 2, QStringLiteral("Net"));
    for (int i = 1; i <= kRows; ++i)
        grid.addRow({QString::number(i), QStringLiteral("RAM TRADERS %1").arg(i % 37), QString::number(i * 7)});
}

std::unique_ptr<frmPrintOption> printDialog(Grid& grid)
{
    auto d = std::make_unique<frmPrintOption>();
    contracts::GridOutputRequest r;
    r.grid = &grid;
    r.report = QStringLiteral("frmView");
    r.title = QStringLiteral("Challans");
    d->take(r);
    return d;
}

// The dialog shown and answering (a kept draft mode's pitches measured).
bool shownReady(WindowDriver& d)
{
    if (!d.show())
        return false;
    auto* print = d.window()->findChild<QPushButton*>(QStringLiteral("cmdPrint"));
    return QTest::qWaitFor([print] { return print->isEnabled(); }, 30000);
}

bool setDraft(WindowDriver& d, bool on)
{
    return d.read("chkDraftMode") == (on ? QLatin1String("1") : QLatin1String("0")) || d.press("chkDraftMode");
}

} // namespace

class tst_ListCopyLifetime : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        Printers::setStandIn({}, {});
        AppEnv::registry()->remove(QStringLiteral("DraftPrint/Program"));
        AppEnv::registry()->remove(QStringLiteral("DraftPrint/File"));
    }

    // Each output of the list from its dialog, on both engines (the
    // dialog keeps its settings in the year): the list's copy freed, never
    // on the window's thread. "pitches" opens the print dialog with draft
    // mode kept from before, which measures the pitches over every row as
    // it shows.
    void theListsCopyGoesOffTheWindowsThread_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("output");
        const QList<std::pair<const char*, qotest::Engine>> engines = [] {
            QList<std::pair<const char*, qotest::Engine>> out{{"sqlite", qotest::Engine::SQLite}};
            if (qotest::pgAvailable())
                out.append({"postgresql", qotest::Engine::PostgreSQL});
            return out;
        }();
        for (const auto& [name, engine] : engines)
            for (const char* output : {"draft", "pitches", "print", "preview", "export"})
                QTest::addRow("%s %s", name, output) << int(engine) << QString::fromLatin1(output);
    }
    void theListsCopyGoesOffTheWindowsThread()
    {
        QO_ENGINE_DB(db);
        QFETCH(QString, output);
        Grid grid;
        fillList(grid);
        Ui::ScriptedUi ui;
        const QString jobs = db.home().file(QStringLiteral("jobs"));
        QVERIFY(QDir().mkpath(jobs));
        Printers::setStandIn({QStringLiteral("Office Laser")}, QStringLiteral("Office Laser"), jobs);
        const QString draftFile = db.home().file(QStringLiteral("Scan.Dat"));
        AppEnv::registry()->setValue(QStringLiteral("DraftPrint/Program"), QString()); // the file alone
        AppEnv::registry()->setValue(QStringLiteral("DraftPrint/File"), draftFile);

        if (output == QLatin1String("pitches")) {
            // Draft mode chosen and kept as the dialog closes.
            auto first = printDialog(grid);
            WindowDriver d(first.get());
            QVERIFY(shownReady(d));
            QVERIFY(setDraft(d, true));
            QVERIFY(d.press("cmdCancel"));
            QVERIFY(!first->isVisible());
        }
        FreedRows freed;
        if (output == QLatin1String("export")) {
            frmExport::openWorkbook() = [](const QString&) { return true; };
            const auto openerGoes = qScopeGuard([] { frmExport::openWorkbook() = {}; });
            frmExport dialog;
            contracts::GridOutputRequest r;
            r.grid = &grid;
            r.report = QStringLiteral("Challans");
            dialog.take(r);
            WindowDriver d(&dialog);
            QVERIFY(d.show());
            QVERIFY(d.press("cmdExport"));
            QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 30000);
            QVERIFY(QFile::exists(QDir(AppEnv::home()).filePath(QStringLiteral("Challans.xlsx"))));
        } else {
            auto dialog = printDialog(grid);
            WindowDriver d(dialog.get());
            QVERIFY(shownReady(d));
            if (output == QLatin1String("pitches")) {
                QCOMPARE(d.read("chkDraftMode"), QStringLiteral("1"));
                QTRY_VERIFY_WITH_TIMEOUT(!freed.listCopies(false).isEmpty(), 30000);
                QVERIFY(d.press("cmdCancel"));
            } else if (output == QLatin1String("preview")) {
                QVERIFY(setDraft(d, false));
                QVERIFY(d.press("cmdPreview"));
                QVERIFY(QTest::qWaitFor([&ui] { return !ui.shown().empty(); }, 30000));
                QCOMPARE(ui.last()->text, QStringLiteral("frmWinPreview"));
            } else {
                const bool draft = output == QLatin1String("draft");
                QVERIFY(setDraft(d, draft));
                QVERIFY(d.press("cmdPrint"));
                QTRY_VERIFY_WITH_TIMEOUT(!dialog->isVisible(), 30000);
                if (draft)
                    QVERIFY(QFile(draftFile).size() > 0);
                else
                    QCOMPARE(QDir(jobs).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 1);
            }
            QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!freed.listCopies(false).isEmpty(), 30000);
        QCOMPARE(freed.listCopies(true), QList<int>());
    }
};

QTEST_MAIN(tst_ListCopyLifetime)
#include "tst_list_copy_lifetime.moc"
