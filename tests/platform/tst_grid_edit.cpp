// The grid's in-place editing: the editor's length limit and pattern, the
// before-edit, validate-edit and after-edit events, the keys that end or drop
// an edit and those it leaves, clicks and focus moves during an edit, columns
// of codes, check boxes, drop-down cells, and the rows an entry grid adds and
// removes.
#include "platform/grid/Grid.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {
// A window with an editable grid of two columns and a button after it.
struct Host {
    QWidget window;
    Grid* grid;
    QPushButton* button;

    explicit Host(int dataRows = 2)
    {
        auto* layout = new QVBoxLayout(&window);
        grid = new Grid(&window);
        grid->setCols(2);
        grid->setTextMatrix(0, 0, QStringLiteral("Name"));
        grid->setTextMatrix(0, 1, QStringLiteral("Place"));
        for (int i = 1; i <= dataRows; ++i)
            grid->addRow({QStringLiteral("name%1").arg(i), QStringLiteral("place%1").arg(i)});
        grid->setEditable(true);
        button = new QPushButton(QStringLiteral("Next"), &window);
        layout->addWidget(grid);
        layout->addWidget(button);
        button->setFocus(); // the grid takes the focus only when a test gives it
    }

    bool show()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    QLineEdit* lineEditor() const { return qobject_cast<QLineEdit*>(grid->editorWidget()); }
};
} // namespace

class tst_GridEdit : public QObject {
    Q_OBJECT

private slots:
    void limitAndEvents()
    {
        Host h;
        QVERIFY(h.show());
        QStringList events;
        connect(h.grid, &Grid::beforeEdit, this, [&](int r, int c, bool&) {
            events << QStringLiteral("before %1,%2").arg(r).arg(c);
            h.grid->setEditMaxLength(5); // set for the edit about to start
        });
        connect(h.grid, &Grid::validateEdit, this,
                [&](int r, int c, bool&) { events << QStringLiteral("validate %1,%2 %3").arg(r).arg(c).arg(h.grid->editText()); });
        connect(h.grid, &Grid::afterEdit, this, [&](int r, int c) {
            events << QStringLiteral("after %1,%2 %3").arg(r).arg(c).arg(h.grid->textMatrix(r, c));
        });
        QSignalSpy enter(h.grid, &Grid::returnPressed);

        // A typed character opens the editor in place of the cell's text.
        h.grid->setCurrentCell(2, 0);
        QTest::keyClicks(h.grid, QStringLiteral("Rajkot-Road"));
        QVERIFY(h.grid->isEditing());
        QCOMPARE(h.grid->editRow(), 2);
        QCOMPARE(h.grid->editText(), QStringLiteral("Rajko")); // five characters at most
        QCOMPARE(h.grid->textMatrix(2, 0), QStringLiteral("name2"));
        QTest::keyClick(h.lineEditor(), Qt::Key_Return);
        QVERIFY(!h.grid->isEditing());
        QCOMPARE(h.grid->textMatrix(2, 0), QStringLiteral("Rajko"));
        QCOMPARE(events, QStringList({"before 2,0", "validate 2,0 Rajko", "after 2,0 Rajko"}));
        QCOMPARE(enter.count(), 1); // Enter that ends an edit reaches the window too

        // Escape drops an edit: no validation, the cell as it was.
        events.clear();
        QVERIFY(h.grid->editCell(1, 1));
        h.grid->setEditText(QStringLiteral("changed"));
        QTest::keyClick(h.lineEditor(), Qt::Key_Escape);
        QVERIFY(!h.grid->isEditing());
        QCOMPARE(h.grid->textMatrix(1, 1), QStringLiteral("place1"));
        QCOMPARE(events, QStringList({"before 1,1"}));
    }

