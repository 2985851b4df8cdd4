// The quotation print dialog driven as the clerk does: the quotations of the
// document code in its lists and its grid, the From quotation's date and
// party, a range printed to PDF (a job each, the rate figures on paper), the
// ticked ones previewed one after the other, the A5 size check, and the
// settings kept by Cancel for the next opening.
#include "Keys.h"
#include "PdfText.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "invoicing/quotations/frmPrinting.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/print/Printers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace invoices;

namespace {

using qotest::WindowDriver;

bool seed(Connection& c, const QStringList& numbers = {"Q001", "Q002", "Q003"})
{
    const QStringList ddl = {
        "CREATE TABLE quots (dbc VARCHAR(10), invno VARCHAR(30), date DATE, pcode INTEGER, Name VARCHAR(100), "
        "Place VARCHAR(100), Kindly VARCHAR(200), DearSr VARCHAR(2000), terms1 VARCHAR(2000), terms2 VARCHAR(2000))",
        "CREATE TABLE quotsl (dbc VARCHAR(10), invno VARCHAR(30), srno INTEGER, Srno1 VARCHAR(10), Icode INTEGER, "
        "CRate1 NUMERIC(12,2), Rate1 NUMERIC(12,2), GSTOnM_P NUMERIC(8,2), CmRate NUMERIC(12,2))"};
    for (const QString& s : ddl)
        if (!c.exec(s))
            return false;
    if (!c.exec("INSERT INTO pmast (pcode, pname) VALUES (?, ?)", {81, "Road Division"})
        || !c.exec("INSERT INTO imast (icode, iname) VALUES (?, ?)", {1, "Metal 20mm"}))
        return false;
    for (int n = 1; n <= numbers.size(); ++n) {
        const QString& no = numbers.at(n - 1);
        if (!c.exec("INSERT INTO quots (dbc, invno, date, pcode, Name, Place, Kindly, DearSr, terms1, terms2) "
                    "VALUES ('QUOT', ?, ?, 81, ?, 'Highway', 'Sub : Rates', 'Dear Sir,', 'Valid 30 days.', 'GST extra.')",
                    {no, QDate(2024, 10, n), QStringLiteral("Executive %1").arg(n)})
            || !c.exec("INSERT INTO quotsl (dbc, invno, srno, Srno1, Icode, CRate1, Rate1, GSTOnM_P, CmRate) "
                       "VALUES ('QUOT', ?, 1, '1', 1, ?, 400, 5, ?)",
                       {no, 100 * n, 500 + 100 * n + 25}))
            return false;
    }
    return true;
}

// The dialog as the quotation window opens it, its number shown, made the
// active window.
bool openQuotations(frmPrinting& d, const QString& shown = QString())
{
    d.BillType = QStringLiteral("QUOTS");
    d.xDbc = QStringLiteral("QUOT");
    d.FileName1 = QStringLiteral("quots");
    d.FileName2 = QStringLiteral("quotsl");
    d.InvString = shown;
    d.load();
    return qotest::showActive(&d);
}

// The PDF files the runs told of, in order.
QStringList pdfFiles(const Ui::ScriptedUi& ui)
{
    QStringList files;
    for (const Ui::Shown& s : ui.shown())
        for (const QString& line : s.text.split('\n'))
            if (line.endsWith(QLatin1String(".pdf")))
                files << line;
    return files;
}

} // namespace

