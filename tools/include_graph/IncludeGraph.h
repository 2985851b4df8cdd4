#pragma once
// The include graph of the libraries under src/: which library includes which,
// and inside one library which folder includes which. Every include names its
// library from src/ ("core/routines/Dates.h"), or is a file of the includer's
// own folder.
#include <QMap>
#include <QString>
#include <QStringList>

struct IncludeGraph {
    // Includes per edge: library -> library, and per library folder ->
    // folder ("core/routines", "core" for the library's own root).
    QMap<QString, QMap<QString, int>> libraries;
    QMap<QString, QMap<QString, QMap<QString, int>>> folders; // by library
    // One example include per library edge and per folder edge.
    QMap<QString, QString> examples; // "from -> to" -> "file:line: include"
    // Includes that reach no file under src/ (nor beside the includer).
    QStringList unresolved;
};

// Reads every .h and .cpp under srcDir. `libraries` are the library folders,
// lowest first.
IncludeGraph readIncludeGraph(const QString& srcDir, const QStringList& libraries);

// The folder cycles inside one library: each set of folders that include
// each other round, sorted.
QList<QStringList> folderCycles(const IncludeGraph& g, const QString& library);

// What breaks the layering: an include of a library later in `libraries`
// (upward), a folder cycle inside one of `cycleFree`, an include that reaches
// no file. Empty when there is none.
QStringList layerFaults(const IncludeGraph& g, const QStringList& libraries, const QStringList& cycleFree);

// The libraries each library links, by library ("core" -> {"platform"}).
using LibraryLinks = QMap<QString, QStringList>;

// Reads "core=platform" or "masters=platform,core" ("platform=" links
// none) into links; false when the text has no "=".
bool addLinks(LibraryLinks& links, const QString& text);

// Where the links differ from the includes: a library of `libraries` that
// includes one it does not link, or links one it does not include (a library
// without an entry links none). Empty when each links exactly what it
// includes.
QStringList linkFaults(const IncludeGraph& g, const QStringList& libraries, const LibraryLinks& links);

// The graph as text: one line per library with the libraries it includes
// (and how many includes), then the folders of each library in `showFolders`.
QString describe(const IncludeGraph& g, const QStringList& libraries, const QStringList& showFolders);
