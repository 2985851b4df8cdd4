// The print windows' kept settings (a return's period and printer, the bill
// generation's period, a grid print's options, a report's heading fonts)
// read as the window opens on a connection of its own: the window shows at
// once and answers, what it kept shows once it is in, a window closed
// before that keeps what was saved, and a read that failed is told and read
// again by the next press.
#include "Keys.h"
#include "ListReadFailure.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "billing/windows/frmBillGeneration.h"
#include "core/LoginState.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/GridFeed.h"
#include "report_output/fontdesign/frmFontDesign.h"
#include "report_output/printoption/frmPrintOption.h"
#include "report_output/settings/ReportSettings.h"
#include "statutory/forms/ReturnWindows.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>

#include <functional>
#include <memory>

using namespace report_output;
using qotest::WindowDriver;

namespace {

const QString kGridReport = QStringLiteral("rptSalesRegister");

// A print window under test: how it is made, the key of its row, the row
// kept before it opens, and whether it shows (or the row still holds) what
// was kept.
struct Case {
    QString report;
    std::function<QWidget*()> make;
    std::function<bool(ReportSettingsStore&)> keep;
    std::function<bool(QWidget*)> shows;
    std::function<bool(const ReportSettings&)> holds;
    const char* press; // a button that waits for the row
    const char* typedBox = nullptr; // a box the clerk types into before the row is in
};

bool periodKept(ReportSettingsStore& s, const QString& report)
{
    return s.savePeriod(report, QDate(2024, 5, 2), QDate(2024, 5, 3));
}
bool showsPeriod(QWidget* w)
{
    return w->findChild<QLineEdit*>(QStringLiteral("txtFDate"))->text() == QLatin1String("02-05-2024")
        && w->findChild<QLineEdit*>(QStringLiteral("txtTDate"))->text() == QLatin1String("03-05-2024");
}
bool holdsPeriod(const ReportSettings& s) { return s.fromDate == QDate(2024, 5, 2) && s.toDate == QDate(2024, 5, 3); }

std::array<HeadingFont, kHeadingParts> boldCompany()
{
    std::array<HeadingFont, kHeadingParts> f;
    f[size_t(HeadingPart::Company)] = {QStringLiteral("Courier"), 14, true, false, false};
    return f;
}

QMap<QString, Case> cases()
{
    QMap<QString, Case> c;
    c.insert(QStringLiteral("return"),
             {QStringLiteral("frmFormHPrint"), [] { return static_cast<QWidget*>(new frmFormHPrint); },
              [](ReportSettingsStore& s) { return periodKept(s, QStringLiteral("frmFormHPrint")); }, showsPeriod,
              holdsPeriod, "cmdPreview", "txtFDate"});
    c.insert(QStringLiteral("bill generation"),
             {QStringLiteral("frmBillGeneration"), [] { return static_cast<QWidget*>(new frmBillGeneration); },
              [](ReportSettingsStore& s) { return periodKept(s, QStringLiteral("frmBillGeneration")); }, showsPeriod,
              holdsPeriod, "cmdDetail", "txtFDate"});
    c.insert(QStringLiteral("grid print"),
             {kGridReport,
              [] {
                  auto* w = new frmPrintOption;
                  contracts::GridOutputRequest r;
                  r.report = kGridReport;
                  w->take(r);
                  return static_cast<QWidget*>(w);
              },
              [](ReportSettingsStore& s) {
                  CreationValues v;
                  PrintOptions o;
                  o.lMargin = QStringLiteral("0.7");
                  o.draft = false;
                  return s.ensure(kGridReport, SettingsCreator::PrintDialog, v) && s.savePrintOptions(kGridReport, o);
              },
              [](QWidget* w) { return w->findChild<QLineEdit*>(QStringLiteral("txtLMargin"))->text() == "0.7"; },
              [](const ReportSettings& s) { return s.print.lMargin == "0.7" && !s.print.draft; }, "cmdPreview",
              "txtLMargin"});
    c.insert(QStringLiteral("heading fonts"),
             {kGridReport,
              [] {
                  auto* w = new frmFontDesign;
                  w->take({kGridReport, QStringLiteral("Sales Register"), QString()});
                  return static_cast<QWidget*>(w);
              },
              [](ReportSettingsStore& s) { return s.saveHeadingFonts(kGridReport, 1, boldCompany()); },
              [](QWidget* w) { return static_cast<frmFontDesign*>(w)->box(HeadingPart::Company)->font().bold(); },
              [](const ReportSettings& s) { return s.font(HeadingPart::Company).bold; }, "cmdOk"});
    return c;
}

void addRows(bool failing, bool typedOnly = false)
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("window");
    QStringList names;
    const QMap<QString, Case> all = cases();
    for (auto c = all.cbegin(); c != all.cend(); ++c)
        if (!typedOnly || c->typedBox)
            names << c.key();
    QList<qotest::Engine> engines{qotest::Engine::SQLite};
    if (qotest::pgAvailable())
        engines << qotest::Engine::PostgreSQL;
    for (const qotest::Engine e : engines)
        for (const QString& n : names)
            QTest::newRow(qPrintable((e == qotest::Engine::SQLite ? QStringLiteral("sqlite, ")
                                                                  : QStringLiteral("postgresql, "))
                                     + n + (failing ? QStringLiteral(", failing") : QString())))
                << int(e) << n;
}

std::optional<ReportSettings> kept(const QString& report) { return ReportSettingsStore(CnYear()).load(report); }