class tst_quotation_window : public QObject {
    Q_OBJECT
private slots:
    // The lines of the range's first quotation cannot be read as Print is
    // pressed (their table is gone): the clerk is told which quotation, and
    // it is not printed without its lines, nor the run gone on past it; once
    // they read the range prints whole.
    void linesNotRead_data() { QO_ENGINE_DATA(); }
    void linesNotRead()
    {
        QO_ENGINE_DB(db);
        Connection& cn = CnYear();
        QVERIFY(seed(cn));
        QVERIFY(Printers::select(Printers::pdfName()));
        Ui::ScriptedUi ui;
        frmPrinting d;
        QVERIFY(openQuotations(d, QStringLiteral("Q002")));
        QVERIFY(WindowDriver(&d).set("cmbToBill", "Q003"));
        QVERIFY(WindowDriver(&d).set("txtWidth", "18"));
        QVERIFY(cn.exec("ALTER TABLE quotsl RENAME TO quotsl_gone"));
        QVERIFY(WindowDriver(&d).press("cmdPrint"));
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY2(ui.messages().first().startsWith("The quotation Q002 could not be read, so it was not printed.\n"),
                 qPrintable(ui.messages().first()));
        QVERIFY2(ui.messages().first().contains("quotsl", Qt::CaseInsensitive), qPrintable(ui.messages().first()));
        QCOMPARE(pdfFiles(ui), QStringList());

        QVERIFY(cn.exec("ALTER TABLE quotsl_gone RENAME TO quotsl"));
        ui.clear();
        QVERIFY(WindowDriver(&d).press("cmdPrint"));
        const QStringList files = pdfFiles(ui);
        QCOMPARE(files.size(), 2);
        const QString q002 = qotest::pdfText(files[0]).simplified();
        QVERIFY2(q002.contains("1 Metal 20mm 200.00 400.00 5.00 125.00 725.00"), qPrintable(q002));
    }

    void printAndPreview()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(seed(CnYear()));
        ls().CompanyName = QStringLiteral("SHREE STONE CRUSHER");
        QVERIFY(Printers::select(Printers::pdfName()));
        const QString pdfDir = db.home().file(QStringLiteral("pdf"));
        QVERIFY(QDir().mkpath(pdfDir));
        Ui::ScriptedUi ui;

        frmPrinting d;
        QVERIFY(openQuotations(d, QStringLiteral("Q002")));
        QCOMPARE(d.cmbFromBill->count(), 3);
        QCOMPARE(d.cmbFromBill->currentText(), QStringLiteral("Q002"));
        QCOMPARE(d.LBLNAME->text(), QStringLiteral("Date : 02-10-2024") + QString(13, ' ') + "Road Division");
        QCOMPARE(d.grdBill->rows(), 4);
        QVERIFY(!d.grdBill->isVisible());

        // Q002 to Q003: a job each, the figures on paper.
        QVERIFY(WindowDriver(&d).set("cmbToBill", "Q003"));
        QVERIFY(WindowDriver(&d).set("txtWidth", "18"));
        QVERIFY(WindowDriver(&d).press("cmdPrint"));
        QStringList files;
        for (const Ui::Shown& s : ui.shown())
            for (const QString& line : s.text.split('\n'))
                if (line.endsWith(QLatin1String(".pdf")))
                    files << line;
        QCOMPARE(files.size(), 2);
        const QString second = qotest::pdfText(files[0]).simplified(), third = qotest::pdfText(files[1]).simplified();
        QVERIFY2(second.contains("Quot No. : Q002"), qPrintable(second));
        QVERIFY(second.contains("Executive 2"));
        QVERIFY2(second.contains("1 Metal 20mm 200.00 400.00 5.00 125.00 725.00"), qPrintable(second));
        QVERIFY(third.contains("1 Metal 20mm 300.00 400.00 5.00 125.00 825.00"));
        QVERIFY(third.contains("For, SHREE STONE CRUSHER"));

