// The window gallery: its layout checks on windows made to have one fault
// each, the photographing of modes, and a run of the tool over a new data
// folder that pictures every registered window.
#include "Gallery.h"
#include "LayoutChecks.h"
#include "ListChecks.h"
#include "Pages.h"
#include "app/Registration.h"
#include "core/WindowRegistry.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/print/RecordingTarget.h"
#include "report_output/print/PageDraw.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QTest>
#include <functional>
#include <memory>

namespace {

using Build = std::function<QWidget*()>;

// A dialog laid out as the program's windows are: captions that fit.
QDialog* goodWindow()
{
    // This is the sound case of the layout checks and must give no fault at all. Other rows spoil
    // one thing in it, by squeezing the window or hiding txtName, so a change here reaches them as
    // well.
    auto* w = new QDialog;
    auto* form = new QFormLayout(w);
    auto* name = new QLineEdit(w);
    name->setObjectName(QStringLiteral("txtName"));
    auto* label = new QLabel(QStringLiteral("&Name :"), w);
    // With a buddy the "&" marks the access key and is not drawn. Without one QLabel prints it as
    // it stands, which is the fault of the row "access key shown".
    label->setBuddy(name);
    form->addRow(label, name);
    auto* combo = new QComboBox(w);
    combo->addItem(QStringLiteral("A very long entry that the closed box cuts, as every combo box may"));
    // The box is held to 80 px so that its entry is surely cut, which the checks must accept for a
    // combo box.
    combo->setMaximumWidth(80);
    form->addRow(QStringLiteral("Kind :"), combo);
    form->addRow(new QCheckBox(QStringLiteral("Plant"), w));
    auto* group = new QGroupBox(QStringLiteral("Weights"), w);
    (new QVBoxLayout(group))->addWidget(new QPushButton(QStringLiteral("Get &Gross Weight"), group));
    form->addRow(group);
    auto* model = new QStandardItemModel(2, 2, w);
    model->setHorizontalHeaderLabels({QStringLiteral("Party"), QStringLiteral("City")});
    model->setItem(0, 0, new QStandardItem(QStringLiteral("A long party name for its column")));
    auto* table = new QTableView(w);
    table->setObjectName(QStringLiteral("grdList"));
    table->setModel(model);
    // The columns can be fitted only once the model holds its texts. The long party name would
    // otherwise be cut at the default width and count as a fault.
    table->resizeColumnsToContents();
    form->addRow(table);
    return w;
}

// A window with one widget placed by hand in a window of fixed size.
QWidget* placed(QWidget* child, const QRect& at, const QSize& window = QSize(300, 200))
{
    auto* w = new QDialog;
    w->setFixedSize(window);
    // setParent moves the child to the window's corner, so the geometry has to be set after it.
    // From then on the coordinates count from the window's top left.
    child->setParent(w);
    child->setGeometry(at);
    return w;
}

QLabel* label(const QString& text, const char* name = "lblText")
{
    // The object name is what the fault texts begin with, as in "lblText: the text ...", so the
    // expected texts depend on it.
    auto* l = new QLabel(text);
    l->setObjectName(QLatin1String(name));
    return l;
}

QPushButton* button(const QString& text)
{
    auto* b = new QPushButton(text);
    b->setObjectName(QStringLiteral("cmdGo"));
    return b;
}

// A box with scroll bars of its own that scrolls a page larger than itself.
QWidget* scrolledPage()
{
    // The page of 800x1200 far exceeds its frame of 200x100. Without the scroll bar it would be
    // the same case as the row "cut by its box".
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("fraPage"));
    auto* page = new QWidget(frame);
    page->setObjectName(QStringLiteral("page"));
    page->setGeometry(0, 0, 800, 1200);
    (new QScrollBar(Qt::Vertical, frame))->setGeometry(180, 0, 16, 100);
    return placed(frame, QRect(10, 10, 200, 100));
}

QWidget* tableWith(const QString& heading, const QString& entry, int width)
{
    // One column with one heading and one entry, so that a row can make either of the two too long
    // for the width and leave the other fitting.
    auto* model = new QStandardItemModel(1, 1);
    model->setHorizontalHeaderLabels({heading});
    model->setItem(0, 0, new QStandardItem(entry));
    auto* t = new QTableView;
    t->setObjectName(QStringLiteral("grdList"));
    t->setModel(model);
    // A view does not take ownership of its model. As a child of the table the model is deleted
    // with the window.
    model->setParent(t);
    // The header ignores a width for a column it does not have yet, so this has to follow
    // setModel.
    t->setColumnWidth(0, width);
    return placed(t, QRect(5, 5, 290, 190));
}