    void beforeEditRefuses()
    {
        Host h;
        QVERIFY(h.show());
        connect(h.grid, &Grid::beforeEdit, this, [](int, int c, bool& cancel) { cancel = c == 1; });
        QVERIFY(!h.grid->editCell(1, 1));
        h.grid->setCurrentCell(1, 1);
        QTest::keyClick(h.grid, Qt::Key_X);
        QVERIFY(!h.grid->isEditing());
        QCOMPARE(h.grid->textMatrix(1, 1), QStringLiteral("place1"));

        // A column that is not editable opens no editor at all.
        h.grid->setColEditable(0, false);
        QVERIFY(!h.grid->editCell(1, 0));
        // Nor does a grid that is not editable.
        h.grid->setColEditable(0, true);
        h.grid->setEditable(false);
        QVERIFY(!h.grid->editCell(1, 0));
    }

    void validateRefusesAndKeepsTheEditor()
    {
        Host h(3);
        QVERIFY(h.show());
        QSignalSpy after(h.grid, &Grid::afterEdit);
        int asked = 0;
        connect(h.grid, &Grid::validateEdit, this, [&](int, int, bool& cancel) {
            ++asked;
            cancel = h.grid->editText() == QLatin1String("bad");
        });

        QVERIFY(h.grid->editCell(1, 0));
        h.grid->setEditText(QStringLiteral("bad"));
        // Enter, the arrows and a click on another cell are all refused.
        QTest::keyClick(h.lineEditor(), Qt::Key_Return);
        QVERIFY(h.grid->isEditing());
        QTest::keyClick(h.lineEditor(), Qt::Key_Down);
        QVERIFY(h.grid->isEditing());
        const QRect other = h.grid->visualRect(h.grid->gridModel()->cellIndex(3, 1));
        QTest::mouseClick(h.grid->viewport(), Qt::LeftButton, {}, other.center());
        QVERIFY(h.grid->isEditing());
        QCOMPARE(h.grid->row(), 1);
        QVERIFY(!h.grid->finishEditing());
        QCOMPARE(h.lineEditor()->text(), QStringLiteral("bad"));
        QCOMPARE(QApplication::focusWidget(), h.grid->editorWidget());
        QCOMPARE(h.grid->textMatrix(1, 0), QStringLiteral("name1"));
        QCOMPARE(after.count(), 0);
        QCOMPARE(asked, 4);

        // Corrected, Down stores it and moves on.
        h.grid->setEditText(QStringLiteral("good"));
        QTest::keyClick(h.lineEditor(), Qt::Key_Down);
        QVERIFY(!h.grid->isEditing());
        QCOMPARE(h.grid->textMatrix(1, 0), QStringLiteral("good"));
        QCOMPARE(h.grid->row(), 2);
        QCOMPARE(after.count(), 1);
    }

    void focusLeavingEndsOrDropsTheEdit()
    {
        Host h;
        QVERIFY(h.show());
        QSignalSpy got(h.grid, &Grid::gotFocus);
        QSignalSpy lost(h.grid, &Grid::lostFocus);
        connect(h.grid, &Grid::validateEdit, this,
                [&](int, int, bool& cancel) { cancel = h.grid->editText() == QLatin1String("bad"); });
        QVERIFY(h.grid->editCell(1, 0));
        h.grid->setFocus();
        QCOMPARE(got.count(), 1); // the grid and its editor count as one

        // Tab stores the edit and goes to the next control.
        h.grid->setEditText(QStringLiteral("kept"));
        QTest::keyClick(h.lineEditor(), Qt::Key_Tab);
        QVERIFY(!h.grid->isEditing());
        QCOMPARE(h.grid->textMatrix(1, 0), QStringLiteral("kept"));
        QCOMPARE(QApplication::focusWidget(), h.button);
        QCOMPARE(lost.count(), 1);

        // A refused edit is dropped when the focus leaves the grid.
        QVERIFY(h.grid->editCell(1, 1));
        h.grid->setEditText(QStringLiteral("bad"));
        h.button->setFocus(Qt::MouseFocusReason);
        QVERIFY(!h.grid->isEditing());
        QCOMPARE(h.grid->textMatrix(1, 1), QStringLiteral("place1"));
        QCOMPARE(lost.count(), 2);
        QCOMPARE(got.count(), 2);
    }

