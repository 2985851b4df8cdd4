// include_graph: prints which library under src/ includes which, and the
// folders of each library named with --cycle-free, and fails (exit 1) when a
// library includes one above it in the layer order, when such a library's
// folders include each other round, or when an include names no library.
// With --links (one per library: the libraries it links) it also fails when
// a library includes one it does not link or links one it does not include.
// Folder cycles in the other libraries are printed as notes. The build runs
// it as a test with the order and the links of CMakeLists.txt:
//
//   include_graph --src src --cycle-free core --links platform= --links core=platform ...
//       platform core masters ... shell app
//
// It uses QtCore alone, so that it builds in seconds before the libraries.
#include "IncludeGraph.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("The libraries' include graph and its layer check."));
    p.addHelpOption();
    p.addOption({QStringLiteral("src"), QStringLiteral("The source folder (default: src)."), QStringLiteral("dir"),
                 QStringLiteral("src")});
    p.addOption({QStringLiteral("cycle-free"),
                 QStringLiteral("A library whose folders must not include each other in a cycle (repeatable)."),
                 QStringLiteral("library")});
    p.addOption({QStringLiteral("links"),
                 QStringLiteral("The libraries a library links, as library=lib,lib (repeatable); given, each "
                                "library must link exactly the libraries it includes."),
                 QStringLiteral("library=libraries")});
    p.addPositionalArgument(QStringLiteral("libraries"), QStringLiteral("The libraries, lowest first."));
    p.process(app);
    const QStringList libraries = p.positionalArguments();
    QTextStream out(stdout);
    if (libraries.isEmpty()) {
        out << "include_graph: name the libraries, lowest first\n";
        return 2;
    }
    const QStringList cycleFree = p.values(QStringLiteral("cycle-free"));
    LibraryLinks links;
    for (const QString& l : p.values(QStringLiteral("links")))
        if (!addLinks(links, l)) {
            out << "include_graph: --links wants library=libraries, not " << l << "\n";
            return 2;
        }
    const IncludeGraph g = readIncludeGraph(QDir(p.value(QStringLiteral("src"))).absolutePath(), libraries);
    out << describe(g, libraries, cycleFree);
    for (const QString& lib : libraries)
        if (!cycleFree.contains(lib))
            for (const QStringList& cycle : folderCycles(g, lib))
                out << "note: folders of " << lib << " that include each other: " << cycle.join(QStringLiteral(", "))
                    << "\n";
    QStringList faults = layerFaults(g, libraries, cycleFree);
    if (p.isSet(QStringLiteral("links")))
        faults << linkFaults(g, libraries, links);
    for (const QString& f : faults)
        out << "FAULT: " << f << "\n";
    const QString sound =
        p.isSet(QStringLiteral("links"))
            ? QStringLiteral("No include upward, no folder cycle, every include names its library, "
                             "each library links what it includes.\n")
            : QStringLiteral("No include upward, no folder cycle, every include names its library.\n");
    out << (faults.isEmpty() ? sound : QStringLiteral("%1 faults.\n").arg(faults.size()));
    return faults.isEmpty() ? 0 : 1;
}