// A grid of `rows` rows and `cols` columns of 90 px in a window of that size;
// its heading rows as given.
QWidget* gridWindow(int rows, int cols, const QSize& size, const QStringList& headingRows = {"Party"})
{
    auto* w = new QDialog;
    w->resize(size);
    auto* g = new Grid(w);
    g->setObjectName(QStringLiteral("grdList"));
    g->setCols(cols);
    // The grid starts with exactly its heading rows, and the data rows are added after them. With
    // 30 rows and one heading it ends with 31 rows, of which 30 count as data.
    g->setFixedRows(int(headingRows.size()));
    g->setRows(int(headingRows.size()));
    for (int r = 0; r < headingRows.size(); ++r)
        for (int c = 0; c < cols; ++c)
            g->setTextMatrix(r, c, headingRows[r]);
    for (int r = 0; r < rows; ++r)
        g->addRow({QStringLiteral("row %1").arg(r)});
    // The fixed width makes the columns' extent known: 3 columns take 270 px and fit a window of
    // 400, while 8 take 720 and do not.
    for (int c = 0; c < cols; ++c)
        g->setColWidth(c, 90);
    (new QVBoxLayout(w))->addWidget(g);
    return w;
}

// Shown faults of a window, the window made and shown first.
QStringList faultsOf(const Build& build)
{
    // The window lives only for this call. The faults are returned as plain texts, so nothing
    // refers to a widget once it is deleted.
    std::unique_ptr<QWidget> w(build());
    w->show();
    gallery::settle(0);
    return gallery::widgetFaults(w.get());
}

// Windows for the gallery's own run: one that grows in add mode, one that
// asks something as it opens, one that closes itself, one that cannot be made.
class ModesWindow : public QDialog {
public:
    // The object names cmdAdd and cmdEdit are what the gallery has to go by to find the modes; the
    // captions are the same names without their first three letters. Edit has no handler of its
    // own and is still expected to be pictured.
    explicit ModesWindow(QWidget* parent) : QDialog(parent)
    {
        auto* l = new QHBoxLayout(this);
        for (const char* name : {"cmdAdd", "cmdEdit"}) {
            auto* b = new QPushButton(QString::fromLatin1(name).mid(3), this);
            b->setObjectName(QLatin1String(name));
            l->addWidget(b);
        }
        // Raising the minimum height forces the window to grow by 40 px when Add is pressed, and
        // it stays that high afterwards. The buttons must exist before this line, since findChild
        // looks them up by name.
        connect(findChild<QPushButton*>(QStringLiteral("cmdAdd")), &QPushButton::clicked, this,
                [this] { setMinimumHeight(height() + 40); });
        setWindowTitle(QStringLiteral("Modes"));
    }
};

// The message is raised from inside showEvent, so it comes while the gallery is still opening the
// window. The gallery has to report it as a finding with its text.
class AskingWindow : public QDialog {
public:
    explicit AskingWindow(QWidget* parent) : QDialog(parent) { setFixedSize(200, 80); }

protected:
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        Ui::MsgBox(QStringLiteral("Server not found"));
    }
};

class ClosingWindow : public QDialog {
public:
    using QDialog::QDialog;

protected:
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        // The close waits for the event loop, so the window is first shown properly and then goes.
        // With this as the context object the timer's call is dropped if the window is deleted
        // earlier.
        QTimer::singleShot(0, this, [this] { close(); });
    }
};

// The minimum width of 1200 cannot fit the stage of 760 px that modesAndOpening sets up, whatever
// size the window is given.
class WideWindow : public QWidget {
public:
    explicit WideWindow(QWidget* parent) : QWidget(parent) { setMinimumSize(1200, 100); }
};

// The dark pixels of a picture.
int inked(const QImage& picture)
{
    // One byte for each pixel, from 0 black to 255 white; below 100 counts as dark. A null picture
    // has no rows and gives 0, so a missing file fails a test for ink as well.
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    int n = 0;
    for (int y = 0; y < grey.height(); ++y) {
        // Rows may be padded at their end, so each one is fetched by its own pointer and read only
        // up to the width.
        const uchar* line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            n += line[x] < 100;
    }
    return n;
}

