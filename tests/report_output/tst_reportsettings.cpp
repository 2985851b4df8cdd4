// The report settings row: creation by the report window, the print dialog
// and the heading font window with their own values, the period, print
// options and heading fonts saved and read back, on each engine.
#include "TestDb.h"
#include "core/LoginState.h"
#include "platform/Connection.h"
#include "report_output/settings/ReportSettings.h"

#include <QTest>

using namespace report_output;

// Drives the report settings store directly against a test database, without opening a window. A
// test saves through one of the store's entry points, loads the row again by its report key and
// compares the fields, so both the write and the read path are covered. The three tests take the
// three ways a row comes into being: saving a period, ensuring it for the print dialog, and saving
// heading fonts. Each way leaves different starting values, and a row that exists is updated
// rather than created anew. Every test works on its own database, so none relies on rows left by
// another.
class tst_ReportSettings : public QObject {
    Q_OBJECT

private slots:
    void reportWindowCreatesWithPeriod_data() { QO_ENGINE_DATA(); }
    void reportWindowCreatesWithPeriod()
    {
        QO_ENGINE_DB(db);
        ReportSettingsStore store(db.main());
        // A report without a row gives an empty result and leaves the error text empty, which is
        // how a caller tells "not there yet" from a failed read.
        QVERIFY(!store.load(QStringLiteral("rptSaleRegister")));
        QVERIFY(store.error().isEmpty());

        // No ensure() comes first: saving a period creates the missing row by itself.
        QVERIFY2(store.savePeriod(QStringLiteral("rptSaleRegister"), QDate(2024, 4, 1), QDate(2025, 3, 31)),
                 qPrintable(store.error()));
        auto s = store.load(QStringLiteral("rptSaleRegister"));
        QVERIFY(s);
        QCOMPARE(s->fromDate, QDate(2024, 4, 1));
        QCOMPARE(s->toDate, QDate(2025, 3, 31));
        QVERIFY(!s->print.draft && !s->print.companyAddress && !s->print.coNameSecondPage);
        QVERIFY(!s->print.printDate && !s->print.rowSaperate && !s->print.colSaperate);
        for (const HeadingFont& f : s->heading)
            QVERIFY(!f.bold && !f.italic && !f.underline);
        // Size 0 stands for "not set"; effectiveSize() then puts the caller's size in its place.
        QCOMPARE(s->font(HeadingPart::Company).size, 0.0);

        // The print dialog then finds the row and leaves it as it is.
        bool created = true;
        CreationValues v;
        v.coCode = 1;
        // The flag was preset to true, so the false checked next can only have been written by
        // ensure().
        QVERIFY(store.ensure(QStringLiteral("rptSaleRegister"), SettingsCreator::PrintDialog, v, &created));
        QVERIFY(!created);
        s = store.load(QStringLiteral("rptSaleRegister"));
        // A row created for the print dialog starts with draft on, so draft still off shows that
        // the creation values were not laid over the existing row.
        QVERIFY(!s->print.draft);

        // A later period replaces the first.
        QVERIFY(store.savePeriod(QStringLiteral("rptSaleRegister"), QDate(2024, 5, 1), QDate(2024, 5, 31)));
        s = store.load(QStringLiteral("rptSaleRegister"));
        QCOMPARE(s->fromDate, QDate(2024, 5, 1));
        QCOMPARE(s->toDate, QDate(2024, 5, 31));
        // Two saved periods and one ensure() must still leave a single row for the report.
        QCOMPARE(db.main().scalar(QStringLiteral("SELECT COUNT(*) FROM tbReportDate")).toInt(), 1);
    }

