// The slip dialogs' settings as a clerk leaves them, however the dialog
// ends: printed with and the program ended with the dialog still open,
// closed by its title bar, or still open while the dialog is opened again
// (at another station). Every member of the family opens again on what the
// clerk set, and a row an earlier version's run left without its ticks opens
// on the dialog's design, so the next print prints.
#include "TestDb.h"
#include "WindowDriver.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/print/Printers.h"
#include "tst_slip_driver.h"
#include "tst_slip_fixture.h"
#include "tst_slip_session.h"
#include "weight_slips/SlipPrintDialog.h"

#include <QFile>
#include <QTest>

using namespace slips;
using slipfix::openDialog;
using slipfix::pdfText;
using slipfix::request;
using slipfix::textOf;

namespace {

SlipPrintRequest challan(const QString& shown) { return request("Royal", "Royal", "RCHL", shown); }

// "box=text" typed into the box, or a box's name clicked.
bool drive(QWidget* d, const QStringList& steps)
{
    for (const QString& step : steps) {
        const QStringList kv = step.split(QLatin1Char('='));
        const QByteArray name = kv[0].toLatin1();
        if (!(kv.size() == 2 ? qotest::WindowDriver(d).set(name.constData(), kv[1])
                             : qotest::WindowDriver(d).press(name.constData()))) {
            qWarning("could not %s", qPrintable(step));
            return false;
        }
    }
    return true;
}

QVariant setting(Connection& c, const char* column)
{
    return c.scalar(QStringLiteral("SELECT %1 FROM DefaultSetting WHERE dbc = 'RCHL' AND Name = 'Royal'")
                        .arg(c.dialect().ident(QLatin1String(column))));
}

} // namespace

Q_DECLARE_METATYPE(const slips::SlipProfile*)
Q_DECLARE_METATYPE(SlipPrintRequest)

class tst_slip_settings : public QObject {
    Q_OBJECT
private slots:
    void receiptsOnlyKeptHoweverTheDialogEnds_data();
    void receiptsOnlyKeptHoweverTheDialogEnds();
    void everyMemberOpensOnWhatWasLeft_data();
    void everyMemberOpensOnWhatWasLeft();
    void rowWithoutTicksOpensAsDesigned_data() { QO_ENGINE_DATA(); }
    void rowWithoutTicksOpensAsDesigned();
};

void tst_slip_settings::receiptsOnlyKeptHoweverTheDialogEnds_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("ending");
    for (const auto& [name, engine] : slipfix::engines())
        for (const char* ending : {"program ended", "title bar", "still open"})
            QTest::addRow("%s, %s", ending, name) << engine << QString::fromLatin1(ending);
}

// On a new site the clerk unticks the challan, takes a larger font and
// prints a slip; the dialog then ends as the tag says. The next opening, on
// this station or another, shows the receipts only in that font, and its
// print draws the receipts of the next slip.
void tst_slip_settings::receiptsOnlyKeptHoweverTheDialogEnds()
{
    QFETCH(int, engine);
    QFETCH(QString, ending);
    SLIP_SETUP(s, static_cast<qotest::Engine>(engine));
    QVERIFY(slipfix::insertWeighing(CnYear(), {1, "000001"}) && slipfix::insertWeighing(CnYear(), {2, "000002"}));
    Ui::ScriptedUi ui;
    auto first = openDialog(frmWtPrintProfile(), challan(QStringLiteral("000001")));
    QVERIFY(drive(first.get(), {"chkLR", "cmbFontSize=12", "cmdPrint"}));
    QString text = pdfText(s.pdf);
    QVERIFY(text.contains(QLatin1String("WEIGHBRIDGE RECIEPT")));
    QVERIFY(!text.contains(QLatin1String("DELIVERY CHALLAN")));
    if (ending == QLatin1String("program ended"))
        first.reset(); // gone without being closed
    else if (ending == QLatin1String("title bar"))
        QVERIFY(first->close());

    // What another station reads.
    const auto other = s.db.openSecond();
    QVERIFY(other->isOpen());
    QCOMPARE(setting(*other, "PrintWTB").toInt(), 1);
    QCOMPARE(setting(*other, "PrintLR").toInt(), 0);
    QCOMPARE(setting(*other, "FontSize").toDouble(), 12.0);

    QVERIFY(QFile::remove(s.pdf));
    auto again = openDialog(frmWtPrintProfile(), challan(QStringLiteral("000002")));
    QCOMPARE(textOf(again.get(), "chkWtSlip"), QStringLiteral("1"));
    QCOMPARE(textOf(again.get(), "chkLR"), QStringLiteral("0"));
    QCOMPARE(textOf(again.get(), "cmbFontSize"), QStringLiteral("12"));
    QVERIFY(drive(again.get(), {"cmdPrint"}));
    QCOMPARE(ui.messages(), QStringList());
    text = pdfText(s.pdf);
    QVERIFY(text.contains(QLatin1String("WEIGHBRIDGE RECIEPT")));
    QVERIFY(text.contains(QLatin1String("000002")));
    QVERIFY(!text.contains(QLatin1String("DELIVERY CHALLAN")));
    QCOMPARE(slipfix::printStatus(CnYear(), 2), 1);
}