// The test row's window (its columns `engine` and `window`) on a year of
// that engine, its row kept before it opens; every message box answered.
struct Kept {
    Kept() : c(cases().value(fetched<QString>("window"))), db(qotest::Engine(fetched<int>("engine")))
    {
        ui.onModal([](QWidget*) { return 0; });
        if (!db.ok()) {
            error = db.error();
            return;
        }
        ReportSettingsStore store(CnYear());
        if (!c.keep(store))
            error = QStringLiteral("the row was not kept: ") + store.error();
    }
    template <class T> static T fetched(const char* column)
    {
        return *static_cast<T*>(QTest::qData(column, qMetaTypeId<T>()));
    }
    Case c;
    qotest::TestDb db;
    Ui::ScriptedUi ui;
    QString error;
};

} // namespace

class tst_print_windows_opening : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerReturnWindows(); }

    // The opening runs no statement on the window's thread; until the row
    // is in the window shows its defaults and answers, and closed then it
    // keeps the row as it was. Opened again, it shows what was kept.
    void theKeptRowComesWhileTheWindowAnswers_data() { addRows(false); }
    void theKeptRowComesWhileTheWindowAnswers()
    {
        Kept k;
        QVERIFY2(k.error.isEmpty(), qPrintable(k.error));
        const Case& c = k.c;
        Ui::ScriptedUi& ui = k.ui;
        {
            GridFeed::holdReadsAfter(1);
            const auto letGo = qScopeGuard([] { GridFeed::holdReadsAfter(0); });
            QStringList onItsThread;
            for (Connection* cn : {&CnMain(), &CnYear()})
                cn->setStatementObserver([&onItsThread](const QString& sql, const QVariantList&) { onItsThread << sql; });
            std::unique_ptr<QWidget> w(c.make());
            QVERIFY(qotest::showActive(w.get()));
            for (Connection* cn : {&CnMain(), &CnYear()})
                cn->setStatementObserver({});
            QVERIFY2(onItsThread.isEmpty(), qPrintable(onItsThread.join('\n')));
            QVERIFY(!c.shows(w.get()));
            // what needs the row waits for it
            QVERIFY(WindowDriver(w.get()).press(c.press));
            QVERIFY(w->isVisible());
            QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
            w->close();
        }
        QVERIFY(WindowDriver::worksEnded());
        const auto row = kept(c.report);
        QVERIFY(row);
        QVERIFY(c.holds(*row));

        std::unique_ptr<QWidget> w(c.make());
        QVERIFY(qotest::showActive(w.get()));
        QVERIFY(WindowDriver::worksEnded());
        QVERIFY(c.shows(w.get()));
        w->close();
        QVERIFY(WindowDriver::worksEnded());
        QVERIFY(c.holds(*kept(c.report)));
    }

    // What the clerk typed into a box before the row came in stands once it
    // is in, and is what the window keeps as it closes.
    void whatWasTypedMeanwhileStands_data() { addRows(false, true); }
    void whatWasTypedMeanwhileStands()
    {
        Kept k;
        QVERIFY2(k.error.isEmpty(), qPrintable(k.error));
        const Case& c = k.c;
        Ui::ScriptedUi& ui = k.ui;
        const QString typed = QLatin1String(c.typedBox) == QLatin1String("txtFDate") ? QStringLiteral("10-05-2024")
                                                                                     : QStringLiteral("1.2");
        std::unique_ptr<QWidget> w(c.make());
        {
            GridFeed::holdReadsAfter(1);
            const auto letGo = qScopeGuard([] { GridFeed::holdReadsAfter(0); });
            QVERIFY(qotest::showActive(w.get()));
            QVERIFY(!c.shows(w.get()));
            QVERIFY(WindowDriver(w.get()).set(c.typedBox, typed));
        }
        QVERIFY(WindowDriver::worksEnded());
        QTRY_COMPARE(WindowDriver(w.get()).read(c.typedBox), typed);
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        w->close();
        QVERIFY(WindowDriver::worksEnded());
        const auto row = kept(c.report);
        QVERIFY(row);
        if (QLatin1String(c.typedBox) == QLatin1String("txtFDate"))
            QCOMPARE(row->fromDate, QDate(2024, 5, 10));
        else
            QCOMPARE(row->print.lMargin, typed);
    }

    // A row that could not be read is told; the window closed then keeps
    // the row as it was. With the data answering again, the next press
    // reads it again and the window shows what was kept.
    void aRowNotReadIsToldAndReadAgain_data() { addRows(true); }
    void aRowNotReadIsToldAndReadAgain()
    {
        Kept k;
        QVERIFY2(k.error.isEmpty(), qPrintable(k.error));
        const Case& c = k.c;
        Ui::ScriptedUi& ui = k.ui;
        {
            qotest::ListReadFailure failing;
            std::unique_ptr<QWidget> w(c.make());
            QVERIFY(qotest::showActive(w.get()));
            QVERIFY(WindowDriver::worksEnded());
            QVERIFY(!ui.messages().isEmpty());
            QVERIFY2(ui.messages().first().startsWith(QStringLiteral("The list could not be read.")),
                     qPrintable(ui.messages().join('\n')));
            QVERIFY(!c.shows(w.get()));
            w->close();
        }
        QVERIFY(WindowDriver::worksEnded());
        QVERIFY(c.holds(*kept(c.report)));

        std::unique_ptr<QWidget> w;
        {
            qotest::ListReadFailure failing;
            w.reset(c.make());
            QVERIFY(qotest::showActive(w.get()));
            QVERIFY(WindowDriver::worksEnded());
        }
        ui.clear();
        QVERIFY(WindowDriver(w.get()).press(c.press));
        QVERIFY(WindowDriver::worksEnded());
        QVERIFY(c.shows(w.get()));
        w->close();
        QVERIFY(WindowDriver::worksEnded());
        QVERIFY(c.holds(*kept(c.report)));
    }
};

QTEST_MAIN(tst_print_windows_opening)
#include "tst_print_windows_opening.moc"