    void editPattern()
    {
        Host h;
        QVERIFY(h.show());
        h.grid->setColEditPattern(0, QStringLiteral("\\d{0,3}"));
        QVERIFY(h.grid->editCell(1, 0));
        QTest::keyClicks(h.lineEditor(), QStringLiteral("12a345"));
        QCOMPARE(h.grid->editText(), QStringLiteral("123"));
        QVERIFY(h.grid->finishEditing());
        QCOMPARE(h.grid->textMatrix(1, 0), QStringLiteral("123"));
    }

    // A column of numbers or codes: what its editor is typed keeps no mark
    // that shows nothing; a pattern of the column still judges the rest.
    void codeColumns()
    {
        Host h;
        QVERIFY(h.show());
        h.grid->setColEditCode(0);
        h.grid->setColEditPattern(0, QStringLiteral("\\d{0,3}"));
        h.grid->setColEditCode(1);
        const auto type = [&](const QString& text) {
            for (const QChar c : text)
                QTest::sendKeyEvent(QTest::Click, h.lineEditor(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        };
        QVERIFY(h.grid->editCell(1, 0));
        h.lineEditor()->clear();
        type(QString::fromUtf8("1\u200F2a3\u200B4"));
        QVERIFY(h.grid->finishEditing());
        QCOMPARE(h.grid->textMatrix(1, 0), QStringLiteral("123"));
        QVERIFY(h.grid->editCell(1, 1));
        h.lineEditor()->clear();
        type(QString::fromUtf8("GJ\u200F05\u200B\u202EZZ\u202C1"));
        QVERIFY(h.grid->finishEditing());
        QCOMPARE(h.grid->textMatrix(1, 1), QStringLiteral("GJ05ZZ1"));
    }

    // A key the editor has no use for (F5), or one it takes (Ctrl+V), pressed
    // while a cell is edited: the editor keeps the edit, the window gets
    // what the editor leaves, once.
    void keysTheEditorLeaves()
    {
        Host h;
        int windowKeys = 0;
        struct Count : QObject {
            int* n;
            explicit Count(int* c) : n(c) {}
            bool eventFilter(QObject*, QEvent* e) override
            {
                *n += e->type() == QEvent::KeyPress;
                return false;
            }
        } count(&windowKeys);
        h.window.installEventFilter(&count);
        QVERIFY(h.show());
        QVERIFY(h.grid->editCell(1, 1));
        h.lineEditor()->setFocus();
        QTest::keyClick(h.lineEditor(), Qt::Key_F5);
        QCOMPARE(windowKeys, 1);
        QVERIFY(h.lineEditor());
        h.lineEditor()->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("depot"));
        QTest::keyClick(h.lineEditor(), Qt::Key_V, Qt::ControlModifier);
        QVERIFY(h.grid->finishEditing());
        QCOMPARE(h.grid->textMatrix(1, 1), QStringLiteral("depot"));
    }

    void newRowAtTheEnd()
    {
        Host h(0);
        h.grid->setAutoAddRow(true, 0);
        QVERIFY(h.show());
        QCOMPARE(h.grid->rows(), 1);
        // Taking the focus without data rows gives the first line.
        h.grid->setFocus();
        QCOMPARE(h.grid->rows(), 2);
        QCOMPARE(h.grid->row(), 1);
        QCOMPARE(h.grid->col(), 0);
        // Down on an empty last line adds nothing.
        QTest::keyClick(h.grid, Qt::Key_Down);
        QCOMPARE(h.grid->rows(), 2);
        // Typed and ended with Down: the next line, with the cursor on it.
        QTest::keyClicks(h.grid, QStringLiteral("Amreli"));
        QTest::keyClick(h.grid, Qt::Key_Down);
        QCOMPARE(h.grid->rows(), 3);
        QCOMPARE(h.grid->row(), 2);
        QCOMPARE(h.grid->textMatrix(1, 0), QStringLiteral("Amreli"));
        QCOMPARE(h.grid->textMatrix(2, 0), QString());
        // Down from a filled line that is not the last only moves.
        h.grid->setCurrentCell(1, 0);
        QTest::keyClick(h.grid, Qt::Key_Down);
        QCOMPARE(h.grid->rows(), 3);
        QCOMPARE(h.grid->row(), 2);

        // Removing a row drops an edit open on it.
        QVERIFY(h.grid->editCell(2, 0));
        h.grid->removeRow(2);
        QVERIFY(!h.grid->isEditing());
        QCOMPARE(h.grid->rows(), 2);
        QVERIFY(h.grid->editCell(1, 1)); // and editing works on
        QVERIFY(h.grid->finishEditing());
    }

    void keyDownComesFirst()
    {
        Host h;
        QVERIFY(h.show());
        h.grid->setAutoAddRow(true, 0);
        QList<int> keys;
        connect(h.grid, &Grid::keyDown, this, [&](int key, Qt::KeyboardModifiers, bool& handled) {
            keys << key;
            handled = key == Qt::Key_Down;
        });
        h.grid->setCurrentCell(2, 0);
        QTest::keyClick(h.grid, Qt::Key_Down);
        QCOMPARE(h.grid->rows(), 3); // handled: no line added
        QTest::keyClick(h.grid, Qt::Key_Delete);
        QCOMPARE(keys, QList<int>({Qt::Key_Down, Qt::Key_Delete}));
    }

    void checkBoxes()
    {
        Host h;
        QVERIFY(h.show());
        GridModel* m = h.grid->gridModel();
        m->setCheckState(1, 1, Qt::Unchecked);
        m->setCheckState(2, 1, Qt::Checked);
        QStringList events;
        bool refuse = false;
        connect(h.grid, &Grid::beforeEdit, this, [&](int r, int c, bool& cancel) {
            events << QStringLiteral("before %1,%2").arg(r).arg(c);
            cancel = refuse;
        });
        connect(h.grid, &Grid::afterEdit, this, [&](int r, int c) { events << QStringLiteral("after %1,%2").arg(r).arg(c); });

        h.grid->setCurrentCell(1, 1);
        QTest::keyClick(h.grid, Qt::Key_Space);
        QCOMPARE(m->checkState(1, 1), Qt::Checked);
        QCOMPARE(events, QStringList({"before 1,1", "after 1,1"}));
        QVERIFY(!h.grid->editCell(1, 1)); // no text editor on a check box

        // A click on the box ticks it too.
        const QModelIndex i = m->cellIndex(2, 1);
        QStyleOptionViewItem opt;
        opt.initFrom(h.grid);
        opt.rect = h.grid->visualRect(i);
        opt.features |= QStyleOptionViewItem::HasCheckIndicator;
        opt.checkState = Qt::Checked;
        const QRect box = h.grid->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, h.grid);
        QTest::mouseClick(h.grid->viewport(), Qt::LeftButton, {}, box.center());
        QCOMPARE(m->checkState(2, 1), Qt::Unchecked);

        // Refused, read-only column, grid not editable: the boxes stay.
        events.clear();
        refuse = true;
        h.grid->setCurrentCell(1, 1);
        QTest::keyClick(h.grid, Qt::Key_Space);
        QCOMPARE(m->checkState(1, 1), Qt::Checked);
        QCOMPARE(events, QStringList({"before 1,1"}));
        refuse = false;
        h.grid->setColEditable(1, false);
        QVERIFY(!(m->flags(m->cellIndex(1, 1)) & Qt::ItemIsUserCheckable));
        QTest::keyClick(h.grid, Qt::Key_Space);
        QCOMPARE(m->checkState(1, 1), Qt::Checked);
        h.grid->setColEditable(1, true);
        h.grid->setEditable(false);
        h.grid->setCurrentCell(1, 1);
        QTest::keyClick(h.grid, Qt::Key_Space);
        QCOMPARE(m->checkState(1, 1), Qt::Checked);
        QCOMPARE(events, QStringList({"before 1,1"}));
    }

