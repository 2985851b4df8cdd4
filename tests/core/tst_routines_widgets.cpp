// The shared routines that work on controls: combo completion, blank and
// date checks with their messages and focus, list-view search, remark
// completion, adding to the default masters and the control helpers.
#include "RoutineTables.h"
#include "TestDb.h"

#include "core/LoginState.h"
#include "core/routines/ComboAutoComplete.h"
#include "core/routines/DataAccess.h"
#include "core/routines/Remarks.h"
#include "core/routines/Validation.h"
#include "core/routines/WidgetUtility.h"
#include "platform/AppEnv.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QTest>

namespace {
// A small window: a combo box followed by a text box, shown and active.
struct Form {
    // Declared first because members are built in order and the two controls below take this
    // window as their parent. The window owns them and deletes them with itself, so neither
    // pointer may be used after the form is gone.
    QWidget window;
    QComboBox* combo = new QComboBox(&window);
    // Created after the combo box, which puts it next in the tab order; comboEnterMovesOn relies
    // on that when it expects the focus here.
    QLineEdit* next = new QLineEdit(&window);

    // With editable false the combo box has no line edit and lineEdit() returns null, so tests
    // that type into or read the editor keep the default.
    explicit Form(bool editable = true)
    {
        auto* layout = new QVBoxLayout(&window);
        combo->setObjectName("cmbParty");
        next->setObjectName("txtName");
        combo->setEditable(editable);
        combo->addItems({"Xyz Traders", "Abc Ltd", "Abd Corp"});
        // Filling an empty combo box selects its first entry. Going back to -1 lets a test start
        // with no entry and an empty text instead of "Xyz Traders".
        combo->setCurrentIndex(-1);
        layout->addWidget(combo);
        layout->addWidget(next);
        installComboAutoComplete(combo);
    }
    // Returns false if the window does not become active in time. Callers must check it, since
    // hasFocus() is only true inside the active window and a later focus check would fail for the
    // wrong reason.
    bool show()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
};
} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the test of the same name. There are no fields, so the tests build their
// own controls.
class TestRoutineWidgets : public QObject {
    Q_OBJECT
private slots:
    void comboCompletesPrefix();
    void comboEnterMovesOn_data();
    void comboEnterMovesOn();
    void comboRefresh();
    void blankField_data();
    void blankField();
    void validDate_data();
    void validDate();
    void listViewFind();
    void remarkAutoComplete();
    void addToMasters();
    void controlHelpers();
    void waitKeepsEventsRunning();
};

// The key clicks form one chain: the part completed by one key is left selected, and the next key
// is added to the text before that selection. Changing one step changes what the following ones
// start from.
void TestRoutineWidgets::comboCompletesPrefix()
{
    Form f;
    QVERIFY(f.show());
    f.combo->setFocus();
    QLineEdit* edit = f.combo->lineEdit();

    // The click sends a small "a", yet the text gets the capital of the entry. Entries 1 and 2
    // both fit, and the one higher in the list wins.
    QTest::keyClick(f.combo, Qt::Key_A);
    QCOMPARE(f.combo->currentText(), QStringLiteral("Abc Ltd"));
    QCOMPARE(edit->selectedText(), QStringLiteral("bc Ltd"));
    // The prefix is now "Ab", which still fits both entries, so the first stays and the selection
    // shrinks by one letter.
    QTest::keyClick(f.combo, Qt::Key_B);
    QCOMPARE(f.combo->currentText(), QStringLiteral("Abc Ltd"));
    QCOMPARE(f.combo->currentIndex(), 1);
    QCOMPARE(edit->selectedText(), QStringLiteral("c Ltd"));
    // The next letter moves to another entry with the same start.
    QTest::keyClick(f.combo, Qt::Key_D);
    QCOMPARE(f.combo->currentText(), QStringLiteral("Abd Corp"));
    QCOMPARE(edit->selectedText(), QStringLiteral(" Corp"));
    // A letter that starts no entry is typed as usual over the selection.
    QTest::keyClick(f.combo, Qt::Key_Q);
    // "Abdq" fits no entry, so " Corp" is overwritten and the q keeps the case it was typed in.
    QCOMPARE(f.combo->currentText(), QStringLiteral("Abdq"));
    QVERIFY(!edit->hasSelectedText());
    QCOMPARE(f.combo->count(), 3);

    // The routine itself: the key is consumed only when an entry was found.
    edit->clear();
    // The key goes in by reference: 0 afterwards means the routine has dealt with it, an unchanged
    // value that it must still be typed. Here the box is empty, so the prefix is just "x".
    int key = 'x';
    ComboAutoComplete(f.combo, key);
    QCOMPARE(key, 0);
    QCOMPARE(f.combo->currentText(), QStringLiteral("Xyz Traders"));
    edit->setText("Q");
    edit->setCursorPosition(1);
    key = 'z';
    // The prefix is "Qz", which begins no entry.
    ComboAutoComplete(f.combo, key);
    QCOMPARE(key, int('z'));
}