void tst_slip_settings::everyMemberOpensOnWhatWasLeft_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<const SlipProfile*>("profile");
    QTest::addColumn<SlipPrintRequest>("opener");
    QTest::addColumn<QStringList>("steps"); // what the clerk changes
    QTest::addColumn<QStringList>("kept");  // box=text on the next opening
    QTest::addColumn<bool>("printed");      // printed, then the program ended; else closed by its title bar
    const struct {
        const char* tag;
        const SlipProfile* profile;
        SlipPrintRequest opener;
        QStringList steps, kept;
    } members[] = {
        {"weighbridge", &frmWtPrintProfile(), challan(QString()), {"txtLMargin=2.5", "chkLR"},
         {"txtLMargin=2.5", "chkLR=0", "chkWtSlip=1"}},
        {"offline", &frmWtPrintLocalProfile(), challan(QString()), {"txtLMargin=2.5"},
         {"txtLMargin=2.5", "chkWtSlip=1"}},
        {"laser sheet", &frmWtPrintFormat2Profile(), request("Royal5", "Royal5", "RCHL"),
         {"txtLMargin=2.5", "chkWtSlip", "txtCopy=3"}, {"txtLMargin=2.5", "chkWtSlip=1", "txtCopy=3"}},
        {"thermal sheet", &frmWtPrintFormat3Profile(), request("Royal7", "Royal5", "RCHL"),
         {"txtLMargin=2.5", "chkWtDtl"}, {"txtLMargin=2.5", "chkWtDtl=1"}},
        {"loader", &frmWtPrintFormat4Profile(), request("Loader5", "Loader5", "LDR"),
         {"txtLMargin=2.5", "chkWtSlip"}, {"txtLMargin=2.5", "chkWtSlip=1"}},
        {"roll", &frmWtPrintTharmelProfile(), request("Royal", "Royal", "RCHL"), {"txtLMargin=2.5"},
         {"txtLMargin=2.5"}},
        {"continuous", &frmWtPrintCountiProfile(), request("Royal3", "Royal3", "ROYL"), {"txtLMargin=2.5"},
         {"txtLMargin=2.5"}},
        {"estimate", &frmWtPrintChProfile(), request("ROYAL", "ROYAL", "ROYL"), {"txtLMargin=2.5", "cmbCopy=3"},
         {"txtLMargin=2.5", "cmbCopy=3"}},
    };
    for (const auto& [name, engine] : slipfix::engines())
        for (const auto& m : members)
            for (const bool printed : {true, false})
                QTest::addRow("%s, %s, %s", m.tag, printed ? "printed, program ended" : "title bar", name)
                    << engine << m.profile << m.opener << m.steps << m.kept << printed;
}

// Every member of the family: what the clerk changed is there at the next
// opening, whether he printed with it and the program ended with the dialog
// open, or closed the dialog by its title bar.
void tst_slip_settings::everyMemberOpensOnWhatWasLeft()
{
    QFETCH(int, engine);
    QFETCH(const SlipProfile*, profile);
    QFETCH(SlipPrintRequest, opener);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, kept);
    QFETCH(bool, printed);
    SLIP_SETUP(s, static_cast<qotest::Engine>(engine), {.supervisor = true});
    Ui::ScriptedUi ui;
    {
        auto d = openDialog(*profile, opener);
        QVERIFY(drive(d.get(), steps));
        if (printed)
            QVERIFY(drive(d.get(), {"cmdPrint"}));
        else
            QVERIFY(d->close());
    }
    // The fixture holds no slip: a print is told it had nothing to print,
    // and what was changed is kept all the same.
    QCOMPARE(ui.messages(), printed ? QStringList{QStringLiteral("From Slip is empty. Nothing was printed.")}
                                    : QStringList());
    auto d = openDialog(*profile, opener);
    for (const QString& box : kept) {
        const QStringList kv = box.split(QLatin1Char('='));
        QCOMPARE(textOf(d.get(), kv[0].toLatin1().constData()), kv[1]);
    }
}

// A row as an earlier version's run added it, with the boxes of the run and
// no ticks: the dialog opens with both ticked, as designed, and prints the
// receipts and the challan.
void tst_slip_settings::rowWithoutTicksOpensAsDesigned()
{
    QFETCH(int, engine);
    SLIP_SETUP(s, static_cast<qotest::Engine>(engine));
    QVERIFY(slipfix::insertWeighing(CnYear(), {1, "000001"}));
    Connection& m = CnMain();
    QVERIFY(m.exec(QStringLiteral("INSERT INTO DefaultSetting (dbc, Name, PrintingName, printerName, PaperSize, "
                                  "FontName, FontSize, Top, %1, Width, Height) VALUES ('RCHL', 'Royal', 'Royal', ?, "
                                  "'A4, 210 x 297 mm', 'Arial', 10, 0.5, 1.5, 18, 23)")
                       .arg(m.dialect().ident(QStringLiteral("Left"))),
                   {Printers::pdfName()}));
    Ui::ScriptedUi ui;
    auto d = openDialog(frmWtPrintProfile(), challan(QStringLiteral("000001")));
    QCOMPARE(textOf(d.get(), "txtLMargin"), QStringLiteral("1.5"));
    QCOMPARE(textOf(d.get(), "cmbFontSize"), QStringLiteral("10"));
    QCOMPARE(textOf(d.get(), "chkWtSlip"), QStringLiteral("1"));
    QCOMPARE(textOf(d.get(), "chkLR"), QStringLiteral("1"));
    QVERIFY(drive(d.get(), {"cmdPrint"}));
    const QString text = pdfText(s.pdf);
    QVERIFY(text.contains(QLatin1String("WEIGHBRIDGE RECIEPT")));
    QVERIFY(text.contains(QLatin1String("DELIVERY CHALLAN")));
    QCOMPARE(setting(m, "PrintWTB").toInt(), 1);
    QCOMPARE(setting(m, "PrintLR").toInt(), 1);
}

QTEST_MAIN(tst_slip_settings)
#include "tst_slip_settings.moc"
