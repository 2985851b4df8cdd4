// The filter lists of the report windows as the period changes: each holds
// the entries of the window's weighings in the period, is filled again when
// the period changes, and stays as it is (with the user's choice) when the
// user only passes through the period boxes.
#include "Keys.h"
#include "ListReadFailure.h"
#include "ListReadStatements.h"
#include "QueryPlans.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "core/routines/Dates.h"
#include "core/WindowRegistry.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridFeed.h"
#include "platform/grid/GridModel.h"
#include "report_output/settings/ReportSettings.h"
#include "reports/ReportWindows.h"
#include "reports/framework/ReportWindow.h"
#include "tst_report_typing.h"
#include "tst_reports_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>
#include <map>
#include <utility>

using qotest::child;
using qotest::WindowDriver;
using reports::ReportWindow;

namespace {

std::unique_ptr<ReportWindow> openReport(const QString& name)
{
    std::unique_ptr<ReportWindow> w(qobject_cast<ReportWindow*>(WindowRegistry::create(name, nullptr)));
    if (w && !qotest::showActive(w.get()))
        qWarning("the report window did not become active");
    return w;
}

QStringList entries(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// The challans a Detail shows: its rows that carry one.
int challans(const Grid& g)
{
    int n = 0;
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        n += g.gridModel()->hasRowData(r) ? 1 : 0;
    return n;
}

// The period typed into both boxes; Tab leaves the to-date box (the lists
// it reads again waited for, as a person waits to see them).
void typePeriod(ReportWindow* w, const QString& from, const QString& to)
{
    qotest::typeOver(child<QLineEdit>(w, "txtFDate"), from);
    qotest::typeOver(child<QLineEdit>(w, "txtTDate"), to);
    qotest::WindowDriver::key(Qt::Key_Tab);
}

} // namespace

class tst_filter_lists : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        WindowRegistry::clear();
        registerReportWindows();
        AppEnv::forceInternet(true);
    }
    void cleanup()
    {
        AppEnv::forceInternet(std::nullopt);
        WindowRegistry::clear();
    }

    // The weighbridge statement lists the parties, materials and trucks of
    // its book's weighings in the period, and lists them again for a new
    // period.
    void statementListsFollowThePeriod_data() { QO_ENGINE_DATA(); }
    void statementListsFollowThePeriod()
    {
        QO_ENGINE_DB(db);
        QVERIFY(qotest::seedReports());
        Connection& y = CnYear();
        QVERIFY(y.exec("INSERT INTO PartyMaster (Id, Name, isPlant) VALUES (13, 'NOBODY WEIGHED', 0)"));
        Ui::ScriptedUi ui;
        auto w = openReport(QStringLiteral("rptWeightBridgeStatement"));
        QVERIFY(w);
        typePeriod(w.get(), QStringLiteral("01062024"), QStringLiteral("30062024"));
        QCOMPARE(entries(w->filter(QStringLiteral("cmbParty"))), QStringList{"SHREE BUILDERS"});
        QCOMPARE(entries(w->filter(QStringLiteral("cmbIcode"))), QStringList{"20 MM"});
        QCOMPARE(entries(w->filter(QStringLiteral("cmbTruckNo"))), QStringList{"GJ01AB1234"});

        typePeriod(w.get(), QStringLiteral("01052024"), QStringLiteral("31052024"));
        QCOMPARE(entries(w->filter(QStringLiteral("cmbParty"))), (QStringList{"RAM TRADERS", "SHREE BUILDERS"}));
        QCOMPARE(entries(w->filter(QStringLiteral("cmbIcode"))), (QStringList{"20 MM", "DUST"}));
        QCOMPARE(entries(w->filter(QStringLiteral("cmbTruckNo"))), (QStringList{"GJ01AB1234", "GJ05ZZ0001"}));
        // The inward pass's quarry is not of the challan book.
        QCOMPARE(entries(w->filter(QStringLiteral("cmbMcode"))), QStringList{});
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    }

    // Passing through the to-date box without a change keeps the lists and
    // the choice made in them, and reads nothing; a changed period fills
    // them again: a list that refills starts empty, the party keeps its
    // choice while the party is still listed.
    void listsFilledAgainOnlyForANewPeriod_data() { QO_ENGINE_DATA(); }
    void listsFilledAgainOnlyForANewPeriod()
    {
        QO_ENGINE_DB(db);
        QVERIFY(qotest::seedReports());
        Ui::ScriptedUi ui;
        auto w = openReport(QStringLiteral("rptChlnRegDetail"));
        QVERIFY(w);
        typePeriod(w.get(), QStringLiteral("01052024"), QStringLiteral("31052024"));
        QComboBox* party = w->filter(QStringLiteral("cmbParty"));
        QComboBox* item = w->filter(QStringLiteral("cmbIcode"));
        QCOMPARE(entries(item), (QStringList{"20 MM", "DUST"}));
        qotest::typeOver(item, QStringLiteral("DUST"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(item->currentText(), QStringLiteral("DUST"));

        int statements = 0;
        CnYear().setStatementObserver([&](const QString&, const QVariantList&) { ++statements; });
        QTest::mouseClick(child<QLineEdit>(w.get(), "txtTDate"), Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        CnYear().setStatementObserver({});
        QCOMPARE(statements, 0);
        QCOMPARE(item->currentText(), QStringLiteral("DUST"));

        qotest::typeOver(party, QStringLiteral("SHREE"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(party->currentText(), QStringLiteral("SHREE BUILDERS"));

        // 1 to 2 May: Shree Builders weighed 20 MM only.
        typePeriod(w.get(), QStringLiteral("01052024"), QStringLiteral("02052024"));
        QCOMPARE(party->currentText(), QStringLiteral("SHREE BUILDERS"));
        QCOMPARE(item->currentText(), QString());
        QCOMPARE(entries(item), (QStringList{"20 MM", "DUST"}));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    }

    // The sales statements' party list and material box hold the entries
    // that a weighing of either book uses in the period, each once, by name:
    // not a party that never weighed, nor one that weighed only in another
    // month; and their statements are served by indexes.
    void salesStatementPartiesOfBothBooks_data() { QO_ENGINE_DATA(); }
    void salesStatementPartiesOfBothBooks()
    {
        QO_ENGINE_DB(db);
        QVERIFY(qotest::seedReports());
        Connection& y = CnYear();
        for (const auto& [id, name] : {std::pair{13, "NOBODY WEIGHED"}, {14, "INWARD ONLY"}, {15, "JULY ONLY"}})
            QVERIFY(y.exec(QStringLiteral("INSERT INTO PartyMaster (Id, Name, isPlant) VALUES (?, ?, 0)"),
                           {id, QString::fromLatin1(name)}));
        for (const auto& [id, name] : {std::pair{23, "GRIT"}, {24, "SAND"}})
            QVERIFY(y.exec(QStringLiteral("INSERT INTO ItemMaster (Id, Name, Unit) VALUES (?, ?, 'TON')"),
                           {id, QString::fromLatin1(name)}));
        const qotest::Weighing inward{51, QDate(2024, 5, 31), QStringLiteral("00401"), 14, 23, 3.0, 3.0, 0.0,
                                      QStringLiteral("ROYL")};
        const qotest::Weighing july{52, QDate(2024, 7, 1), QStringLiteral("00402"), 15, 24, 3.0, 3.0, 0.0};
        const qotest::Weighing april{53, QDate(2024, 4, 30), QStringLiteral("00403"), 15, 24, 3.0, 3.0, 0.0,
                                     QStringLiteral("ROYL")};
        for (const qotest::Weighing& w : {inward, july, april})
            QVERIFY(qotest::insertWeighing(y, w));
        Ui::ScriptedUi ui;
        for (const char* name : {"rptSalesStatement", "rptSalesStatementHorizantal"}) {
            std::map<QString, QVariantList> reads;
            const auto wanted = [](const QString& sql) {
                return sql.contains(QLatin1String("PartyMaster")) || sql.contains(QLatin1String("ItemMaster"));
            };
            y.setStatementObserver([&](const QString& sql, const QVariantList& values) {
                if (wanted(sql))
                    reads.emplace(sql, values);
            });
            // The party list is read on a connection of its own.
            const qotest::ListReadStatements listReads(wanted);
            auto w = openReport(QLatin1String(name));
            QVERIFY(w);
            typePeriod(w.get(), QStringLiteral("01052024"), QStringLiteral("31052024"));
            QCOMPARE(entries(w->filter(QStringLiteral("cmbItem"))), (QStringList{"20 MM", "DUST", "GRIT"}));
            qotest::WindowDriver::mouseClick(child<QCheckBox>(w.get(), "chkParty"), Qt::LeftButton, {},
                                             QPoint(4, child<QCheckBox>(w.get(), "chkParty")->height() / 2));
            auto* list = child<Grid>(w.get(), "grdParty");
            QVERIFY(list && list->isVisible());
            QStringList parties;
            for (int r = list->fixedRows(); r < list->rows(); ++r)
                parties << list->textMatrix(r, 1);
            y.setStatementObserver({});
            reads.merge(listReads.statements());
            QCOMPARE(parties, (QStringList{"INWARD ONLY", "RAM TRADERS", "SHREE BUILDERS"}));
            QVERIFY(!reads.empty());
            for (const auto& [sql, values] : reads) {
                const QString problem = qotest::planProblem(y, QStringLiteral("RoyaltyPass"), sql, values);
                QVERIFY2(problem.isEmpty(), qPrintable(sql + QStringLiteral(": ") + problem));
            }
        }
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    }

    // The sales statements list the sites of the year's weighings of both
    // books in the period, each once, and read them through an index.
    void salesStatementSitesOfTheYear_data() { QO_ENGINE_DATA(); }
    void salesStatementSitesOfTheYear()
    {
        QO_ENGINE_DB(db);
        QVERIFY(qotest::seedReports());
        Connection& y = CnYear();
        qotest::Weighing inward{41, QDate(2024, 5, 20), QStringLiteral("00301"), 12, 21, 9.0, 9.0, 0.0,
                                QStringLiteral("ROYL")};
        inward.place = QStringLiteral("QUARRY GATE");
        qotest::Weighing older{42, QDate(2024, 5, 21), QStringLiteral("00998"), 11, 21, 2.0, 2.0, 0.0,
                               QStringLiteral("RCHL"), QStringLiteral("2324")};
        older.place = QStringLiteral("OLD SITE");
        qotest::Weighing june{43, QDate(2024, 6, 2), QStringLiteral("00131"), 11, 21, 2.0, 2.0, 0.0};
        june.place = QStringLiteral("JUNE SITE");
        qotest::Weighing blank{44, QDate(2024, 5, 22), QStringLiteral("00132"), 11, 21, 2.0, 2.0, 0.0};
        blank.place = QStringLiteral(""); // no site: not listed
        for (const qotest::Weighing& w : {inward, older, june, blank})
            QVERIFY(qotest::insertWeighing(y, w));
        Ui::ScriptedUi ui;
        for (const char* name : {"rptSalesStatement", "rptSalesStatementHorizantal"}) {
            // The lists are read on a connection of their own.
            const qotest::ListReadStatements listReads(
                [](const QString& sql) { return sql.contains(QLatin1String("Place")); });
            auto w = openReport(QLatin1String(name));
            QVERIFY(w);
            typePeriod(w.get(), QStringLiteral("01052024"), QStringLiteral("31052024"));
            const std::map<QString, QVariantList> reads = listReads.statements();
            QCOMPARE(entries(w->filter(QStringLiteral("cmbPlace"))),
                     (QStringList{"QUARRY GATE", "SITE ONE", "SITE TWO"}));
            QVERIFY(!reads.empty());
            for (const auto& [sql, values] : reads) {
                const QString problem = qotest::planProblem(y, QStringLiteral("RoyaltyPass"), sql, values);
                QVERIFY2(problem.isEmpty(), qPrintable(sql + QStringLiteral(": ") + problem));
            }
        }
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    }

    // The lists are read while the window answers: opened with their read
    // held after its first entry, the window shows with its boxes empty and
    // takes the period and a party typed meanwhile; Detail pressed then
    // waits for the lists, saying so. Once they are in, the party typed is
    // the listed party it starts (as typing completes it with the list
    // there), and the Detail shows that party's challans alone.
    void listsComeWhileTheWindowAnswers_data() { QO_ENGINE_DATA(); }
    void listsComeWhileTheWindowAnswers()
    {
        QO_ENGINE_DB(db);
        QVERIFY(qotest::seedReports());
        AppEnv::registry()->setValue(QStringLiteral("Lists/BatchRows"), 1);
        Ui::ScriptedUi ui;
        GridFeed::holdReadsAfter(1);
        const auto letGo = qScopeGuard([] { GridFeed::holdReadsAfter(0); });
        auto w = openReport(QStringLiteral("rptWeightBridgeStatement"));
        QVERIFY(w);
        auto* party = w->filter(QStringLiteral("cmbParty"));
        QCOMPARE(party->count(), 0);
        typePeriod(w.get(), QStringLiteral("01052024"), QStringLiteral("31052024"));
        QVERIFY(qotest::WindowDriver::fill(party, QStringLiteral("shr")));
        QCOMPARE(party->currentText(), QStringLiteral("shr"));
        QVERIFY(WindowDriver(w.get()).press("cmdDetail"));
        auto* progress = child<QLabel>(w.get(), "lblProgress");
        QVERIFY(progress->isVisible());
        QCOMPARE(progress->text(), QStringLiteral("Reading the lists"));
        QCOMPARE(w->grid()->rows(), w->grid()->fixedRows());

        GridFeed::holdReadsAfter(0);
        QVERIFY(WindowDriver::worksEnded());
        QVERIFY(!progress->isVisible());
        QCOMPARE(entries(party), (QStringList{"RAM TRADERS", "SHREE BUILDERS"}));
        QCOMPARE(party->currentText(), QStringLiteral("SHREE BUILDERS"));
        QCOMPARE(party->currentIndex(), 1);
        QCOMPARE(entries(w->filter(QStringLiteral("cmbIcode"))), (QStringList{"20 MM", "DUST"}));
        // Challans 1, 3, 5 and 6 (the one of another year and June's left out).
        QCOMPARE(challans(*w->grid()), 4);
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    }

    // A new period read again while the window answers (the read held):
    // the material chosen before and not used in the new period goes, the
    // truck chosen before and still used stays, and the party chosen
    // meanwhile from the list still shown stays where the new list has it.
    // The Detail shows that party's challan of the day with its truck.
    void aNewPeriodReadWhileAChoiceIsMade_data() { QO_ENGINE_DATA(); }
    void aNewPeriodReadWhileAChoiceIsMade()
    {
        QO_ENGINE_DB(db);
        QVERIFY(qotest::seedReports());
        AppEnv::registry()->setValue(QStringLiteral("Lists/BatchRows"), 1);
        Ui::ScriptedUi ui;
        auto w = openReport(QStringLiteral("rptWeightBridgeStatement"));
        QVERIFY(w);
        typePeriod(w.get(), QStringLiteral("01052024"), QStringLiteral("31052024"));
        auto* party = w->filter(QStringLiteral("cmbParty"));
        auto* material = w->filter(QStringLiteral("cmbIcode"));
        auto* truck = w->filter(QStringLiteral("cmbTruckNo"));
        QVERIFY(qotest::WindowDriver::fill(material, QStringLiteral("DUST")));
        QVERIFY(qotest::WindowDriver::fill(truck, QStringLiteral("GJ01AB1234")));
        QCOMPARE(material->currentIndex(), 1);
        QCOMPARE(truck->currentIndex(), 0);

        GridFeed::holdReadsAfter(1);
        const auto letGo = qScopeGuard([] { GridFeed::holdReadsAfter(0); });
        // 2 May: challans 3 (SHREE BUILDERS) and 4 (RAM TRADERS), both of 20 MM.
        typePeriod(w.get(), QStringLiteral("02052024"), QStringLiteral("02052024"));
        QVERIFY(GridFeed::readsUnderWay() > 0);
        QVERIFY(qotest::WindowDriver::fill(party, QStringLiteral("RAM")));
        qotest::WindowDriver::key(Qt::Key_Tab);
        QCOMPARE(party->currentText(), QStringLiteral("RAM TRADERS"));

        GridFeed::holdReadsAfter(0);
        QVERIFY(WindowDriver::worksEnded());
        QCOMPARE(entries(material), QStringList{"20 MM"});
        QCOMPARE(material->currentIndex(), -1);
        QCOMPARE(material->currentText(), QString());
        QCOMPARE(truck->currentText(), QStringLiteral("GJ01AB1234"));
        QCOMPARE(truck->currentIndex(), 0);
        QCOMPARE(party->currentText(), QStringLiteral("RAM TRADERS"));
        QCOMPARE(party->currentIndex(), 0);
        QVERIFY(WindowDriver(w.get()).press("cmdDetail"));
        QCOMPARE(challans(*w->grid()), 1);
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    }

    // Lists that could not be read never let a Detail run without its
    // filters: the lists fail as the period and the party are typed (before
    // Detail) or while Detail waits for them. Nothing is shown, the clerk is
    // told that nothing was run, and the party typed stays; Detail pressed
    // again with the server answering reads the lists again and shows that
    // party's challans alone.
    void aDetailRunsNothingOnListsNotRead_data()
    {
        qotest::addListFailureRows("Detail");
    }
    void aDetailRunsNothingOnListsNotRead()
    {
        QO_ENGINE_DB(db);
        QFETCH(bool, waiting);
        QVERIFY(qotest::seedReports());
        Ui::ScriptedUi ui;
        qotest::ListReadFailure failing(waiting ? qotest::ListReadFailure::Start::Held
                                                : qotest::ListReadFailure::Start::Failing);
        auto w = openReport(QStringLiteral("rptWeightBridgeStatement"));
        QVERIFY(w);
        auto* party = w->filter(QStringLiteral("cmbParty"));
        typePeriod(w.get(), QStringLiteral("01052024"), QStringLiteral("31052024"));
        QVERIFY(qotest::WindowDriver::fill(party, QStringLiteral("SHREE BUILDERS")));
        auto* progress = child<QLabel>(w.get(), "lblProgress");
        if (waiting) {
            QVERIFY(WindowDriver(w.get()).press("cmdDetail"));
            QVERIFY(progress->isVisible());
            QCOMPARE(progress->text(), QStringLiteral("Reading the lists"));
            failing.letGo();
            QVERIFY(WindowDriver::worksEnded());
            QCOMPARE(ui.messages().size(), 1);
            QVERIFY2(ui.messages().first().startsWith(QStringLiteral("The lists could not be read, so nothing was run.")),
                     qPrintable(ui.messages().join('\n')));
        } else {
            QVERIFY(WindowDriver::worksEnded());
            QVERIFY(!ui.messages().isEmpty());
            for (const QString& m : ui.messages())
                QVERIFY2(m.startsWith(QStringLiteral("The list could not be read.")), qPrintable(m));
        }
        QVERIFY(!progress->isVisible());
        QCOMPARE(w->grid()->rows(), w->grid()->fixedRows()); // nothing run
        QCOMPARE(party->currentText(), QStringLiteral("SHREE BUILDERS"));
        QCOMPARE(child<QLineEdit>(w.get(), "txtFDate")->text(), QStringLiteral("01-05-2024"));

        // The server answers again: the next Detail reads the lists first.
        failing.back();
        ui.clear();
        QVERIFY(WindowDriver(w.get()).press("cmdDetail"));
        QVERIFY(WindowDriver::worksEnded());
        QCOMPARE(entries(party), (QStringList{"RAM TRADERS", "SHREE BUILDERS"}));
        QCOMPARE(party->currentIndex(), 1);
        QCOMPARE(challans(*w->grid()), 4);
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    }

    // The period the window kept is read while the window answers, as its
    // lists are: the opening runs no statement on the window's thread; until
    // the period is in the boxes show the financial year, and a Detail
    // pressed meanwhile waits for it ("Reading the lists", nothing shown),
    // then shows the kept period's challans (2 May: challans 3 and 4).
    void theKeptPeriodComesWhileTheWindowAnswers_data() { QO_ENGINE_DATA(); }
    void theKeptPeriodComesWhileTheWindowAnswers()
    {
        QO_ENGINE_DB(db);
        QVERIFY(qotest::seedReports());
        const QString key = QStringLiteral("rptWeightBridgeStatement");
        QVERIFY(report_output::ReportSettingsStore(CnYear()).savePeriod(key, QDate(2024, 5, 2), QDate(2024, 5, 2)));
        AppEnv::registry()->setValue(QStringLiteral("Lists/BatchRows"), 1);
        Ui::ScriptedUi ui;
        GridFeed::holdReadsAfter(1);
        const auto letGo = qScopeGuard([] { GridFeed::holdReadsAfter(0); });
        QStringList onItsThread;
        for (Connection* c : {&CnMain(), &CnYear()})
            c->setStatementObserver([&onItsThread](const QString& sql, const QVariantList&) { onItsThread << sql; });
        auto w = openReport(key);
        for (Connection* c : {&CnMain(), &CnYear()})
            c->setStatementObserver({});
        QVERIFY(w);
        QVERIFY2(onItsThread.isEmpty(), qPrintable(onItsThread.join('\n')));
        auto* from = child<QLineEdit>(w.get(), "txtFDate");
        QCOMPARE(from->text(), FormatDate(ls().FinYearFrom2.isValid() ? ls().FinYearFrom2 : QDate::currentDate()));
        QVERIFY(WindowDriver(w.get()).press("cmdDetail"));
        auto* progress = child<QLabel>(w.get(), "lblProgress");
        QVERIFY(progress->isVisible());
        QCOMPARE(progress->text(), QStringLiteral("Reading the lists"));
        QCOMPARE(w->grid()->rows(), w->grid()->fixedRows());

        GridFeed::holdReadsAfter(0);
        QVERIFY(WindowDriver::worksEnded());
        QCOMPARE(from->text(), QStringLiteral("02-05-2024"));
        QCOMPARE(child<QLineEdit>(w.get(), "txtTDate")->text(), QStringLiteral("02-05-2024"));
        QCOMPARE(entries(w->filter(QStringLiteral("cmbParty"))), (QStringList{"RAM TRADERS", "SHREE BUILDERS"}));
        QCOMPARE(challans(*w->grid()), 2);
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    }

    // A kept period that could not be read is told, and the window closed
    // meanwhile keeps the period saved before (never the year it showed);
    // opened again with the data answering, the window shows it.
    void aPeriodNotReadKeepsTheOneSaved_data() { QO_ENGINE_DATA(); }
    void aPeriodNotReadKeepsTheOneSaved()
    {
        QO_ENGINE_DB(db);
        QVERIFY(qotest::seedReports());
        const QString key = QStringLiteral("rptWeightBridgeStatement");
        QVERIFY(report_output::ReportSettingsStore(CnYear()).savePeriod(key, QDate(2024, 5, 2), QDate(2024, 5, 3)));
        Ui::ScriptedUi ui;
        {
            qotest::ListReadFailure failing;
            auto w = openReport(key);
            QVERIFY(w);
            QVERIFY(WindowDriver::worksEnded());
            QVERIFY(!ui.messages().isEmpty());
            QVERIFY2(ui.messages().first().startsWith(QStringLiteral("The list could not be read.")),
                     qPrintable(ui.messages().join('\n')));
            QVERIFY(WindowDriver(w.get()).press("cmdExit"));
            QVERIFY(WindowDriver::worksEnded());
        }
        const auto kept = report_output::ReportSettingsStore(CnYear()).readPeriod(key);
        QVERIFY(kept);
        QCOMPARE(kept->from, QDate(2024, 5, 2));
        QCOMPARE(kept->to, QDate(2024, 5, 3));

        ui.clear();
        auto w = openReport(key);
        QVERIFY(w);
        QVERIFY(WindowDriver::worksEnded());
        QCOMPARE(child<QLineEdit>(w.get(), "txtFDate")->text(), QStringLiteral("02-05-2024"));
        QCOMPARE(child<QLineEdit>(w.get(), "txtTDate")->text(), QStringLiteral("03-05-2024"));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    }
};

QTEST_MAIN(tst_filter_lists)
#include "tst_filter_lists.moc"