void TestRoutineWidgets::comboEnterMovesOn_data()
{
    QTest::addColumn<bool>("editable");
    QTest::newRow("editable") << true;
    QTest::newRow("drop-down list") << false;
}

void TestRoutineWidgets::comboEnterMovesOn()
{
    QFETCH(bool, editable);
    Form f(editable);
    QVERIFY(f.show());
    f.combo->setFocus();
    QVERIFY(f.combo->hasFocus());
    // A drop-down list has no editor to type in. "new party" begins no entry, so it stays as typed
    // and is not completed.
    if (editable)
        QTest::keyClicks(f.combo, "new party");
    QTest::keyClick(f.combo, Qt::Key_Return);
    QVERIFY(f.next->hasFocus());
    // By default an editable QComboBox appends an unlisted text when Enter is pressed, which would
    // make this 4.
    QCOMPARE(f.combo->count(), 3); // Enter added nothing to the list
}

void TestRoutineWidgets::comboRefresh()
{
    Form f;
    f.combo->lineEdit()->setText("abd corp");
    int key = 0;
    // With the third argument true no key is needed: the whole text is looked up without regard to
    // case, the index goes from -1 to 2 and the text takes the spelling of the list.
    ComboAutoComplete(f.combo, key, true);
    QCOMPARE(f.combo->currentIndex(), 2);
    QCOMPARE(f.combo->currentText(), QStringLiteral("Abd Corp"));
}

// The start of the name picks the control to check. An empty message means the field passes, so
// the expected result needs no column of its own.
void TestRoutineWidgets::blankField_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("entry"); // combo entry selected, -1 none
    QTest::addColumn<QString>("message");
    QTest::newRow("empty text box") << "txtName" << "" << -1 << "Party Name can't be blank";
    QTest::newRow("blank text box") << "txtName" << "   " << -1 << "Party Name can't be blank";
    QTest::newRow("filled text box") << "txtName" << "Abc" << -1 << "";
    QTest::newRow("combo without entry") << "cmbParty" << "" << -1 << "Select valid Party Name";
    // Entry 1 is selected first and the text overwritten afterwards, which leaves currentIndex()
    // at 1. The index alone would let this pass; the text has to be compared too.
    QTest::newRow("combo with unknown text") << "cmbParty" << "Nobody" << 1 << "Select valid Party Name";
    QTest::newRow("combo with entry") << "cmbParty" << "" << 1 << "";
    QTest::newRow("other control") << "lblName" << "" << -1 << "";
}

void TestRoutineWidgets::blankField()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(int, entry);
    QFETCH(QString, message);
    Form f;
    QWidget* control = f.next;
    // Lives on the stack but has the window as parent. Being declared after the form it is
    // destroyed first and leaves the window's child list, so the window does not delete it again.
    QLabel label(&f.window);
    if (name.startsWith("cmb")) {
        control = f.combo;
        f.combo->setCurrentIndex(entry);
        if (!text.isEmpty())
            f.combo->setEditText(text);
    } else if (name.startsWith("lbl")) {
        control = &label;
    } else {
        f.next->setText(text);
    }
    control->setObjectName(name);
    QVERIFY(f.show());
    QPushButton other(&f.window);
    other.setFocus();

    Ui::ScriptedUi ui;
    QCOMPARE(IsBlankField(control, "Party Name"), !message.isEmpty());
    if (message.isEmpty()) {
        QVERIFY(ui.shown().empty());
        return;
    }
    QCOMPARE(ui.messages(), QStringList{message});
    QCOMPARE(ui.last()->title, QStringLiteral("Invalid Party Name"));
    QCOMPARE(ui.last()->icon, Ui::Icon::Information);
    QVERIFY(control->hasFocus());
}

// The title tells the two failures apart: "Error" for a text that is no date, "Invalid Date" for a
// real date outside the year. Both ends of the year count as inside.
void TestRoutineWidgets::validDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("checkYear");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("title");
    QTest::newRow("first day of year") << "01-04-2024" << true << true << "";
    QTest::newRow("last day of year") << "31-03-2025" << true << true << "";
    QTest::newRow("day before") << "31-03-2024" << true << false << "Invalid Date";
    QTest::newRow("day after") << "01-04-2025" << true << false << "Invalid Date";
    QTest::newRow("outside, not checked") << "01-04-2025" << false << true << "";
    // The year check is off here, so only the calendar can reject 31 February.
    QTest::newRow("no date") << "31-02-2025" << false << false << "Error";
    QTest::newRow("empty") << "" << true << false << "Error";
}