    void dropDownCells()
    {
        Host h;
        QVERIFY(h.show());
        h.grid->setColComboList(1, {"Sundry Debtors\tD01", "Loans\tD02", " "});
        QSignalSpy after(h.grid, &Grid::afterEdit);
        h.grid->setTextMatrix(1, 1, QStringLiteral("Loans"));
        QVERIFY(h.grid->editCell(1, 1));
        auto* cb = qobject_cast<QComboBox*>(h.grid->editorWidget());
        QVERIFY(cb);
        QCOMPARE(cb->count(), 3);
        QCOMPARE(cb->currentIndex(), 1); // the cell's name is chosen
        QVERIFY(cb->itemText(0).contains(QLatin1String("D01")));
        // Choosing an item ends the edit with its name in the cell.
        QTest::keyClick(cb, Qt::Key_Up);
        QVERIFY(!h.grid->isEditing());
        QCOMPARE(h.grid->textMatrix(1, 1), QStringLiteral("Sundry Debtors"));
        QCOMPARE(after.count(), 1);
        // The blank item clears the group.
        QVERIFY(h.grid->editCell(1, 1));
        h.grid->setEditText(QStringLiteral(" "));
        QVERIFY(h.grid->finishEditing());
        QCOMPARE(h.grid->textMatrix(1, 1), QStringLiteral(" "));
    }

