// The compact number list behind the print dialogs' From and To boxes: it
// finds entries as a plain list model of the same texts does, and two boxes
// sharing it are typed into and chosen from as ordinary boxes.
#include "Keys.h"
#include "core/routines/ComboAutoComplete.h"
#include "platform/NumberList.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStringListModel>
#include <QTest>
#include <QVBoxLayout>

// Checks that NumberList and NumberListModel answer as an ordinary list of the same texts does,
// and that two combo boxes can share one list. The first two tests use entries(), which holds a
// duplicate, upper and lower case, letters beyond ASCII and an empty text; matching is judged by
// running the same search on a QStringListModel. The last test fills two boxes through
// showNumberList(), then types in one, chooses in the other and fills both again.
class tst_NumberList : public QObject {
    Q_OBJECT

private:
    static QStringList entries()
    {
        return {QStringLiteral("000120"), QStringLiteral("GT/7"), QStringLiteral("gt/70"), QStringLiteral("000121"),
                QStringLiteral("Ä-12"), QStringLiteral("ä-13"), QStringLiteral("000120"), QString()};
    }
    static NumberList listOf(const QStringList& texts)
    {
        NumberList l;
        for (const QString& t : texts)
            l.append(t);
        return l;
    }
    // A QModelIndex is equal only to one of the same model, so the results of two models are
    // compared by their row numbers, in the order found.
    static QList<int> rows(const QModelIndexList& found)
    {
        QList<int> r;
        for (const QModelIndex& i : found)
            r << i.row();
        return r;
    }

private slots:
    void storesInOrder()
    {
        NumberList l = listOf(entries());
        QCOMPARE(l.size(), entries().size());
        for (int i = 0; i < entries().size(); ++i)
            QCOMPARE(l.at(i), entries().at(i));
        QCOMPARE(l.longest(), 6);
        l.reverse();
        // With eight entries, reversing moves row i to 7 - i: the empty text goes from 7 to 0 and
        // "ä-13" from 5 to 2.
        QCOMPARE(l.at(0), QString());
        QCOMPARE(l.at(2), QStringLiteral("ä-13"));
        QCOMPARE(l.last(), QStringLiteral("000120"));
        // An index past the end gives an empty text.
        QCOMPARE(l.at(99), QString());
    }