void TestRoutineWidgets::validDate()
{
    QFETCH(QString, text);
    QFETCH(bool, checkYear);
    QFETCH(bool, valid);
    QFETCH(QString, title);
    qotest::TestHome home;
    // The year limits come from the login state and must be set before the check runs; the same
    // two dates return in the message below.
    ls().FinYearFrom = QDate(2024, 4, 1);
    ls().FinYearTo = QDate(2025, 3, 31);
    Form f;
    f.next->setObjectName("txtDate");
    f.next->setText(text);
    QVERIFY(f.show());
    // The focus starts elsewhere, so finding it in the date box at the end shows that the check
    // moved it.
    f.combo->setFocus();

    Ui::ScriptedUi ui;
    QCOMPARE(IsValidDate(f.next, checkYear), valid);
    if (valid) {
        QVERIFY(ui.shown().empty());
        return;
    }
    QCOMPARE(ui.last()->title, title);
    QCOMPARE(ui.last()->icon, Ui::Icon::Exclamation);
    QCOMPARE(ui.last()->text, title == "Error" ? QStringLiteral("Enter Valid Date")
                                               : QStringLiteral("Date should between current financial year.\r\n"
                                                                "i.e.) date shoule between 01-04-2024 and 31-03-2025"));
    QVERIFY(f.next->hasFocus());
}

void TestRoutineWidgets::listViewFind()
{
    QTreeWidget tree;
    tree.setColumnCount(2);
    // The first pair names its type; the bare braces after it take theirs from it.
    for (const auto& [code, name] : {std::pair{"P10", "Zenith Stone"}, {"P11", "abc ltd"}, {"P12", "Abd Corp"}})
        new QTreeWidgetItem(&tree, QStringList{code, name});

    // Both "abc ltd" and "Abd Corp" fit, and the upper row is taken.
    QVERIFY(ListViewFind(&tree, "AB", 1));
    QCOMPARE(tree.currentItem()->text(0), QStringLiteral("P11"));
    QVERIFY(tree.currentItem()->isSelected());
    QVERIFY(ListViewFind(&tree, "p12", 0));
    QCOMPARE(tree.currentItem()->text(1), QStringLiteral("Abd Corp"));
    QVERIFY(!ListViewFind(&tree, "xyz", 1));
    // The tree has two columns, so column 5 finds nothing.
    QVERIFY(!ListViewFind(&tree, "a", 5));
    // An empty text unselects the first row.
    tree.topLevelItem(0)->setSelected(true);
    QVERIFY(!ListViewFind(&tree, QString(), 1));
    QVERIFY(!tree.topLevelItem(0)->isSelected());
}

void TestRoutineWidgets::remarkAutoComplete()
{
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(qotest::ensureRoutineTables(db.main()));
    QVERIFY(SaveModuleRemark("frmChallan", "txtRemark", "Night loading"));
    // Saved for another field of the same form. It would complete "nin" plus "e" below if the
    // search were not kept to its own field.
    QVERIFY(SaveModuleRemark("frmChallan", "txtOther", "Nine"));
    QLineEdit box;
    box.setText("ni");
    box.setCursorPosition(2);
    int key = 'G';
    // The text and the key give "niG", which fits "Night loading" in any case. Three letters count
    // as typed, so the selection begins at the fourth.
    RemarkAutoComplete("frmChallan", "txtRemark", key, &box);
    QCOMPARE(key, 0);
    QCOMPARE(box.text(), QStringLiteral("Night loading"));
    QCOMPARE(box.selectedText(), QStringLiteral("ht loading"));
    // No remembered value of this field begins so: the key is typed as usual.
    box.setText("nin");
    key = 'e';
    RemarkAutoComplete("frmChallan", "txtRemark", key, &box);
    QCOMPARE(key, int('e'));
    QCOMPARE(box.text(), QStringLiteral("nin"));
    // An empty box is not completed.
    box.clear();
    key = 'N';
    RemarkAutoComplete("frmChallan", "txtRemark", key, &box);
    // N alone would fit "Night loading", but unlike the combo box this routine does not complete
    // from the first letter.
    QCOMPARE(key, int('N'));
    QVERIFY(box.text().isEmpty());
}

