// A name saved twice in the party and item masters, as a clerk types it:
// the duplicate check reads the stored name and the typed one alike, so a
// name with a joiner (Gujarati and Hindi keyboards put them into names), a
// non-joiner or a direction mark is refused the second time whether or not
// the second carries the mark, as a Latin name in another case is; a name
// that only looks alike is saved. The name is stored as typed, its marks
// kept, in the year's master and in the local copy; a name an older version
// stored with a joiner is found too. A name written another way (an accent
// or a nukta apart from its letter, a no-break space) is the same name; two
// stations saving one new name at the same moment write it once.
#include "Stations.h"
#include "TestDb.h"
#include "core/routines/SameNames.h"
#include "masters/MasterWindows.h"
#include "masters/base/MasterRows.h"
#include "masters/lists/ListWindows.h"
#include "masters/material/frmIMast.h"
#include "masters/party/frmPMast.h"
#include "tst_master_fixture.h"

#include <QApplication>
#include <QLineEdit>

#include <latch>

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
                // The same name written another way: an accent as a mark of
                // its own, a nukta letter as its letter and the nukta, a
                // no-break space pasted from a document.
                row("an accent precomposed, again apart") << false << QString::fromUtf8("JOS\u00C9 TRADERS")
                                                          << QString::fromUtf8("JOSE\u0301 TRADERS") << true;
                row("a nukta letter, again as its letter and nukta")
                    << false << QString::fromUtf8("\u095B\u0932\u093E \u0938\u094D\u091F\u094B\u0928")
                    << QString::fromUtf8("\u091C\u093C\u0932\u093E \u0938\u094D\u091F\u094B\u0928") << true;
                row("a letter and nukta stored, typed as one") << true << QString::fromUtf8("\u091C\u093C\u0932\u093E")
                                                               << QString::fromUtf8("\u095B\u0932\u093E") << true;
                row("a no-break space, again a space")
                    << false << QString::fromUtf8("RAM\u00A0TRADERS") << QStringLiteral("RAM TRADERS") << true;
                row("a space, again a no-break space")
                    << false << QStringLiteral("RAM TRADERS") << QString::fromUtf8("RAM\u00A0TRADERS") << true;
                // Names that differ in what a reader sees are saved.
                row("a nukta letter and the bare letter") << false << QString::fromUtf8("\u095B\u0932\u093E")
                                                          << QString::fromUtf8("\u091C\u0932\u093E") << false;
                row("the i and ii vowel signs") << false << QString::fromUtf8("\u0930\u093F\u0935\u093E")
                                                << QString::fromUtf8("\u0930\u0940\u0935\u093E") << false;
                row("anusvara and chandrabindu") << false << QString::fromUtf8("\u0917\u0902\u0917\u093E")
                                                 << QString::fromUtf8("\u0917\u0901\u0917\u093E") << false;
                row("Devanagari and Gujarati") << false << QString::fromUtf8("\u0915\u092E\u0932")
                                               << QString::fromUtf8("\u0A95\u0AAE\u0AB3") << false;
                row("RENE with an accent and RENE")
                    << false << QString::fromUtf8("REN\u00C9") << QStringLiteral("RENE") << false;
                row("RENE with the accent apart and RENE")
                    << false << QString::fromUtf8("RENE\u0301") << QStringLiteral("RENE") << false;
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

    // Two stations saving one new name at the same moment, the second with
    // a no-break space in it: both pass the look before the save, and the
    // saves take turns, so one row is written and the other station's save
    // finds it and writes nothing.
    void oneNameAtOneMoment_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("table");
        for (const auto& [engineName, engine] : engines())
            for (const char* table : {"PartyMaster", "ItemMaster"})
                QTest::addRow("%s %s", table, engineName) << int(engine) << QString(table);
    }
    void oneNameAtOneMoment()
    {
        QFETCH(int, engine);
        QFETCH(QString, table);
        TestDb db{Engine(engine)};
        QVERIFY2(db.ok(), qPrintable(db.error()));
        const ConnectionParams params = GetConnectionParams(db.dbName());
        constexpr int rounds = 8;
        for (int round = 0; round < rounds; ++round) {
            const QString name = QStringLiteral("RAM TRADERS %1").arg(round);
            const QString typed[2] = {name, QString(name).replace(QLatin1Char(' '), QChar(0xA0))};
            std::latch looked(2);
            masters::MasterRowWrite written[2];
            QString errors[2];
            runStations(2, [&](int n) {
                Connection c; // each station's own connection, made in its own thread
                bool ok = c.open(params);
                const bool taken = ok
                                   && FindSameName(c, table, QStringLiteral("Name"), typed[n],
                                                   SqlCond(QStringLiteral("Id <> ?"), {0}), &ok);
                looked.arrive_and_wait();
                if (!ok || taken) {
                    errors[n] = ok ? QStringLiteral("taken before the save") : c.errorText();
                    return;
                }
                const masters::MasterRow row{table,
                                             QStringLiteral("Id"),
                                             true,
                                             0,
                                             RowValues{{QStringLiteral("Name"), typed[n]}},
                                             {{QStringLiteral("Name"), typed[n]}}};
                if (!c.BeginTrans()) {
                    errors[n] = c.errorText();
                    return;
                }
                written[n] = masters::writeMasterRow(c, row);
                if (!written[n].ok && written[n].nameTaken < 0)
                    errors[n] = c.errorText();
                if (written[n].ok ? !c.CommitTrans() : !c.RollbackTrans())
                    errors[n] += c.errorText();
            });
            QVERIFY2(errors[0].isEmpty() && errors[1].isEmpty(), qPrintable(errors[0] + errors[1]));
            QCOMPARE(int(written[0].ok) + int(written[1].ok), 1);
            QCOMPARE(written[0].ok ? written[1].nameTaken : written[0].nameTaken, 0);
        }
        QCOMPARE(yearCount(table), rounds);
    }

    // The same at the window: the clerk has typed a new party and pressed
    // Save, and between the window's look for the name and its save another
    // station saves the name. The save is refused with the usual message,
    // nothing is written and the clerk keeps what he typed.
    void nameSavedMeanwhile_data() { QO_ENGINE_DATA(); }
    void nameSavedMeanwhile()
    {
        QO_ENGINE_DB(db);
        QVERIFY(CnYear().exec("INSERT INTO StateMast (Id, Name, StateNo) VALUES (1, 'GUJARAT', '24')"));
        const std::unique_ptr<Connection> other = db.openSecond();
        QVERIFY(other);
        Ui::ScriptedUi ui;
        auto w = open(QStringLiteral("frmPMast"));
        WindowDriver d(w.get());
        QVERIFY(d.press("cmdAdd") && d.set("txtName", QStringLiteral("RAM TRADERS")) && d.set("cmbState", "GUJARAT"));
        bool looked = false, savedMeanwhile = false;
        CnYear().setStatementObserver([&](const QString& sql, const QVariantList&) {
            if (savedMeanwhile)
                return;
            if (!looked) {
                looked = sql.contains(QLatin1String("PartyMaster"));
                return;
            }
            // The window's look is over: the other station saves the name.
            savedMeanwhile = other->BeginTrans()
                             && masters::writeMasterRow(
                                    *other, {QStringLiteral("PartyMaster"),
                                             QStringLiteral("Id"),
                                             true,
                                             0,
                                             RowValues{{QStringLiteral("Name"), QString::fromUtf8("Ram\u00A0Traders")}},
                                             {}})
                                    .ok
                             && other->CommitTrans();
        });
        QVERIFY(d.press("cmdSave"));
        CnYear().setStatementObserver({});
        QVERIFY2(savedMeanwhile, qPrintable(other->errorText()));
        QCOMPARE(ui.messages(),
                 QStringList{QStringLiteral("This Party Name Already Exists. Enter Some Other value for Party Name")});
        QCOMPARE(w->Mode, int(EntryWindow::Adding));
        QCOMPARE(QApplication::focusWidget(), w->findChild<QLineEdit*>(QStringLiteral("txtName")));
        QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("txtName"))->text(), QStringLiteral("RAM TRADERS"));
        QCOMPARE(storedNames(QStringLiteral("PartyMaster")), QStringList{QString::fromUtf8("Ram\u00A0Traders")});
        QCOMPARE(localRows(QStringLiteral("SELECT Pname FROM PartyMaster")), QStringList());
    }
};

QTEST_MAIN(TestMasterNames)
#include "tst_master_names.moc"