        // The ticked quotations, a preview each.
        ui.clear();
        QVERIFY(WindowDriver(&d).press("chkSelect"));
        QVERIFY(d.grdBill->isVisible());
        d.grdBill->setFocus();
        int previews = 0;
        ui.onModal([&](QWidget*) { ++previews; return 0; });
        ui.onModal([&](QWidget*) { ++previews; return 0; });
        for (int row : {1, 3}) {
            const QRect cell = d.grdBill->visualRect(d.grdBill->gridModel()->cellIndex(row, 1));
            QTest::mouseClick(d.grdBill->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        }
        QVERIFY(WindowDriver(&d).press("cmdPreview"));
        QCOMPARE(previews, 2);

        // A5 wants a width and a height.
        ui.clear();
        QCOMPARE(d.cmbPaper->currentIndex(), 0);
        QTest::mouseClick(d.cmbPaper, Qt::LeftButton); // the paper list opens
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(d.cmbPaper->currentIndex(), 1);
        QVERIFY(WindowDriver(&d).set("txtWidth", "0"));
        QVERIFY(WindowDriver(&d).press("cmdPreview"));
        QCOMPARE(ui.messages(), QStringList{"Enter valid width"});

        // Cancel keeps the settings for the next opening.
        QVERIFY(WindowDriver(&d).set("txtWidth", "14"));
        QVERIFY(WindowDriver(&d).set("txtTmargin", "1.25"));
        QVERIFY(WindowDriver(&d).press("cmdCancel"));
        frmPrinting again;
        again.BillType = d.BillType;
        again.xDbc = d.xDbc;
        again.FileName1 = d.FileName1;
        again.FileName2 = d.FileName2;
        again.load();
        QCOMPARE(again.txtWidth->text(), QStringLiteral("14"));
        QCOMPARE(again.txtTmargin->text(), QStringLiteral("1.25"));
        QCOMPARE(again.cmbPaper->currentIndex(), 1);
        QCOMPARE(again.cmbFromBill->currentText(), QStringLiteral("Q003"));
    }

    // The clerk types the quotations fast into From and To as he reads them:
    // without their zeros, in small letters, a right-to-left mark slipped in.
    // The From quotation's date and party show, and the run prints from it
    // to To, whatever the length of their numbers; a number no quotation
    // carries, however long, prints from the top of the list, as before.
    void typedNumbers_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QString>("message");
        for (const auto& [name, engine] : qotest::engines()) {
            const auto row = [&](const char* tag) -> QTestData& {
                return QTest::addRow("%s %s", tag, name) << int(engine);
            };
            const QStringList q{"Q001", "Q002", "Q003"};
            const QStringList dated{"Q2024100101", "Q2024100102", "Q2024100103"};
            row("without zeros") << q << "q\u200F2"
                                 << "Q3"
                                 << "Date : 02-10-2024" << QStringList{"Q002", "Q003"} << QString();
            row("with more zeros") << q << "Q0001"
                                   << "q00\u200F1"
                                   << "Date : 01-10-2024" << QStringList{"Q001"} << QString();
            row("a long number no quotation carries")
                << q << QStringLiteral("Q%1").arg(QString(30, u'5')) << "Q3" << QString() << q << QString();
            row("numbers of ten digits stored") << dated << "q2024100102"
                                                << "Q002024100103"
                                                << "Date : 02-10-2024" << dated.mid(1) << QString();
        }
    }
    void typedNumbers()
    {
        QFETCH(int, engine);
        QFETCH(QStringList, stored);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, shown);
        QFETCH(QStringList, printed);
        QFETCH(QString, message);
        qotest::TestDb db{qotest::Engine(engine)};
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY2(seed(CnYear(), stored), qPrintable(CnYear().errorText()));
        QVERIFY(Printers::select(Printers::pdfName()));
        Ui::ScriptedUi ui;
        frmPrinting d;
        QVERIFY(openQuotations(d));
        for (QComboBox* box : {d.cmbFromBill, d.cmbToBill}) {
            QVERIFY(WindowDriver::clickInto(box));
            WindowDriver::retype(box == d.cmbFromBill ? from : to);
        }
        if (!shown.isEmpty())
            QVERIFY2(d.LBLNAME->text().startsWith(shown) && d.LBLNAME->text().endsWith("Road Division"),
                     qPrintable(d.LBLNAME->text()));
        QVERIFY(WindowDriver(&d).press("cmdPrint"));
        QStringList told, files;
        for (const QString& m : ui.messages())
            (m.endsWith(QLatin1String(".pdf")) ? files : told) << m.section(u'\n', -1);
        QCOMPARE(told, message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(files.size(), printed.size());
        for (int i = 0; i < files.size(); ++i)
            QVERIFY2(qotest::pdfText(files[i]).simplified().contains("Quot No. : " + printed[i]),
                     qPrintable(printed[i]));
    }
};

QTEST_MAIN(tst_quotation_window)
#include "tst_quotation_window.moc"