QString programPath(const char* name)
{
    // QO_BINARY_DIR wins when it is set. Otherwise the programs are looked for one folder above
    // the one this test runs from.
    return qEnvironmentVariable("QO_BINARY_DIR", QCoreApplication::applicationDirPath() + QStringLiteral("/.."))
           + QLatin1Char('/') + QLatin1String(name);
}

} // namespace

// QTest stores a column's values by metatype, so the function type has to be declared. The
// declaration must stand outside the unnamed namespace, because it specialises a template of Qt's
// global scope.
Q_DECLARE_METATYPE(Build)

class tst_WindowGallery : public QObject {
    Q_OBJECT

private slots:
    void layoutChecks_data()
    {
        // The column holds functions, not windows, so a window is made only when its row runs. The
        // lambdas are wrapped in Build because QTest requires the exact type of the column.
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("fault"); // part of the first fault found; "" none
        QTest::addColumn<bool>("alone");    // the only fault
        QTest::newRow("laid out") << Build([] { return goodWindow(); }) << QString() << true;
        // The window is 300 px wide and the box starts at 320, so no part of it is inside.
        QTest::newRow("outside") << Build([] { return placed(new QLineEdit, QRect(320, 20, 50, 20)); })
                                 << "lies outside the window" << true;
        // The box runs from 260 to 340 and passes the edge at 300 by 40 px.
        QTest::newRow("cut by the window") << Build([] { return placed(new QLineEdit, QRect(260, 20, 80, 20)); })
                                           << "is cut by the window's edge" << true;
        // 221 + 80 is 301, one pixel past the edge of 300, which the checks let pass.
        QTest::newRow("a pixel over") << Build([] { return placed(new QLineEdit, QRect(221, 20, 80, 20)); })
                                      << QString() << true;
        QTest::newRow("cut by its box") << Build([] {
            auto* box = new QGroupBox(QStringLiteral("Box"));
            box->setObjectName(QStringLiteral("fraBox"));
            auto* e = new QLineEdit(box);
            e->setObjectName(QStringLiteral("txtInBox"));
            // The line edit ends at 160 in a box 120 px wide. The box itself ends at 130 in the
            // window, so the box is the only edge that cuts.
            e->setGeometry(60, 20, 100, 20);
            return placed(box, QRect(10, 10, 120, 80));
        }) << "txtInBox is cut by the edge of fraBox" << true;
        QTest::newRow("scrolled page") << Build(scrolledPage) << QString() << true;
        QTest::newRow("label too narrow")
            << Build([] { return placed(label(QStringLiteral("Gross Weight (Kgs.) :")), QRect(5, 5, 40, 20)); })
            << "lblText: the text \"Gross Weight (Kgs.) :\" needs" << true;
        QTest::newRow("label too low") << Build([] {
            QLabel* l = label(QStringLiteral("Party"));
            // Half the font's own height is too low with whatever font the machine has, where a
            // fixed number might not be.
            return placed(l, QRect(5, 5, 100, l->fontMetrics().height() / 2));
        }) << "px of height" << true;
        QTest::newRow("wrapped label too low") << Build([] {
            QLabel* l = label(QStringLiteral("Login to your mail in any browser and allow the program to send"));
            l->setWordWrap(true);
            // The height has room for one line and 2 px more, but at 90 px wide the text wraps to
            // several lines. The check has to measure the wrapped text.
            return placed(l, QRect(5, 5, 90, l->fontMetrics().height() + 2));
        }) << "px of height" << true;
        QTest::newRow("button text cut")
            << Build([] { return placed(button(QStringLiteral("Get Terminal &Gross Weight")), QRect(5, 5, 60, 26)); })
            << "cmdGo: the text \"Get Terminal &Gross Weight\" needs" << true;
        QTest::newRow("check box text cut") << Build([] {
            auto* c = new QCheckBox(QStringLiteral("Allow To Change Gross/Tare Weight"));
            c->setObjectName(QStringLiteral("chkWeight"));
            return placed(c, QRect(5, 5, 70, 20));
        }) << "chkWeight: the text" << true;
        QTest::newRow("group title cut") << Build([] {
            auto* g = new QGroupBox(QStringLiteral("Online Royalty Pass Creation Details"));
            g->setObjectName(QStringLiteral("fraOnline"));
            return placed(g, QRect(5, 5, 60, 60));
        }) << "fraOnline: the text \"Online Royalty Pass Creation Details\" needs" << true;
        QTest::newRow("window too small") << Build([] {
            QDialog* w = goodWindow();
            w->setFixedSize(60, 60);
            // Squeezing the window also cuts what it holds, so further faults may follow. The row
            // therefore asks only that the window's own fault comes first.
            return w;
        }) << "the window is 60x60 but what it holds needs" << false;
        // The label has no buddy, so the "&" is drawn as a character. There is ample width, which
        // leaves this as the one fault.
        QTest::newRow("access key shown")
            << Build([] { return placed(label(QStringLiteral("&Special Discount")), QRect(5, 5, 200, 20)); })
            << "shows its \"&\"" << true;
        // An "&" with a blank after it is read as a word and not as a forgotten access key, though
        // it is drawn just the same.
        QTest::newRow("ampersand as a word")
            << Build([] { return placed(label(QStringLiteral("Terms & Conditions")), QRect(5, 5, 200, 20)); })
            << QString() << true;
        QTest::newRow("entries cut") << Build([] {
            // "Party" fits the 60 px and the entry does not, so the heading must not be reported
            // as well.
            return tableWith(QStringLiteral("Party"), QStringLiteral("PARTY 41 CONSTRUCTION COMPANY"), 60);
        }) << "grdList: the entries of column \"Party\" are cut" << true;
        QTest::newRow("heading cut") << Build([] {
            // The reverse case: the entry "1" fits in 40 px and only the heading is cut.
            return tableWith(QStringLiteral("Delivery Challan Number"), QStringLiteral("1"), 40);
        }) << "grdList: the heading of column \"Delivery Challan Number\"" << true;
    }
    void layoutChecks()
    {
        QFETCH(Build, build);
        QFETCH(QString, fault);
        QFETCH(bool, alone);
        const QStringList faults = faultsOf(build);
        const QString all = faults.join(QLatin1Char('\n'));
        if (fault.isEmpty()) {
            QVERIFY2(faults.isEmpty(), qPrintable(all));
        } else {
            // Only a part of the text is compared, since the pixel counts in it depend on the
            // machine's font. The expected fault must be the first one.
            QVERIFY2(!faults.isEmpty() && faults.front().contains(fault), qPrintable(all));
            if (alone)
                QVERIFY2(faults.size() == 1, qPrintable(all));
        }
    }