    // Tab with the grid moving between cells: from cell to cell and row to
    // row past hidden columns, out of the grid only past its last (or, with
    // Shift+Tab, first) cell; typed text ends its edit first.
    void tabBetweenCells_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<bool>("typing");
        QTest::addColumn<QString>("expected"); // "r,c" of the cursor, or "left" the grid
        QTest::newRow("next column") << 1 << 0 << false << false << "1,2";
        QTest::newRow("next row") << 1 << 2 << false << false << "2,0";
        QTest::newRow("last cell") << 2 << 2 << false << false << "left";
        QTest::newRow("previous column") << 2 << 2 << true << false << "2,0";
        QTest::newRow("previous row") << 2 << 0 << true << false << "1,2";
        QTest::newRow("first cell") << 1 << 0 << true << false << "left";
        QTest::newRow("from an edit") << 1 << 2 << false << true << "2,0";
        QTest::newRow("from an edit, last cell") << 2 << 2 << false << true << "left";
    }
    void tabBetweenCells()
    {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(bool, backwards);
        QFETCH(bool, typing);
        QFETCH(QString, expected);
        Host h;
        h.grid->setCols(3);
        h.grid->setColHidden(1, true);
        h.grid->setTabMovesCells(true);
        QVERIFY(h.show());
        h.grid->setFocus();
        h.grid->setCurrentCell(row, col);
        if (typing)
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
        QCOMPARE(h.grid->isEditing(), typing);
        QTest::keyClick(QApplication::focusWidget(), backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                        backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QVERIFY(!h.grid->isEditing());
        if (typing)
            QCOMPARE(h.grid->textMatrix(row, col), QStringLiteral("x"));
        const bool inGrid = h.grid->hasFocus();
        QCOMPARE(inGrid ? QStringLiteral("%1,%2").arg(h.grid->row()).arg(h.grid->col()) : QStringLiteral("left"),
                 expected);
    }
};

QTEST_MAIN(tst_GridEdit)
#include "tst_grid_edit.moc"
