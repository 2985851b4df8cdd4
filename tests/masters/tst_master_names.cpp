// A name saved twice in the party and item masters, as a clerk types it:
// the duplicate check reads the stored name and the typed one alike, so a
// name with a joiner (Gujarati and Hindi keyboards put them into names), a
// non-joiner or a direction mark is refused the second time whether or not
// the second carries the mark, as a Latin name in another case is; a name
// that only looks alike is saved. The name is stored as typed, its marks
// kept, in the year's master and in the local copy; a name an older version
// stored with a joiner is found too.
#include "TestDb.h"
#include "masters/MasterWindows.h"
#include "masters/lists/ListWindows.h"
#include "masters/material/frmIMast.h"
#include "masters/party/frmPMast.h"
#include "tst_master_fixture.h"

#include <QApplication>
#include <QLineEdit>

using namespace qotest;

namespace {

// "ક્‍ષ ટ્રેડર્સ" with a zero width joiner after the virama, and without.
const QString kWithJoiner =
    QString::fromUtf8("\u0A95\u0ACD\u200D\u0AB7 \u0A9F\u0ACD\u0AB0\u0AC7\u0AA1\u0AB0\u0ACD\u0AB8");
const QString kWithoutJoiner = QString::fromUtf8("\u0A95\u0ACD\u0AB7 \u0A9F\u0ACD\u0AB0\u0AC7\u0AA1\u0AB0\u0ACD\u0AB8");
// "क्‌ष ट्रेडर्स" with a zero width non-joiner.
const QString kWithNonJoiner =
    QString::fromUtf8("\u0915\u094D\u200C\u0937 \u091F\u094D\u0930\u0947\u0921\u0930\u094D\u0938");

// The window's table, the name's column in the local copy's table of the
// same name, the name box's caption.
struct Master {
    QString table;
    QString localName;
    QString caption;
};

Master master(const QString& window)
{
    if (window == QLatin1String("frmPMast"))
        return {QStringLiteral("PartyMaster"), QStringLiteral("Pname"), QStringLiteral("Party Name")};
    return {QStringLiteral("ItemMaster"), QStringLiteral("Iname"), QStringLiteral("Item Name")};
}

std::unique_ptr<MasterWindow> open(const QString& window)
{
    if (window == QLatin1String("frmPMast"))
        return openMaster<frmPMast>();
    return openMaster<frmIMast>();
}

// The name typed into the new record's box, then Save pressed.
bool addNamed(MasterWindow& w, const QString& name)
{
    WindowDriver d(&w);
    return d.press("cmdAdd") && d.set("txtName", name) && d.press("cmdSave");
}

QStringList storedNames(const QString& table)
{
    QStringList out;
    QSqlQuery q = CnYear().query(QStringLiteral("SELECT Name FROM %1 ORDER BY Id").arg(table));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace

class TestMasterNames : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerListWindows();
        registerMasterWindows();
    }

    void nameSavedTwice_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("storedBefore"); // the first name left by an older version, not typed
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("again");
        QTest::addColumn<bool>("refused");
        for (const auto& [engineName, engine] : engines()) {
            for (const char* window : {"frmPMast", "frmIMast"}) {
                const auto row = [&](const char* tag) -> QTestData& {
                    return QTest::addRow("%s, %s %s", tag, window, engineName) << int(engine) << QString(window);
                };
                row("a joiner") << false << kWithJoiner << kWithJoiner << true;
                row("a joiner, again without it") << false << kWithJoiner << kWithoutJoiner << true;
                row("none, again with a joiner") << false << kWithoutJoiner << kWithJoiner << true;
                row("a non-joiner") << false << kWithNonJoiner << kWithNonJoiner << true;
                row("a direction mark, again without it")
                    << false << QString::fromUtf8("SHREE\u200F RAM") << QStringLiteral("SHREE RAM") << true;
                row("Latin in another case")
                    << false << QStringLiteral("ram traders") << QStringLiteral("Ram Traders") << true;
                row("a name that only looks alike")
                    << false << QStringLiteral("RAM TRADERS") << QStringLiteral("RAMESH TRADERS") << false;
                row("another Gujarati name")
                    << false << kWithJoiner << kWithoutJoiner + QString::fromUtf8(" \u0AE8") << false;
                row("stored with a joiner, typed without") << true << kWithJoiner << kWithoutJoiner << true;
                row("stored with a joiner, typed with it") << true << kWithJoiner << kWithJoiner << true;
                row("stored in small letters and a mark")
                    << true << QString::fromUtf8("Ram\u200B Traders ") << QStringLiteral("RAM TRADERS") << true;
            }
        }
    }
    void nameSavedTwice()
    {
        QFETCH(int, engine);
        QFETCH(QString, window);
        QFETCH(bool, storedBefore);
        QFETCH(QString, first);
        QFETCH(QString, again);
        QFETCH(bool, refused);
        TestDb db{Engine(engine)};
        QVERIFY2(db.ok(), qPrintable(db.error()));
        const Master m = master(window);
        QVERIFY(CnYear().exec("INSERT INTO GstTax (SrNo, TaxName, Tax_P, Tax_P1, GST_P) VALUES "
                              "(1, 'Tax Free', 0, 0, 0)"));
        Ui::ScriptedUi ui;
        if (storedBefore)
            QVERIFY(CnYear().exec(QStringLiteral("INSERT INTO %1 (Id, Name) VALUES (1, ?)").arg(m.table), {first}));
        auto w = open(window);
        if (!storedBefore) {
            QVERIFY(addNamed(*w, first));
            QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
            // Stored as typed, its marks kept (the box types capitals).
            QCOMPARE(storedNames(m.table), QStringList{first.toUpper()});
            QCOMPARE(localRows(QStringLiteral("SELECT %1 FROM %2").arg(m.localName, m.table)),
                     QStringList{first.toUpper()});
        }

        QVERIFY(addNamed(*w, again));
        if (refused) {
            QCOMPARE(
                ui.messages(),
                QStringList{QStringLiteral("This %1 Already Exists. Enter Some Other value for %1").arg(m.caption)});
            QCOMPARE(w->Mode, int(EntryWindow::Adding));
            QCOMPARE(QApplication::focusWidget(), w->findChild<QLineEdit*>(QStringLiteral("txtName")));
            QCOMPARE(yearCount(m.table), 1);
        } else {
            QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
            QCOMPARE(storedNames(m.table), QStringList({first.toUpper(), again.toUpper()}));
        }
    }
};

QTEST_MAIN(TestMasterNames)
#include "tst_master_names.moc"
