// How the quarry and plant registers look: the heading names the quarry or
// plant as soon as its box is left, and the plant statement's inward columns
// are boxed in blue and its outward ones in red on the column captions as on
// the rows, and on paper from both the print dialog and the P key (the
// printed page rendered and its colours counted).
#include "../reports/tst_reports_fixture.h"
#include "Keys.h"
#include "PdfText.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/print/Printers.h"
#include "report_output/ReportOutputWindows.h"
#include "statutory/sheets/SheetWindows.h"
#include "tst_statutory_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontInfo>
#include <QHeaderView>
#include "ChildProgram.h"

#include <QImage>
#include <QLabel>
#include <QPrintDialog>
#include <QPushButton>
#include <QTest>

namespace {

std::unique_ptr<QWidget> open(const char* name)
{
    return std::unique_ptr<QWidget>(WindowRegistry::create(QLatin1String(name), nullptr));
}

// The pixels of the first page of a PDF, as poppler renders it.
QImage firstPage(const QString& pdf)
{
    const QString prefix = pdf + QStringLiteral("-page");
    const qotest::ChildRun run = qotest::runChild(
        QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"), QStringLiteral("1"),
                                     QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), pdf, prefix},
        qotest::ChildOptions(30000));
    if (!run.ok())
        return {};
    return QImage(prefix + QStringLiteral(".png"));
}

// How many pixels are close to the colour.
int pixelsOf(const QImage& img, const QColor& want)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (std::abs(c.red() - want.red()) < 60 && std::abs(c.green() - want.green()) < 60
                && std::abs(c.blue() - want.blue()) < 60)
                ++n;
        }
    return n;
}

bool mayStock(qotest::WindowDriver& d)
{
    return d.set("cmbPcode", QStringLiteral("OWN PLANT")) && d.set("txtFDate", QStringLiteral("01-05-2024"))
           && d.set("txtTDate", QStringLiteral("31-05-2024")) && d.press("cmdDetail");
}

bool seedStock()
{
    qotest::Weighing in{20, QDate(2024, 5, 1), QStringLiteral("00400"), 11, 21, 30, 30, 0, QStringLiteral("ROYL")};
    return qotest::seedReports() && qotest::insertWeighing(CnYear(), in);
}

} // namespace

class tst_register_look : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        WindowRegistry::clear();
        registerReportOutputWindows();
        registerStatutorySheetWindows();
    }
    void cleanup()
    {
        Printers::setPdfOutputFile(QString());
        WindowRegistry::clear();
    }

    void headingOnLeavingTheBox_data();
    void headingOnLeavingTheBox();
    void royaltyHeadingLook();
    void boxedCaptions();
    void boxesOnPaper_data();
    void boxesOnPaper();
};

void tst_register_look::headingOnLeavingTheBox_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("heading");
    QTest::newRow("royalty register") << "rptRoyaltiPatrak" << "cmbMcode" << "SHIV QUARRY" << "Royalti Patrak of ";
    QTest::newRow("plant stock") << "rptPlantStockStatement" << "cmbPcode" << "OWN PLANT" << "Stock Patrak of ";
}

// Leaving the box puts its name into the heading, an empty box too.
void tst_register_look::headingOnLeavingTheBox()
{
    QFETCH(QString, window);
    QFETCH(QString, box);
    QFETCH(QString, name);
    QFETCH(QString, heading);
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(qotest::seedReports() && qotest::seedReturns());
    Ui::ScriptedUi ui;
    auto w = open(qPrintable(window));
    qotest::WindowDriver d(w.get());
    QVERIFY(d.show());
    auto* head = w->findChild<QLabel*>(QStringLiteral("lblHead"));
    QVERIFY(d.enter(qPrintable(box), name));
    QCOMPARE(head->text(), heading + name);
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    QVERIFY(d.enter(qPrintable(box), QString()));
    QCOMPARE(head->text(), heading);
    QCOMPARE(ui.messages().size(), 1);
}