    void matchesAsAListModel_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("start");
        // The most rows match() may return, -1 for no limit. The table names no expected rows,
        // since the plain model supplies them.
        QTest::addColumn<int>("hits");
        const int starts = Qt::MatchStartsWith, exact = Qt::MatchExactly, fixed = Qt::MatchFixedString;
        const int cs = Qt::MatchCaseSensitive, wrap = Qt::MatchWrap;
        QTest::newRow("prefix") << "0001" << starts << 0 << 1;
        QTest::newRow("prefix, any case") << "gt/7" << starts << 0 << -1;
        QTest::newRow("prefix, case kept") << "gt/7" << (starts | cs) << 0 << -1;
        QTest::newRow("prefix, letters beyond ASCII") << "ä" << starts << 0 << -1;
        // The search finds row 6 first, then goes round to rows 0 and 3, and the compact model
        // must return them in that order. Without the wrap, in the next case, row 6 is the one
        // hit.
        QTest::newRow("prefix from a row, wrapping") << "00012" << (starts | wrap) << 4 << -1;
        QTest::newRow("prefix from a row, no wrap") << "00012" << starts << 4 << -1;
        QTest::newRow("nothing starts so") << "9" << (starts | wrap) << 0 << -1;
        // Each text starts with the empty prefix, so the limit ends the search: rows 2 and 3.
        QTest::newRow("empty prefix") << "" << starts << 2 << 2;
        QTest::newRow("exact") << "000120" << exact << 0 << -1;
        // MatchExactly compares the values as they are, so "GT/70" does not find "gt/70" even
        // without the case flag; MatchFixedString, below, does find it unless case is asked for.
        QTest::newRow("exact, other case") << "GT/70" << exact << 0 << -1;
        QTest::newRow("exact, case kept") << "GT/7" << (exact | cs) << 0 << 1;
        QTest::newRow("fixed string, any case") << "GT/70" << fixed << 0 << -1;
        QTest::newRow("fixed string, case kept") << "GT/70" << (fixed | cs) << 0 << -1;
        QTest::newRow("fixed string beyond ASCII") << "Ä-13" << fixed << 0 << -1;
        QTest::newRow("contains (the usual way)") << "/7" << int(Qt::MatchContains) << 0 << -1;
    }
    void matchesAsAListModel()
    {
        QFETCH(QString, text);
        QFETCH(int, flags);
        QFETCH(int, start);
        QFETCH(int, hits);
        QStringListModel plain(entries());
        NumberListModel compact;
        compact.setList(listOf(entries()));
        QCOMPARE(compact.rowCount(), plain.rowCount());
        const auto f = Qt::MatchFlags(flags);
        QCOMPARE(rows(compact.match(compact.index(start), Qt::DisplayRole, text, hits, f)),
                 rows(plain.match(plain.index(start), Qt::DisplayRole, text, hits, f)));
    }

    // Two boxes over one list: typing completes in the box typed in, a
    // choice from the open list is taken, and each keeps its own entry.
    void twoBoxesShareTheList()
    {
        QWidget w;
        auto* layout = new QVBoxLayout(&w);
        QComboBox* from = newListBox(&w, "cmbFrom");
        QComboBox* to = newListBox(&w, "cmbTo");
        layout->addWidget(from);
        layout->addWidget(to);
        NumberList numbers;
        for (int i = 1; i <= 5000; ++i)
            numbers.append(QString::number(100000 + i));
        // The list is moved away here, so the later refill builds a new one.
        showNumberList(std::move(numbers), from, to);
        QCOMPARE(from->model(), to->model());
        QCOMPARE(from->count(), 5000);
        // Without an active window QApplication::focusWidget() can be null, and the key clicks
        // below need a widget to go to.
        QVERIFY(qotest::showActive(&w));

        from->setFocus();
        // Selects the text already in the box, so that the typing replaces it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1042"));
        // The first entry starting with "1042" is 104200. The completed "00" stays selected, so
        // the next key overwrites it: "1" completes to 104210, then "7" gives 104217.
        QCOMPARE(from->currentText(), QStringLiteral("104200"));
        QCOMPARE(from->lineEdit()->selectedText(), QStringLiteral("00"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("17"));
        QCOMPARE(from->currentText(), QStringLiteral("104217"));
        // The list starts at 100001 in row 0, so 104217 is in row 4216.
        QCOMPARE(from->currentIndex(), 4216);

        to->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        QAbstractItemView* view = to->view();
        // The list may open and close with a delay, so both states are waited for.
        QTRY_VERIFY(view->isVisible());
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY(!view->isVisible());
        // The list opens at row 0, so two steps down reach row 2.
        QCOMPARE(to->currentText(), QStringLiteral("100003"));
        // The boxes share the model, but the current entry belongs to each box, so the choice in
        // one leaves the other alone.
        QCOMPARE(from->currentText(), QStringLiteral("104217"));

        // Filled again with fewer numbers: both boxes follow, and are sized
        // for the longest number.
        NumberList fewer;
        fewer.append(QStringLiteral("7"));
        fewer.append(QStringLiteral("1234567890"));
        showNumberList(std::move(fewer), from, to);
        QCOMPARE(to->count(), 2);
        QCOMPARE(from->itemText(1), QStringLiteral("1234567890"));
        QCOMPARE(from->minimumContentsLength(), 10);
        QVERIFY(from->sizeHint().width() >= from->fontMetrics().horizontalAdvance(QStringLiteral("1234567890")));
    }
};

QTEST_MAIN(tst_NumberList)
#include "tst_number_list.moc"
