// The grid format window and the layout it keeps: a report without a saved
// look opens with the defaults and saves them; a saved look and column design
// are read back and put on a report grid; Exit writes nothing; the seeding of
// a new report's design; two stations writing one report's design at once;
// on each engine.
#include "Stations.h"
#include "TestDb.h"
#include "core/LoginState.h"
#include "core/routines/NextNumber.h"
#include "core/WindowRegistry.h"
#include "platform/Colors.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "report_output/gridformat/GridFormatStore.h"
#include "report_output/gridformat/GridLayout.h"
#include "report_output/gridformat/frmGridFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QSemaphore>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include <memory>

using namespace report_output;

namespace {

const QString kReport = QStringLiteral("rptDailySales");

// A report grid: a heading row and two data rows over the given columns.
void fillReportGrid(Grid& g, const QStringList& headings, const QList<int>& widthsTwips)
{
    g.setCols(int(headings.size()));
    g.setRows(1);
    g.setFixedRows(1);
    for (int c = 0; c < headings.size(); ++c) {
        g.setTextMatrix(0, c, headings[c]);
        g.setColWidthTwips(c, widthsTwips[c]);
    }
    g.addRow({QStringLiteral("1"), QStringLiteral("Aggregate 20mm"), QStringLiteral("12.500")});
    g.addRow({QStringLiteral("2"), QStringLiteral("Dust"), QStringLiteral("8.000")});
}

int count(Connection& cn, const QString& table)
{
    return cn.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

template <class T> T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

struct Dialogs {
    Dialogs()
    {
        savedFont = frmGridFormat::chooseFont();
        savedColor = frmGridFormat::chooseColor();
    }
    ~Dialogs()
    {
        frmGridFormat::chooseFont() = savedFont;
        frmGridFormat::chooseColor() = savedColor;
    }
    frmGridFormat::FontChooser savedFont;
    frmGridFormat::ColorChooser savedColor;
};

} // namespace

class tst_GridFormat : public QObject {
    Q_OBJECT

private slots:
    void leadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "1440" << 1440;
        QTest::newRow("trailing text") << "120 tw" << 120;
        QTest::newRow("blanks and sign") << "  -3" << -3;
        QTest::newRow("decimal") << "12.7" << 12;
        QTest::newRow("none") << "abc" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("too large") << "99999999999" << 0;
    }
    void leadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(report_output::leadingNumber(text), value);
    }

    // First showing of a report: one design row per column; the zero-width
    // column and a column the report hid are seeded hidden and stay hidden;
    // no look row means style 8 and white alternate rows; a heading row in bold.
    void firstApplySeedsDesign_data() { QO_ENGINE_DATA(); }
    void firstApplySeedsDesign()
    {
        QO_ENGINE_DB(db);
        Grid g;
        fillReportGrid(g, {"No", "Item", "Qty", "Rate", "Amount", "Code"}, {600, 2000, 900, 0, 1200, 750});
        g.setColHidden(5, true);
        QString error;
        QVERIFY2(applyGridLayout(CnYear(), g, kReport, &error), qPrintable(error));

        GridFormatStore store(CnYear());
        QVector<ColumnDesign> rows;
        QVERIFY(store.loadDesign(kReport, &rows));
        QCOMPARE(rows.size(), 6);
        for (int c = 0; c < 6; ++c) {
            QCOMPARE(rows[c].srno.toInt(), c);
            QCOMPARE(rows[c].colno.toInt(), c);
        }
        QCOMPARE(rows[1].field, QStringLiteral("Item"));
        QCOMPARE(rows[1].show.toBool(), true);
        QCOMPARE(rows[3].show.toBool(), false);
        QCOMPARE(rows[5].show.toBool(), false);
        QVERIFY(g.colHidden(3));
        QVERIFY(g.colHidden(5));
        QVERIFY(!g.colHidden(4));
        QCOMPARE(gridLineStyle(g), 8);
        QVERIFY(g.showGrid());
        QCOMPARE(g.gridModel()->alternateBackColor(), QColor(Qt::white));
        QVERIFY(g.horizontalHeader()->font().bold());
        QVERIFY(g.gridModel()->bold(0, 2));

        // A second showing finds the rows and adds none.
        QVERIFY(applyGridLayout(CnYear(), g, kReport));
        QCOMPARE(count(CnYear(), QStringLiteral("tbReportDesign")), 6);
    }

    // Two stations write one report's design at the same moment: the other
    // station holds its design row, not yet committed, while this one seeds
    // the report's first design, keeps a column's width or saves the grid
    // format window's design; this station waits for it and the design is
    // there once (a seed finds the other's row and adds none, a column kept
    // changes its row, a save replaces it).
    void twoStationsWriteOneDesign_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<int>("write");
        for (const auto& [name, engine] : qotest::engines()) {
            QTest::addRow("%s, the first design", name) << int(engine) << 0;
            QTest::addRow("%s, a column kept", name) << int(engine) << 1;
            QTest::addRow("%s, the design saved", name) << int(engine) << 2;
        }
    }
    void twoStationsWriteOneDesign()
    {
        QO_ENGINE_DB(db);
        QFETCH(int, write);
        const ConnectionParams params = CnYear().params();
        const QString design = QStringLiteral("SELECT Field, Width FROM tbReportDesign WHERE Report = ? ORDER BY Field");
        QSemaphore holding;
        QString error;
        std::unique_ptr<QThread> other(QThread::create([&] {
            Connection c; // the other station's own connection, in its own thread
            if (!c.open(params) || !c.BeginTrans()
                || !QueueForKeys(c, QStringLiteral("tbReportDesign"), QStringLiteral("Report"))
                || !c.exec(QStringLiteral("INSERT INTO tbReportDesign (Report, srno, Field, Width, Show, colno) "
                                          "VALUES (?, 0, 'No', 600, 1, 0)"),
                           {kReport})) {
                error = c.errorText();
                holding.release();
                return;
            }
            holding.release();
            qotest::holdUntilAnotherWaits(c); // this station waits for the design's turn
            if (!c.CommitTrans())
                error = c.errorText();
        }));
        other->start();
        holding.acquire();
        GridFormatStore store(CnYear());
        QVector<ColumnDesign> mine(1);
        mine[0].srno = 0;
        mine[0].field = QStringLiteral("No");
        mine[0].width = 900;
        mine[0].show = true;
        mine[0].colno = 0;
        bool written = false;
        switch (write) {
        case 0: written = store.seedDesign(kReport, mine); break;
        case 1: written = store.saveColumn(kReport, 0, QStringLiteral("No"), 900, false); break;
        case 2: written = store.save(kReport, GridFormat(), mine); break;
        }
        other->wait();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(written, qPrintable(store.error()));
        QSqlQuery q = CnYear().query(design, {kReport});
        QStringList rows;
        while (q.next())
            rows << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
        // The seed keeps the other station's design; the others write over it.
        QCOMPARE(rows, QStringList{write == 0 ? QStringLiteral("No=600") : QStringLiteral("No=900")});
    }

    // The window on a report without a saved look: the defaults, saved at
    // once; the design rows are listed in colno order and an empty Show (a
    // row an older version seeded) stays empty through the save.
    void defaultsSavedAtOnce_data() { QO_ENGINE_DATA(); }
    void defaultsSavedAtOnce()
    {
        QO_ENGINE_DB(db);
        Grid g;
        fillReportGrid(g, {"No", "Item", "Qty"}, {600, 0, 900});
        QVector<ColumnDesign> older(3);
        for (int c = 0; c < 3; ++c) {
            older[c].srno = c;
            older[c].colno = c;
            older[c].field = g.textMatrix(0, c);
            older[c].width = c == 1 ? 0 : 600;
            if (c != 1)
                older[c].show = true;
        }
        QVERIFY(GridFormatStore(CnYear()).seedDesign(kReport, older));
        // Seeded once: a second seed (one put off, or another station's)
        // adds nothing to the design it finds.
        QVERIFY(GridFormatStore(CnYear()).seedDesign(kReport, older));
        QCOMPARE(CnYear().scalar(QStringLiteral("SELECT COUNT(*) FROM tbReportDesign WHERE Report = ?"), {kReport}).toInt(), 3);
        QVERIFY(applyGridLayout(CnYear(), g, kReport));

        frmGridFormat w;
        w.Report = kReport;
        QVERIFY(w.load());
        QCOMPARE(child<QComboBox>(&w, "cmbGridLine")->count(), 13);
        QCOMPARE(child<QComboBox>(&w, "cmbGridLine")->currentText(), QStringLiteral("8 - flexGrirInsetVert"));
        QCOMPARE(child<QComboBox>(&w, "cmbGridLine")->itemData(12).toInt(), 12);
        QVERIFY(child<QCheckBox>(&w, "chkGrdLine")->isChecked());
        QVERIFY(!child<QCheckBox>(&w, "chkAltClr")->isChecked());
        auto* cols = child<Grid>(&w, "grdColumns");
        QCOMPARE(cols->rows(), 4);
        QCOMPARE(cols->textMatrix(0, 1), QStringLiteral("Column"));
        QCOMPARE(cols->textMatrix(2, 1), QStringLiteral("Item"));

        QVERIFY(w.save());
        const auto f = GridFormatStore(CnYear()).loadFormat(kReport);
        QVERIFY(f);
        QVERIFY(!f->altColour && f->gridLines);
        QCOMPARE(f->gridLineStyle, 8);
        QCOMPARE(f->fontName, QStringLiteral("Tahoma"));
        QCOMPARE(f->fontSize, 8.0);
        QCOMPARE(f->foreColor, 0u);
        QCOMPARE(f->backColor, 0u);
        QVector<ColumnDesign> rows;
        QVERIFY(GridFormatStore(CnYear()).loadDesign(kReport, &rows));
        QCOMPARE(rows.size(), 3);
        QVERIFY(rows[1].show.isNull());
        QCOMPARE(rows[0].show.toBool(), true);

        // Background 0 is white on the grid.
        QVERIFY(applyGridLayout(CnYear(), g, kReport));
        QCOMPARE(g.palette().color(QPalette::Base), QColor(Qt::white));
        QVERIFY(!g.colHidden(1));
    }

    // A design and look edited in the window, saved, read back and put on a
    // fixture grid: caption, moved srno, hidden column, font, colours, no
    // grid lines whatever the style.
    void savedLayoutApplied_data() { QO_ENGINE_DATA(); }
    void savedLayoutApplied()
    {
        QO_ENGINE_DB(db);
        Dialogs dialogs;
        Grid g;
        fillReportGrid(g, {"No", "Item", "Qty", "Rate"}, {600, 2000, 900, 900});
        QVERIFY(applyGridLayout(CnYear(), g, kReport));

        frmGridFormat::chooseFont() = [](QWidget*, const QFont&) {
            return std::optional<QFont>(QFont(QStringLiteral("Verdana"), 9));
        };
        int colourCalls = 0;
        frmGridFormat::chooseColor() = [&](QWidget*, const QColor&) -> std::optional<QColor> {
            return ++colourCalls == 1 ? QColor(0, 0, 128) : QColor(255, 255, 204);
        };

        frmGridFormat w;
        contracts::GridOutputRequest r;
        r.grid = &g;
        r.report = kReport;
        w.take(r);
        QVERIFY(w.load());
        auto* cols = child<Grid>(&w, "grdColumns");
        cols->setTextMatrix(2, 1, QStringLiteral("Item Name"));       // caption of column 1
        cols->gridModel()->setCheckState(3, 0, Qt::Unchecked);        // hide column 2
        cols->setTextMatrix(4, 3, QStringLiteral("0"));                // Rate's row now applies to column 0
        cols->setTextMatrix(1, 3, QString());                          // the No row to no column
        child<QCheckBox>(&w, "chkAltClr")->setChecked(true);
        child<QCheckBox>(&w, "chkGrdLine")->setChecked(false);
        child<QComboBox>(&w, "cmbGridLine")->setCurrentIndex(3);
        child<QPushButton>(&w, "cmdFont")->click();
        child<QPushButton>(&w, "cmdForColor")->click();
        child<QPushButton>(&w, "cmdBackClr")->click();
        child<QPushButton>(&w, "cmdSave")->click();
        QCOMPARE(w.result(), int(QDialog::Accepted));

        // Closing applied the layout to the grid it was given.
        QCOMPARE(g.textMatrix(0, 1), QStringLiteral("Item Name"));
        QCOMPARE(g.textMatrix(0, 0), QStringLiteral("Rate"));
        QVERIFY(g.colHidden(2));
        QVERIFY(!g.colHidden(0) && !g.colHidden(1) && !g.colHidden(3));
        QCOMPARE(gridLineStyle(g), 0);
        QVERIFY(!g.showGrid());
        QCOMPARE(g.gridModel()->alternateBackColor(), Colors::fromOleColor(kAltRowColour));
        QCOMPARE(g.gridModel()->alternateBackColor(), QColor(231, 233, 228));
        QCOMPARE(g.font().family(), QStringLiteral("Verdana"));
        QCOMPARE(g.font().pointSizeF(), 9.0);
        QCOMPARE(g.horizontalHeader()->font().pointSizeF(), 8.0);
        QVERIFY(g.horizontalHeader()->font().bold());
        QCOMPARE(g.palette().color(QPalette::Text), QColor(0, 0, 128));
        QCOMPARE(g.palette().color(QPalette::Base), QColor(255, 255, 204));

        // Read back by a new window: the same values.
        frmGridFormat again;
        again.Report = kReport;
        QVERIFY(again.load());
        const GridFormat f = again.format();
        QVERIFY(f.altColour && !f.gridLines);
        QCOMPARE(f.gridLineStyle, 3);
        QCOMPARE(f.fontName, QStringLiteral("Verdana"));
        QCOMPARE(f.foreColor, Colors::rgbToOle(0, 0, 128));
        QCOMPARE(child<QComboBox>(&again, "cmbGridLine")->currentText(), QStringLiteral("3 - flexGrirRaised"));
        const QVector<ColumnDesign> d = again.design();
        QCOMPARE(d.size(), 4);
        QVERIFY(d[0].srno.isNull());
        QCOMPARE(d[3].srno.toInt(), 0);
        QCOMPARE(d[2].show.toBool(), false);

        // Ticking the grid lines again brings them back in the saved style.
        child<QCheckBox>(&again, "chkGrdLine")->setChecked(true);
        QVERIFY(again.save());
        QVERIFY(applyGridLayout(CnYear(), g, kReport));
        QCOMPARE(gridLineStyle(g), 3);
        QVERIFY(g.showGrid());
    }

    // Exit after changes writes nothing; a cancelled dialog keeps its value.
    void exitWritesNothing_data() { QO_ENGINE_DATA(); }
    void exitWritesNothing()
    {
        QO_ENGINE_DB(db);
        Dialogs dialogs;
        frmGridFormat::chooseFont() = [](QWidget*, const QFont&) { return std::optional<QFont>(); };
        frmGridFormat w;
        w.Report = kReport;
        QVERIFY(w.load());
        child<QPushButton>(&w, "cmdFont")->click();
        QCOMPARE(w.format().fontName, QStringLiteral("Tahoma"));
        child<QCheckBox>(&w, "chkAltClr")->setChecked(true);
        child<QPushButton>(&w, "cmdExit")->click();
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QCOMPARE(count(CnYear(), QStringLiteral("gridformat")), 0);
        QCOMPARE(count(CnYear(), QStringLiteral("tbReportDesign")), 0);
    }

    // A style text that names no entry keeps the entry last chosen; saving
    // twice leaves one look row; a design row with srno beyond the grid is
    // passed over; other reports' rows are untouched.
    void styleTextAndReplace_data() { QO_ENGINE_DATA(); }
    void styleTextAndReplace()
    {
        QO_ENGINE_DB(db);
        Grid g;
        fillReportGrid(g, {"No", "Item", "Qty"}, {600, 2000, 900});
        QVERIFY(applyGridLayout(CnYear(), g, QStringLiteral("rptOther")));

        GridFormatStore store(CnYear());
        ColumnDesign stray;
        stray.srno = 9;
        stray.colno = 9;
        stray.field = QStringLiteral("Ghost");
        stray.width = 500;
        stray.show = false;
        QVERIFY(store.seedDesign(kReport, {stray}));

        frmGridFormat w;
        w.Report = kReport;
        QVERIFY(w.load());
        auto* combo = child<QComboBox>(&w, "cmbGridLine");
        combo->setCurrentIndex(5);
        combo->setEditText(QStringLiteral("no such style"));
        QCOMPARE(w.format().gridLineStyle, 5);
        QVERIFY(w.save());
        QVERIFY(!CnYear().inTransaction());
        QVERIFY(w.save());
        QCOMPARE(CnYear().scalar(QStringLiteral("SELECT COUNT(*) FROM gridformat WHERE Report = ?"), {kReport}).toInt(), 1);
        QCOMPARE(CnYear().scalar(QStringLiteral("SELECT COUNT(*) FROM tbReportDesign WHERE Report = ?"), {kReport}).toInt(), 1);
        QCOMPARE(CnYear().scalar(QStringLiteral("SELECT COUNT(*) FROM tbReportDesign WHERE Report = ?"),
                                 {QStringLiteral("rptOther")}).toInt(), 3);

        QVERIFY(applyGridLayout(CnYear(), g, kReport));
        for (int c = 0; c < 3; ++c)
            QVERIFY(!g.colHidden(c));
        QCOMPARE(g.textMatrix(0, 1), QStringLiteral("Item"));
        QCOMPARE(gridLineStyle(g), 5);
    }

    // Shown with the design of a wide report, the window shows each of the
    // five headings whole inside the grid, beside the scroll bar the rows bring.
    void headingsShowAtTheWindowsSize_data() { QO_ENGINE_DATA(); }
    void headingsShowAtTheWindowsSize()
    {
        QO_ENGINE_DB(db);
        Grid g;
        QStringList headings;
        QList<int> widths;
        for (int c = 0; c < 30; ++c) {
            headings << QStringLiteral("Column %1").arg(c);
            widths << 900;
        }
        fillReportGrid(g, headings, widths);
        QVERIFY(applyGridLayout(CnYear(), g, kReport));
        frmGridFormat w;
        w.Report = kReport;
        QVERIFY(w.load());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* grid = child<Grid>(&w, "grdColumns");
        QVERIFY(grid->verticalScrollBar()->isVisible());
        const QHeaderView* head = grid->horizontalHeader();
        QFont bold = head->font();
        bold.setBold(true);
        const QFontMetrics fm(bold);
        const QStringList expected{"Show", "Column", "Width", "srno", "colno"};
        for (int c = 0; c < 5; ++c) {
            QCOMPARE(grid->textMatrix(0, c), expected[c]);
            const int left = head->sectionViewportPosition(c);
            QVERIFY2(left >= 0 && left + head->sectionSize(c) <= grid->viewport()->width(), qPrintable(expected[c]));
            QVERIFY2(fm.horizontalAdvance(expected[c]) < head->sectionSize(c), qPrintable(expected[c]));
        }
    }

    // Opened by name as a report window of an earlier library opens it.
    void openedThroughRegistry_data() { QO_ENGINE_DATA(); }
    void openedThroughRegistry()
    {
        QO_ENGINE_DB(db);
        registerGridFormatWindows();
        Grid g;
        fillReportGrid(g, {"No", "Item", "Qty"}, {600, 2000, 900});
        Ui::ScriptedUi ui;
        ui.onModal([](QWidget* w) {
            child<QPushButton>(w, "cmdSave")->click();
            return int(static_cast<QDialog*>(w)->result());
        });
        contracts::GridOutputRequest r;
        r.grid = &g;
        r.report = kReport;
        std::unique_ptr<QWidget> w(contracts::create(QStringLiteral("frmGridFormat"), r, nullptr));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Grid Format"));
        static_cast<frmGridFormat*>(w.get())->load();
        QCOMPARE(Ui::showModal(w.get()), int(QDialog::Accepted));
        QCOMPARE(count(CnYear(), QStringLiteral("gridformat")), 1);
        // The grid got its design seeded when the window closed.
        QCOMPARE(count(CnYear(), QStringLiteral("tbReportDesign")), 3);
    }
};

QTEST_MAIN(tst_GridFormat)
#include "tst_gridformat.moc"