// The royalty register's heading is bold, a point above the grid's font and
// at the left from the opening on, while empty too, after leaving the quarry
// box and after Detail; it stands over the register as wide as it, the
// Missing List beside the heading and its list from the register's top.
void tst_register_look::royaltyHeadingLook()
{
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(qotest::seedReports() && qotest::seedReturns());
    QVERIFY(qotest::insertRoyal(CnYear(), 30, "PROD", QDate(2024, 5, 2), 1, 10, QStringLiteral("201")));
    Ui::ScriptedUi ui;
    auto w = open("rptRoyaltiPatrak");
    qotest::WindowDriver d(w.get());
    QVERIFY(d.show());
    auto* head = w->findChild<QLabel*>(QStringLiteral("lblHead"));
    auto* grid = w->findChild<Grid*>(QStringLiteral("grdReport"));
    auto look = [&](const char* when) {
        const QString at = QLatin1String(when);
        double size = grid->font().pointSizeF();
        if (size <= 0)
            size = QFontInfo(grid->font()).pointSizeF();
        QVERIFY2(head->font().bold(), qPrintable(at));
        QVERIFY2(qAbs(head->font().pointSizeF() - (size + 1)) < 0.01,
                 qPrintable(at + QStringLiteral(": %1 for a grid of %2").arg(head->font().pointSizeF()).arg(size)));
        QVERIFY2(head->alignment() & Qt::AlignLeft, qPrintable(at));
        QCOMPARE(head->geometry().left(), grid->geometry().left());
        QCOMPARE(head->width(), grid->width());
    };
    QVERIFY(head->text().isEmpty());
    look("opened");
    auto* missing = w->findChild<QWidget*>(QStringLiteral("grdMiss"));
    auto* button = w->findChild<QWidget*>(QStringLiteral("cmdMiss"));
    QVERIFY(missing->geometry().left() > grid->geometry().right());
    QCOMPARE(missing->geometry().top(), grid->geometry().top());
    QCOMPARE(missing->height(), grid->height());
    QVERIFY(button->geometry().bottom() < grid->geometry().top());

    QVERIFY(d.enter("cmbMcode", QStringLiteral("SHIV QUARRY")));
    QCOMPARE(head->text(), QStringLiteral("Royalti Patrak of SHIV QUARRY"));
    look("after the quarry box");
    QVERIFY(d.set("txtFDate", QStringLiteral("01-05-2024")) && d.set("txtTDate", QStringLiteral("31-05-2024"))
            && d.press("cmdDetail"));
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    QCOMPARE(head->text(), QStringLiteral("Royalti Patrak of SHIV QUARRY From 01-05-2024 To 31-05-2024"));
    look("after Detail");
}

// The captions of the boxed columns are boxed in the columns' colours.
void tst_register_look::boxedCaptions()
{
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(seedStock());
    Ui::ScriptedUi ui;
    auto w = open("rptPlantStockStatement");
    qotest::WindowDriver d(w.get());
    QVERIFY(d.show());
    QVERIFY(mayStock(d));
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    QHeaderView* header = w->findChild<Grid*>(QStringLiteral("grdReport"))->horizontalHeader();
    const QImage img = header->grab().toImage();
    auto edge = [&](int section) {
        const int x = header->sectionViewportPosition(section);
        return img.pixelColor(x, img.height() / 2);
    };
    QCOMPARE(edge(2), QColor(0, 0, 255));
    QCOMPARE(edge(5), QColor(0, 0, 255));
    QCOMPARE(edge(8), QColor(255, 0, 0));
    QVERIFY(edge(0) != QColor(0, 0, 255) && edge(0) != QColor(255, 0, 0));
    QVERIFY(edge(11) != QColor(0, 0, 255) && edge(11) != QColor(255, 0, 0));
}

void tst_register_look::boxesOnPaper_data()
{
    QTest::addColumn<bool>("pKey");
    QTest::newRow("print dialog") << false;
    QTest::newRow("P key") << true;
}

// On paper the boxed columns keep their blue and red edges, and every
// caption, figure and the total are there.
void tst_register_look::boxesOnPaper()
{
    QFETCH(bool, pKey);
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(seedStock());
    QVERIFY(Printers::select(Printers::pdfName()));
    const QString pdf = db.home().file(QStringLiteral("stock.pdf"));
    Printers::setPdfOutputFile(pdf);
    Ui::ScriptedUi ui;
    ui.onModal([](QWidget* dlg) {
        if (qobject_cast<QPrintDialog*>(dlg))
            return int(QDialog::Accepted);
        qotest::showActive(dlg);
        qotest::WindowDriver::worksEnded(); // the opening's reads, as the clerk waits for them
        if (auto* printer = dlg->findChild<QComboBox*>(QStringLiteral("cmbPrinter"));
            printer && printer->currentText() != Printers::pdfName()) {
            qotest::tabTo("cmbPrinter");
            QTest::keyClicks(QApplication::focusWidget(), Printers::pdfName());
        }
        qotest::WindowDriver::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("cmdPrint")), Qt::LeftButton);
        return static_cast<QDialog*>(dlg)->result();
    });
    auto w = open("rptPlantStockStatement");
    qotest::WindowDriver d(w.get());
    QVERIFY(d.show());
    QVERIFY(mayStock(d));
    if (pKey) {
        auto* grid = w->findChild<Grid*>(QStringLiteral("grdReport"));
        qotest::WindowDriver::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid->visualRect(grid->model()->index(0, 0)).center());
        qotest::WindowDriver::key(Qt::Key_P);
    } else {
        QVERIFY(d.press("cmdPrint"));
    }
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    const QString text = qotest::pdfText(pdf);
    for (const char* t : {"Opening", "Royalti Pass No", "D.C. Pass No", "Closing", "400 To 400", "125 To 126", "30.000",
                          "21.500", "Total"})
        QVERIFY2(text.contains(QLatin1String(t)), t);
    const QImage page = firstPage(pdf);
    QVERIFY(!page.isNull());
    QVERIFY2(pixelsOf(page, QColor(0, 0, 255)) > 100, "no blue box");
    QVERIFY2(pixelsOf(page, QColor(255, 0, 0)) > 100, "no red box");
}

QTEST_MAIN(tst_register_look)
#include "tst_register_look.moc"