void TestRoutineWidgets::addToMasters()
{
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(qotest::ensureRoutineTables(db.main()));
    Form f;
    Ui::ScriptedUi ui;

    f.combo->setEditText("abc ltd"); // already in the list: nothing asked, the entry selected
    QVERIFY(!AddToMasters(f.combo, "Party", "City"));
    QVERIFY(ui.shown().empty());
    QCOMPARE(f.combo->currentIndex(), 1);

    f.combo->setEditText("  New Party ");
    // The answer is set before the call, because the question is asked and answered inside it.
    ui.answer(Ui::Answer::No);
    QVERIFY(!AddToMasters(f.combo, "Party", "City"));
    QCOMPARE(ui.messages(), QStringList{"Do you want to add this value in default Master??"});
    QCOMPARE(ui.last()->icon, Ui::Icon::Question);
    QCOMPARE(f.combo->count(), 3);

    ui.answer(Ui::Answer::Yes);
    // The text refused above is still in the box. Once accepted it is trimmed, appended as the
    // fourth entry and selected at index 3.
    QVERIFY(AddToMasters(f.combo, "Party", "City"));
    QCOMPARE(f.combo->count(), 4);
    QCOMPARE(f.combo->currentText(), QStringLiteral("New Party"));
    QCOMPARE(f.combo->currentIndex(), 3);
    // The fallback text makes a value that could not be read show up differently from a wrong one.
    QCOMPARE(LookupValue(db.main(), "Masters", "Value", "MasterName = ? AND FieldName = ?", {"Party", "City"}).value_or(QStringLiteral("<not read>")),
             QStringLiteral("New Party"));

    f.combo->setEditText("   ");
    // Forgets the two earlier questions, so the check below concerns the blank text only.
    ui.clear();
    QVERIFY(!AddToMasters(f.combo, "Party", "City"));
    QVERIFY(ui.shown().empty());
}

void TestRoutineWidgets::controlHelpers()
{
    qotest::TestHome home;
    QWidget w;
    auto* box = new QLineEdit("mr. RAMESH kumar", &w);
    auto* combo = new QComboBox(&w);
    combo->setEditable(true);
    auto* check = new QCheckBox(&w);
    auto* label = new QLabel("caption", &w);
    // Only the returned text loses its blanks. The box keeps its own, as the next result with its
    // two spaces shows.
    QCOMPARE(StripSpaces(box), QStringLiteral("mr.RAMESHkumar"));
    ProperCaseText(box);
    QCOMPARE(box->text(), QStringLiteral("Mr. Ramesh Kumar"));

    LockChildControls(&w, true);
    QVERIFY(!box->isEnabled() && !combo->isEnabled() && !check->isEnabled());
    QVERIFY(label->isEnabled());
    QVERIFY(combo->lineEdit()->isEnabled() == false); // follows its combo box
    // Acts on the listed controls alone, so the combo box stays locked.
    LockControls({box}, false);
    QVERIFY(box->isEnabled() && !combo->isEnabled());
    LockChildControls(&w, false);
    QVERIFY(combo->isEnabled() && combo->lineEdit()->isEnabled() && check->isEnabled());

    QTreeWidget tree;
    tree.setColumnCount(3);
    tree.setHeaderLabels({"A much longer heading than the text", "B", "C"});
    auto* item = new QTreeWidgetItem(&tree, QStringList{"x", "", "z"});
    // Only columns with text are styled: 0 and 2, not 1.
    SetListItemStyle(item, true, Qt::red);
    QVERIFY(item->font(0).bold() && item->font(2).bold());
    QVERIFY(!item->font(1).bold()); // empty columns are left alone
    QCOMPARE(item->foreground(2).color(), QColor(Qt::red));
    // Asks for a width too small for the heading. Fitting to the text "x" alone would not be
    // enough to pass.
    tree.header()->resizeSection(0, 5);
    AutoSizeListViewColumns(&tree);
    QVERIFY(tree.header()->sectionSize(0) >= tree.header()->sectionSizeHint(0));

    int width = 0, height = 0;
    GetScreenResolution(width, height);
    QVERIFY(width > 0 && height > 0);
    // Names a tool that does not exist, so the call fails without touching the display and has to
    // name the tool in its message.
    AppEnv::registry()->setValue("Display/ResolutionCommand", "qo-no-such-display-tool %1 %2");
    QString message;
    QVERIFY(!SetScreenResolution(1024, 768, &message));
    QVERIFY(message.contains("qo-no-such-display-tool"));
}

void TestRoutineWidgets::waitKeepsEventsRunning()
{
    bool ran = false;
    QTimer::singleShot(0, this, [&] { ran = true; });
    // The timer can only fire if the wait processes events; a plain sleep would leave ran false.
    WaitMs(20);
    QVERIFY(ran);
}

QTEST_MAIN(TestRoutineWidgets)
#include "tst_routines_widgets.moc"
