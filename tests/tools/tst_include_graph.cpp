// The layer check of include_graph on small trees made for it: what it counts
// and which includes it calls faults.
#include "IncludeGraph.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Writes each "path" -> "text" under dir.
void writeTree(const QString& dir, const QList<QPair<QString, QString>>& files)
{
    // Text is written as UTF-8 at the given relative path, so a path such as "mid/b/B.h" decides
    // both the library and the folder the file belongs to.
    for (const auto& [path, text] : files) {
        const QString full = dir + QLatin1Char('/') + path;
        // QFile does not create folders, so the parents have to exist before the open. An existing
        // folder is no error to mkpath, which lets a second call add files to the same tree.
        QDir().mkpath(QFileInfo(full).absolutePath());
        // WriteOnly empties an existing file, so a path written a second time holds the later text
        // alone. The rows on high/H.cpp rely on this to replace the one in the sound tree.
        QFile f(full);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
}

// The order carries meaning: lowest layer first. An include from low to mid is upward and a fault,
// while high to mid is sound.
const QStringList kLibraries{QStringLiteral("low"), QStringLiteral("mid"), QStringLiteral("high")};

// Sound: mid/b includes mid/a, which includes low; high includes mid/b.
const QList<QPair<QString, QString>> kSoundTree{{"low/L.h", ""},
                                                {"mid/a/A.h", "#include \"low/L.h\"\n"},
                                                {"mid/b/B.h", "#include \"mid/a/A.h\"\n"},
                                                {"high/H.cpp", "#include \"mid/b/B.h\"\n"}};

} // namespace

class tst_include_graph : public QObject {
    Q_OBJECT
private slots:
    // A row gives one file to lay over the sound tree and the exact fault text that results,
    // including the count and the first place as file:line.
    void faults_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fault"); // "" when the tree is sound

        // "B.h" names no library, yet it is sound here because the file stands beside the one that
        // includes it.
        QTest::newRow("down and sideways") << "mid/b/B.cpp" << "#include \"B.h\"\n#include \"low/L.h\"\n#include \"mid/a/A.h\"\n" << "";
        // No B.moc is written to the tree, and the row still expects no fault.
        QTest::newRow("generated moc") << "mid/b/B.cpp" << "#include \"B.moc\"\n" << "";
        QTest::newRow("upward") << "low/L.cpp" << "#include \"mid/a/A.h\"\n"
                                << "upward include low -> mid (1 includes, e.g. low/L.cpp:1: \"mid/a/A.h\")";
        // The sound tree already has mid/b/B.h including mid/a/A.h, so this one include the other
        // way closes the ring. The message shows one include for each edge of it.
        QTest::newRow("folder cycle") << "mid/a/A.cpp" << "#include \"mid/b/B.h\"\n"
                                      << "folder cycle in mid: mid/a, mid/b (mid/a/A.cpp:1: \"mid/b/B.h\"; "
                                         "mid/b/B.h:1: \"mid/a/A.h\")";
        // mid/a/A.h exists, but the include leaves out the library, and a/A.h is not found from
        // high either.
        QTest::newRow("no library named") << "high/H.cpp" << "#include \"a/A.h\"\n"
                                          << "include that names no library: high/H.cpp:1: \"a/A.h\"";
        // The library is a known one but the file is not there, which gives the same fault as an
        // unknown library.
        QTest::newRow("missing file") << "high/H.cpp" << "#include \"low/Gone.h\"\n"
                                      << "include that names no library: high/H.cpp:1: \"low/Gone.h\"";
    }
    void faults()
    {
        QFETCH(QString, path);
        QFETCH(QString, text);
        QFETCH(QString, fault);
        QTemporaryDir dir;
        writeTree(dir.path(), kSoundTree);
        // This has to come after the sound tree, since a row's file may replace one of it.
        writeTree(dir.path(), {{path, text}});
        const IncludeGraph g = readIncludeGraph(dir.path(), kLibraries);
        const QStringList faults = layerFaults(g, kLibraries, {QStringLiteral("mid")});
        // The whole list is compared, so a second fault beside the expected one fails the row too.
        QCOMPARE(faults, fault.isEmpty() ? QStringList() : QStringList{fault});
    }

    // Each library links exactly the libraries it includes.
    void linkFaults_data()
    {
        QTest::addColumn<QStringList>("links"); // as the command line gives them
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("each links what it includes") << QStringList{"low=", "mid=low", "high=mid"} << QStringList();
        QTest::newRow("an include not linked")
            << QStringList{"low=", "mid=", "high=mid"}
            << QStringList{"mid includes low but does not link it (1 includes, e.g. mid/a/A.h:1: \"low/L.h\")"};
        // high reaches low through mid, but none of its own files includes low, so the direct link
        // counts as superfluous.
        QTest::newRow("a link not included") << QStringList{"low=", "mid=low", "high=low,mid"}
                                             << QStringList{"high links low but includes nothing of it"};
        // high has no entry at all here and is treated as if it were given as "high=".
        QTest::newRow("no entry links none")
            << QStringList{"low=", "mid=low"}
            << QStringList{"high includes mid but does not link it (1 includes, e.g. high/H.cpp:1: \"mid/b/B.h\")"};
    }
    void linkFaults()
    {
        QFETCH(QStringList, links);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        writeTree(dir.path(), kSoundTree);
        LibraryLinks declared;
        for (const QString& l : links)
            QVERIFY(addLinks(declared, l));
        // An entry without "=" is refused. The same links are compared below, so the refusal must
        // also leave the entries already added as they were.
        QVERIFY(!addLinks(declared, QStringLiteral("mid")));
        const IncludeGraph g = readIncludeGraph(dir.path(), kLibraries);
        // The leading :: is needed because the test slot of the same name hides the free function
        // inside this class.
        QCOMPARE(::linkFaults(g, kLibraries, declared), expected);
    }

    void countsEdgesPerLibraryAndFolder()
    {
        QTemporaryDir dir;
        // The two includes of low/L.h, from A.h and A.cpp, make mid to low 2. A.cpp including its
        // neighbour A.h adds nothing to either table.
        writeTree(dir.path(), {{"low/L.h", ""},
                               {"mid/a/A.h", "#include \"low/L.h\"\n"},
                               {"mid/a/A.cpp", "#include \"A.h\"\n#include \"low/L.h\"\n"},
                               {"mid/b/B.cpp", "#include \"mid/a/A.h\"\n"},
                               {"high/H.cpp", "#include \"mid/a/A.h\"\n#include \"low/L.h\"\n"}});
        const IncludeGraph g = readIncludeGraph(dir.path(), kLibraries);
        QCOMPARE(g.libraries.value("mid").value("low"), 2);
        QCOMPARE(g.libraries.value("high").value("mid"), 1);
        QCOMPARE(g.folders.value("mid").value("mid/b").value("mid/a"), 1);
        QVERIFY(!g.folders.value("mid").contains("mid/a")); // its own folder's file is no edge
        // A library without includes is still listed, with "-", whereas mid/a, which includes no
        // other folder of mid, is left out of the folder list.
        QCOMPARE(describe(g, kLibraries, {QStringLiteral("mid")}),
                 QStringLiteral("Libraries, lowest first, each with the libraries it includes (includes):\n"
                                "  low           -\n"
                                "  mid           low (2)\n"
                                "  high          low (1), mid (1)\n"
                                "Folders of mid, each with the folders it includes:\n"
                                "  mid/b               mid/a (1)\n"));
    }
};

// Only files and strings are handled here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(tst_include_graph)
#include "tst_include_graph.moc"