    void printDialogCreatesAndSaves_data() { QO_ENGINE_DATA(); }
    void printDialogCreatesAndSaves()
    {
        QO_ENGINE_DB(db);
        ReportSettingsStore store(db.main());
        CreationValues v;
        v.coCode = 3;
        v.yearId = 7;
        v.print.rowSaperate = true;
        v.print.lMargin = QStringLiteral("0.5");
        v.print.fontName = QStringLiteral("Courier New");
        bool created = false;
        QVERIFY2(store.ensure(QStringLiteral("rptStock"), SettingsCreator::PrintDialog, v, &created),
                 qPrintable(store.error()));
        QVERIFY(created);
        auto s = store.load(QStringLiteral("rptStock"));
        QVERIFY(s);
        // Creation by the print dialog sets no period, so both dates read back as invalid.
        QVERIFY(!s->fromDate.isValid() && !s->toDate.isValid());
        // The test sets none of these three in the creation values, yet they are on; a row created
        // by savePeriod() has them off.
        QVERIFY(s->print.draft && s->print.companyAddress && s->print.coNameSecondPage);
        QCOMPARE(s->print.printer, 0);
        QCOMPARE(s->print.paperSize, 0);
        QCOMPARE(s->print.fontSize, QStringLiteral("8"));
        QCOMPARE(s->print.pwidth, 80);
        QVERIFY(s->print.rowSaperate && !s->print.colSaperate);
        QCOMPARE(s->print.lMargin, QStringLiteral("0.5"));
        QCOMPARE(s->print.fontName, QStringLiteral("Courier New"));
        QVERIFY(!s->landscape());
        QCOMPARE(s->coCode, 3);
        QCOMPARE(s->yearId, 7);
        QVERIFY(s->reportDate.isValid());
        // Only this way of creation makes the company heading bold; the period's row had no bold
        // part.
        QVERIFY(s->font(HeadingPart::Company).bold);
        QVERIFY(!s->font(HeadingPart::Company).italic && !s->font(HeadingPart::Title).bold);
        QVERIFY(s->font(HeadingPart::Title).font.isEmpty());

        // Nearly all values differ from the created row (printer 0 to 2, width 80 to 132, size 8
        // to 10.5), so a column left out of the save would read back its old value.
        PrintOptions o;
        o.printer = 2;
        o.paperSize = 4;
        o.orien = QStringLiteral("L");
        o.fontSize = QStringLiteral("10.5");
        o.draft = false;
        o.companyAddress = false;
        o.coNameSecondPage = true;
        o.printDate = true;
        o.pwidth = 132;
        o.colSaperate = true;
        o.lMargin = QStringLiteral("1");
        o.fontName = QStringLiteral("Arial");
        // The key is in capitals on purpose: it must find the row created as rptStock, whatever
        // the engine's own rule for comparing text.
        QVERIFY2(store.savePrintOptions(QStringLiteral("RPTSTOCK"), o), qPrintable(store.error()));
        s = store.load(QStringLiteral("rptStock"));
        QCOMPARE(s->print.printer, 2);
        QCOMPARE(s->print.paperSize, 4);
        QVERIFY(s->landscape());
        QCOMPARE(s->print.fontSize, QStringLiteral("10.5"));
        QVERIFY(!s->print.draft && !s->print.companyAddress && s->print.coNameSecondPage);
        QVERIFY(s->print.printDate);
        QCOMPARE(s->print.pwidth, 132);
        // The row separator was on at creation and is not set in the new options, so its being off
        // shows that a save replaces the whole set of options, not just the changed ones.
        QVERIFY(!s->print.rowSaperate && s->print.colSaperate);
        QCOMPARE(s->print.lMargin, QStringLiteral("1"));
        QCOMPARE(s->print.fontName, QStringLiteral("Arial"));
        QCOMPARE(s->coCode, 3); // kept from the creation

        // Options of a report without a row are not saved silently.
        QVERIFY(!store.savePrintOptions(QStringLiteral("rptNone"), o));
        QVERIFY(!store.error().isEmpty());
    }

    void headingFonts_data() { QO_ENGINE_DATA(); }
    void headingFonts()
    {
        QO_ENGINE_DB(db);
        ReportSettingsStore store(db.main());
        std::array<HeadingFont, kHeadingParts> fonts{};
        fonts[size_t(HeadingPart::Company)] = {QStringLiteral("Times New Roman"), 14, true, false, true};
        // Style is kept apart from name and size: this part has neither, but its italic must
        // survive.
        fonts[size_t(HeadingPart::Title)] = {QString(), 0, false, true, false};
        fonts[size_t(HeadingPart::Parameter)] = {QStringLiteral("Arial"), 9.5, false, false, false};
        // The heading font window creates the row when missing.
        QVERIFY2(store.saveHeadingFonts(QStringLiteral("rptLedger"), 2, fonts), qPrintable(store.error()));
        auto s = store.load(QStringLiteral("rptLedger"));
        QVERIFY(s);
        QCOMPARE(s->coCode, 2);
        const HeadingFont& c = s->font(HeadingPart::Company);
        QCOMPARE(c.font, QStringLiteral("Times New Roman"));
        QCOMPARE(c.size, 14.0);
        QVERIFY(c.bold && !c.italic && c.underline);
        QCOMPARE(s->font(HeadingPart::Parameter).size, 9.5);
        QVERIFY(s->font(HeadingPart::Title).italic);

        // Blank name and size fall back to Tahoma and the dialog's size.
        const HeadingFont& t = s->font(HeadingPart::Title);
        QCOMPARE(t.effectiveFont(), QStringLiteral("Tahoma"));
        QCOMPARE(t.effectiveSize(11), 11.0);
        // With no stored size and no size from the dialog either, 8 is the last resort.
        QCOMPARE(t.effectiveSize(0), 8.0);
        // A stored size wins over the one passed in: 14 stays 14 although 11 is offered.
        QCOMPARE(c.effectiveSize(11), 14.0);
        // The year line was never set: Null size.
        QCOMPARE(s->font(HeadingPart::Year).effectiveSize(10), 10.0);
        QVERIFY(!s->print.draft); // nothing else set by the font window
    }
};

QTEST_GUILESS_MAIN(tst_ReportSettings)
#include "tst_reportsettings.moc"