    // The checks of a filled window's lists: rows shown, columns in view,
    // headings printed twice and labels of hidden controls.
    void listChecks_data()
    {
        QTest::addColumn<Build>("build");
        QTest::addColumn<int>("rowsAsked");
        QTest::addColumn<QString>("fault"); // part of the only fault; "" none
        QTest::newRow("room for the rows") << Build([] { return gridWindow(30, 3, QSize(400, 700)); }) << 25 << QString();
        // The window of 130 px leaves room for only a few of the 30 rows, well short of the 25
        // asked for.
        QTest::newRow("three of thirty rows")
            << Build([] { return gridWindow(30, 3, QSize(400, 130)); }) << 25 << "of its 30 rows whole; it should show at least 25";
        // The grid has room enough but holds 2 rows where 5 are asked, so the finding is about the
        // rows filled in and not about the view.
        QTest::newRow("fewer rows than asked") << Build([] { return gridWindow(2, 3, QSize(400, 300)); }) << 5
                                               << "holds 2 rows once filled";
        // Eight columns of 90 px make 720 in a window of 400, while the 5 rows fit, so the columns
        // give the only finding.
        QTest::newRow("columns out of view")
            << Build([] { return gridWindow(5, 8, QSize(400, 300)); }) << 5 << "of its columns lie outside the grid";
        QTest::newRow("heading twice") << Build([] {
            return gridWindow(5, 2, QSize(400, 300), {QStringLiteral("Select"), QStringLiteral("Select")});
        }) << 5 << QString(); // shown once: no finding
        QTest::newRow("label of a hidden control") << Build([] {
            QDialog* w = goodWindow();
            // The label "&Name :" has this line edit as its buddy and stays visible when the edit
            // is hidden. The window has no Grid, so the 0 rows asked are not used.
            w->findChild<QLineEdit*>(QStringLiteral("txtName"))->hide();
            return w;
        }) << 0 << "shows while txtName, which it names, is hidden";
    }
    void listChecks()
    {
        QFETCH(Build, build);
        QFETCH(int, rowsAsked);
        QFETCH(QString, fault);
        std::unique_ptr<QWidget> w(build());
        w->show();
        gallery::settle(0);
        QStringList faults = gallery::headingAndLabelFaults(w.get()) + gallery::columnFaults(w.get());
        // The row check applies to a Grid alone. A window without one, such as goodWindow with its
        // QTableView, gets the heading, label and column checks only.
        if (auto* g = w->findChild<Grid*>())
            faults << gallery::rowFaults(g, rowsAsked);
        const QString all = faults.join(QLatin1Char('\n'));
        if (fault.isEmpty())
            QVERIFY2(faults.isEmpty(), qPrintable(all));
        else
            QVERIFY2(faults.size() == 1 && faults.front().contains(fault), qPrintable(all));
    }

    void placement_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QString>("fault");
        QTest::newRow("inside") << QRect(100, 100, 800, 600) << QString();
        // A frame that fills the screen edge to edge is still inside it.
        QTest::newRow("filling it") << QRect(0, 0, 1366, 768) << QString();
        // 800 is higher than the screen's 768. Such a window also reaches past the edge, but only
        // its size is to be reported.
        QTest::newRow("too high") << QRect(0, 0, 800, 800) << "the window is 800x800, larger than the screen (1366x768)";
        // The size would fit, but 1000 + 800 is 1800, past the right edge at 1366.
        QTest::newRow("partly off") << QRect(1000, 100, 800, 600) << "the window lies partly outside the screen (at 1000,100, 800x600)";
    }
    void placement()
    {
        QFETCH(QRect, frame);
        QFETCH(QString, fault);
        const QStringList faults = gallery::placementFaults(frame, QRect(0, 0, 1366, 768), QStringLiteral("the screen"));
        QCOMPARE(faults, fault.isEmpty() ? QStringList() : QStringList{fault});
    }

    // A text a drawn line runs through is a finding; a text inside its box,
    // on a rule's edge or beside a line is not.
    void crossingLines()
    {
        using report_output::drawRule;
        using report_output::drawText;
        RecordingTarget page;
        // Fixed metrics make the extents independent of any font: 100 wide for a character and 240
        // high. The 19 characters of the first text therefore take 1900, from 1100 to 3000.
        page.setFixedMetrics(100, 240);
        drawText(page, 1000, 1000, QStringLiteral("WEIGHBRIDGE RECIEPT")); // 1100..3000 wide, 1000..1240 high
        drawRule(page, 1000, 950, 3200, 950);
        // This rule lies exactly on the text's lower edge, 1000 + 240, and must not count as
        // crossing. The other three keep a distance of 50 or 100 from it.
        drawRule(page, 1000, 1240, 3200, 1240);
        drawRule(page, 1000, 950, 1000, 1300);
        drawRule(page, 3100, 950, 3100, 1300);
        QCOMPARE(gallery::crossingFaults(page), QStringList());
        // At x 2000 the rule stands between 1100 and 3000 and runs from 900 to 1400, through the
        // whole height of the text.
        drawRule(page, 2000, 900, 2000, 1400);
        drawText(page, 1000, 2000, QStringLiteral("Rs. Ps."));
        // The height 2120 is half way down the second text, which reaches from 2000 to 2240.
        drawRule(page, 500, 2120, 4000, 2120);
        page.newPage();
        drawText(page, 1000, 2000, QStringLiteral("Amount")); // the line above is on the first page
        const QStringList faults = gallery::crossingFaults(page);
        QCOMPARE(faults.size(), 2);
        QVERIFY2(faults[0].startsWith(QLatin1String("page 1: the text \"WEIGHBRIDGE RECIEPT\"")), qPrintable(faults[0]));
        QVERIFY2(faults[0].contains(QLatin1String("from 2000,900 to 2000,1400")), qPrintable(faults[0]));
        QVERIFY2(faults[1].startsWith(QLatin1String("page 1: the text \"Rs. Ps.\"")), qPrintable(faults[1]));
    }

    // Each mode is pictured; what a person meets on the way is a finding.
    void modesAndOpening()
    {
        // The registry is shared by the whole program, so it is emptied first and again at the
        // end. Windows left in it would mix with those of the next test.
        WindowRegistry::clear();
        WindowRegistry::add<ModesWindow>("tstModes");
        WindowRegistry::add<AskingWindow>("tstAsking");
        WindowRegistry::add<ClosingWindow>("tstClosing");
        WindowRegistry::add<WideWindow>("tstWide");
        // A factory that returns nullptr stands for a window that cannot be made. The gallery must
        // turn that into a finding and go on.
        WindowRegistry::registerWindow(QStringLiteral("tstNothing"), [](QWidget*) -> QWidget* { return nullptr; });
        QTemporaryDir out;
        QMainWindow stage;
        stage.setCentralWidget(new QMdiArea(&stage));
        // The size matters to the wide window only, which has to be larger than the work area this
        // leaves.
        stage.resize(760, 560);
        stage.show();
        gallery::Gallery g(&stage, out.path());

        const gallery::WindowResult modes = g.capture(QStringLiteral("tstModes"));
        QCOMPARE(modes.shots.size(), size_t(3));
        QStringList pictured;
        for (const gallery::Shot& s : modes.shots) {
            pictured << s.mode;
            QCOMPARE(s.caption, QStringLiteral("Modes"));
            QVERIFY(!QImage(out.filePath(s.picture)).isNull());
        }
        QCOMPARE(pictured, (QStringList{"browse", "add", "edit"}));
        // A change of size concerns several pictures, so it is kept with the window's result,
        // while the faults met on opening belong to a single shot.
        QCOMPARE(modes.faults.size(), 1);
        QVERIFY2(modes.faults.front().startsWith(QLatin1String("its size changes between modes: browse ")),
                 qPrintable(modes.faults.front()));

        const gallery::WindowResult asking = g.capture(QStringLiteral("tstAsking"));
        // The joined text is compared whole, so the message box must be the only fault of this
        // shot.
        QCOMPARE(asking.shots.front().faults.join(QLatin1Char('\n')),
                 QStringLiteral("shows a message box \"Server not found\" on opening"));
        const gallery::WindowResult closing = g.capture(QStringLiteral("tstClosing"));
        QCOMPARE(closing.shots.front().faults, QStringList{QStringLiteral("the window closes itself on opening")});
        // The shot is still there to carry its finding, but with no picture name, since the window
        // was gone before it could be pictured.
        QVERIFY(closing.shots.front().picture.isEmpty());
        const gallery::WindowResult wide = g.capture(QStringLiteral("tstWide"));
        QVERIFY2(wide.shots.front().faults.join(QLatin1Char('\n')).contains(
                     QLatin1String("larger than the main window's work area")),
                 qPrintable(wide.shots.front().faults.join(QLatin1Char('\n'))));
        const gallery::WindowResult nothing = g.capture(QStringLiteral("tstNothing"));
        QCOMPARE(nothing.shots.front().faults, QStringList{QStringLiteral("the window could not be created")});

        QString error;
        // One result with pictures and one without go into the index, so that both kinds of entry
        // are seen in the page written.
        QVERIFY2(gallery::writeIndex(out.path(), {modes, nothing}, QSize(1366, 768), &error), qPrintable(error));
        QFile index(out.filePath(QStringLiteral("index.html")));
        QVERIFY(index.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(index.readAll());
        for (const gallery::Shot& s : modes.shots)
            QVERIFY(html.contains(QStringLiteral("src=\"%1\"").arg(s.picture)));
        QVERIFY(html.contains(QLatin1String("the window could not be created")));
        WindowRegistry::clear();
    }

    // The tool over a new data folder: a picture of every registered window
    // and the index; the exit code tells findings (1) from a failure (2).
    void picturesEveryRegisteredWindow()
    {
        QTemporaryDir dir;
        const QString home = dir.filePath(QStringLiteral("home"));
        const QString out = dir.filePath(QStringLiteral("out"));
        QProcess tool;
        // Errors go straight to the test's own output. What is read below is therefore standard
        // output alone, whose lines are counted.
        tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        tool.start(programPath("window_gallery"),
                   {QStringLiteral("--home"), home, QStringLiteral("--out"), out, QStringLiteral("--weighings"),
                    QStringLiteral("20")});
        // The limit is five minutes, in milliseconds, because the tool opens and pictures all the
        // windows in this one run.
        QVERIFY(tool.waitForFinished(300000));
        QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
        const QString printed = QString::fromLocal8Bit(tool.readAllStandardOutput());
        QVERIFY2(tool.exitCode() == 0 || tool.exitCode() == 1, qPrintable(printed));
        // A run without findings prints at most one line, and any line beyond it means exit code
        // 1. Another line printed by the tool on a sound run would break this rule.
        QCOMPARE(tool.exitCode() == 1, printed.count(QLatin1Char('\n')) > 1);

        WindowRegistry::clear();
        // The tool ran in a process of its own, so the names are gathered here by registering the
        // windows again. The registry is emptied as soon as they are copied.
        RegisterAllWindows();
        const QStringList names = WindowRegistry::names();
        WindowRegistry::clear();
        // A known name guards the loop below, which would pass without checking anything if the
        // list were empty.
        QVERIFY(names.contains(QStringLiteral("frmPMast")));
        QFile index(QDir(out).filePath(QStringLiteral("index.html")));
        QVERIFY(index.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(index.readAll());
        for (const QString& name : names) {
            const QString picture = name + QStringLiteral("-browse.png");
            QVERIFY2(!QImage(QDir(out).filePath(picture)).isNull(), qPrintable(name));
            QVERIFY2(html.contains(QStringLiteral("src=\"%1\"").arg(picture)), qPrintable(name));
        }
        // every slip layout is drawn, listed, and no text on its pages crosses a line
        const std::vector<gallery::PageFamily> families = gallery::slipPageFamilies();
        // This keeps the loop from passing on an empty or much shortened list of layouts.
        QVERIFY(families.size() >= 10);
        for (const gallery::PageFamily& f : families) {
            QString file = f.name;
            // The file name has to be formed just as the tool forms it: anything but a letter or
            // digit becomes "_", so a family called "a-b 2" is looked for as page-a_b_2.png.
            for (QChar& c : file)
                if (!c.isLetterOrNumber())
                    c = QLatin1Char('_');
            file = QStringLiteral("page-") + file + QStringLiteral(".png");
            const QImage picture(QDir(out).filePath(file));
            QVERIFY2(!picture.isNull(), qPrintable(f.name));
            QVERIFY2(html.contains(QStringLiteral("src=\"%1\"").arg(file)), qPrintable(f.name));
            QVERIFY2(inked(picture) > 1000, qPrintable(f.name)); // the slip is on it, not a blank sheet
        }
        // The tool's findings on pages are told from those on windows by how the line begins, so
        // this depends on the wording of the printed lines.
        for (const QString& line : printed.split(QLatin1Char('\n')))
            QVERIFY2(!line.startsWith(QLatin1String("page ")), qPrintable(line));
        // the tax invoice and a report page are drawn as well
        for (const char* page : {"page-tax_invoice.png", "page-report_page.png"})
            QVERIFY2(inked(QImage(QDir(out).filePath(QLatin1String(page)))) > 1000, page);
        // the bill windows and a report window are pictured filled
        for (const char* name : {"frmBillGeneration", "frmBillPrintingSelect", "frmEInvoice", "frmSales",
                                 "frmCashBillGen", "frmBillGenCarting", "frmBillGenerationPlace",
                                 "frmBillGenerationCASH", "rptChlnRegDetail"})
            QVERIFY2(html.contains(QStringLiteral("src=\"%1-filled.png\"").arg(QLatin1String(name))), name);
        // an entry window is pictured in its three modes
        for (const char* mode : {"add", "edit"})
            QVERIFY(QFile::exists(QDir(out).filePath(QStringLiteral("frmPMast-%1.png").arg(QLatin1String(mode)))));
        // Sales Bill Entry is pictured as the bill selection window opens it
        // (Enter on a bill), with the room and the ten lines it has from the
        // menu: no finding on it
        QVERIFY(html.contains(QLatin1String("src=\"frmSales-from_frmBillPrintingSelect.png\"")));
        // Any printed line that begins with frmSales fails the test, so this covers all pictures
        // of that window and not only the one opened from the bill selection.
        for (const QString& line : printed.split(QLatin1Char('\n')))
            QVERIFY2(!line.startsWith(QLatin1String("frmSales")), qPrintable(line));
    }
};

// Widgets are shown and pictured, so this needs the full QApplication that QTEST_MAIN makes here.
QTEST_MAIN(tst_WindowGallery)
#include "tst_window_gallery.moc"
