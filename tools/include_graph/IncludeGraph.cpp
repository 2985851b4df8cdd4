/*
 * Scans the sources of the given libraries for quoted includes and counts them as edges, between
 * libraries or between the folders of one library. readIncludeGraph builds the graph; the check
 * functions and describe only read it and turn it into fault lines or text. The "from -> to" text
 * made while reading is also the key under which the checks look up an example include, so both
 * sides must spell it alike. The order of the library list is the layer order, lowest first.
 */
#include "IncludeGraph.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <algorithm>
#include <functional>

namespace {

// "core/routines/Dates.h" -> "core/routines"; "core/LoginState.h" -> "core".
QString folderOf(const QString& relPath)
{
    const int slash = relPath.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : relPath.left(slash);
}

// The first part of the path: "core/routines/Dates.h" gives "core".
QString libraryOf(const QString& relPath) { return relPath.section(QLatin1Char('/'), 0, 0); }

// The folder cycles of a graph: each strongly connected set of more than one
// folder, its members sorted (Tarjan's algorithm).
QList<QStringList> cyclesOf(const QMap<QString, QMap<QString, int>>& edges)
{
    // Folders that are only included have no key of their own in edges, so the targets are
    // collected too. The sort makes the visits, and with them the order of the cycles, the same in
    // every run, which a QSet does not promise.
    QSet<QString> nodeSet;
    for (auto it = edges.cbegin(); it != edges.cend(); ++it) {
        nodeSet.insert(it.key());
        for (auto jt = it.value().cbegin(); jt != it.value().cend(); ++jt)
            nodeSet.insert(jt.key());
    }
    QStringList nodes(nodeSet.cbegin(), nodeSet.cend());
    std::sort(nodes.begin(), nodes.end());
    // index numbers the folders in the order of their first visit; low is the smallest index found
    // to be reachable from a folder among those still on the stack.
    QHash<QString, int> index, low;
    QSet<QString> onStack;
    QStringList stack;
    QList<QStringList> cycles;
    int next = 0;
    // Example: a includes b, b includes a and c. The visits number them a = 0, b = 1, c = 2. b
    // finds a on the stack and gets low 0; c ends with low 2, its own index, and leaves the stack
    // alone. Back at a, low equals index, so b and a come off together as one cycle.
    std::function<void(const QString&)> visit = [&](const QString& v) {
        index[v] = low[v] = next++;
        stack << v;
        onStack.insert(v);
        for (auto jt = edges.value(v).cbegin(); jt != edges.value(v).cend(); ++jt) {
            const QString& w = jt.key();
            if (!index.contains(w)) {
                visit(w);
                low[v] = std::min(low[v], low[w]);
            } else if (onStack.contains(w)) {
                // A visited folder that has left the stack belongs to a finished set and must not
                // lower low, or separate sets would run together.
                low[v] = std::min(low[v], index[w]);
            }
        }
        // Only the first visited folder of a set keeps low equal to its index. The others stay on
        // the stack until the visit returns to that one, which then takes off everything down to
        // itself.
        if (low[v] != index[v])
            return;
        QStringList set;
        QString w;
        do {
            w = stack.takeLast();
            onStack.remove(w);
            set << w;
        } while (w != v);
        // A set of one is no cycle: readIncludeGraph records no edge from a folder to itself.
        if (set.size() > 1) {
            std::sort(set.begin(), set.end());
            cycles << set;
        }
    };
    for (const QString& v : nodes)
        if (!index.contains(v))
            visit(v);
    return cycles;
}

} // namespace

QList<QStringList> folderCycles(const IncludeGraph& g, const QString& library)
{
    // A library without folder edges gives an empty map and so no cycles.
    return cyclesOf(g.folders.value(library));
}

IncludeGraph readIncludeGraph(const QString& srcDir, const QStringList& libraries)
{
    // Matches quoted includes only, so system headers in angle brackets are passed over. Lines are
    // matched without preprocessing: an include inside an #if counts whatever its condition.
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""));
    IncludeGraph g;
    const QDir src(srcDir);
    for (const QString& lib : libraries) {
        QDirIterator it(src.filePath(lib), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext())
            files << it.next();
        // The first include found for an edge becomes its example, so the files are read in a
        // fixed order instead of the directory's.
        std::sort(files.begin(), files.end());
        for (const QString& file : files) {
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
                continue;
            const QString rel = src.relativeFilePath(file);
            const QString fromFolder = folderOf(rel);
            QTextStream in(&f);
            int lineNo = 0;
            while (!in.atEnd()) {
                const QString line = in.readLine();
                ++lineNo;
                const QRegularExpressionMatch m = include.match(line);
                // Qt's moc generates the .moc files during the build, so they are not looked for
                // among the sources.
                if (!m.hasMatch() || m.captured(1).endsWith(QLatin1String(".moc")))
                    continue;
                const QString name = m.captured(1);
                const QString where = QStringLiteral("%1:%2: \"%3\"").arg(rel).arg(lineNo).arg(name);
                // A file of the includer's own folder, else a path from src/.
                QString target;
                // A bare name is tried beside the includer first: "Dates.h" in core/routines
                // becomes "core/routines/Dates.h". Otherwise the path must exist from src/ and
                // begin with a listed library; a file in an unlisted folder ends up in unresolved.
                if (!name.contains(QLatin1Char('/')) && QFileInfo::exists(src.filePath(fromFolder + QLatin1Char('/') + name)))
                    target = fromFolder + QLatin1Char('/') + name;
                else if (QFileInfo::exists(src.filePath(name)) && libraries.contains(libraryOf(name)))
                    target = QDir::cleanPath(name);
                if (target.isEmpty()) {
                    g.unresolved << where;
                    continue;
                }
                const QString toLib = libraryOf(target);
                // An include across libraries is counted between the libraries alone, so folder
                // edges, and the cycles made of them, stay within one library.
                if (toLib != lib) {
                    const QString edge = lib + QStringLiteral(" -> ") + toLib;
                    ++g.libraries[lib][toLib];
                    // value() falls back to where only when the edge has no example yet, so the
                    // first one is kept and later includes write it back unchanged.
                    g.examples.insert(edge, g.examples.value(edge, where));
                    continue;
                }
                const QString toFolder = folderOf(target);
                if (toFolder != fromFolder) {
                    const QString edge = fromFolder + QStringLiteral(" -> ") + toFolder;
                    ++g.folders[lib][fromFolder][toFolder];
                    g.examples.insert(edge, g.examples.value(edge, where));
                }
            }
        }
    }
    return g;
}

QStringList layerFaults(const IncludeGraph& g, const QStringList& libraries, const QStringList& cycleFree)
{
    QStringList faults;
    // With the order platform, core, an edge "core -> platform" passes (0 is not above 1), while
    // "platform -> core" is a fault (1 is above 0).
    for (auto it = g.libraries.cbegin(); it != g.libraries.cend(); ++it)
        for (auto jt = it.value().cbegin(); jt != it.value().cend(); ++jt)
            if (libraries.indexOf(jt.key()) > libraries.indexOf(it.key())) {
                const QString edge = it.key() + QStringLiteral(" -> ") + jt.key();
                faults << QStringLiteral("upward include %1 (%2 includes, e.g. %3)")
                              .arg(edge)
                              .arg(jt.value())
                              .arg(g.examples.value(edge));
            }
    for (const QString& lib : cycleFree)
        for (const QStringList& cycle : folderCycles(g, lib)) {
            // Collects an example include for each direct edge between two members, so the message
            // shows which includes hold the cycle together.
            QStringList shown;
            for (const QString& from : cycle)
                for (const QString& to : cycle)
                    if (g.folders.value(lib).value(from).contains(to))
                        shown << g.examples.value(from + QStringLiteral(" -> ") + to);
            faults << QStringLiteral("folder cycle in %1: %2 (%3)").arg(lib, cycle.join(QStringLiteral(", ")),
                                                                       shown.join(QStringLiteral("; ")));
        }
    for (const QString& u : g.unresolved)
        faults << QStringLiteral("include that names no library: ") + u;
    return faults;
}

bool addLinks(LibraryLinks& links, const QString& text)
{
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    // Taking the reference creates the entry even when nothing follows the "=", and a second text
    // for the same library adds to its list.
    QStringList& to = links[text.left(eq).trimmed()];
    for (const QString& lib : text.mid(eq + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        to << lib.trimmed();
    return true;
}

QStringList linkFaults(const IncludeGraph& g, const QStringList& libraries, const LibraryLinks& links)
{
    QStringList faults;
    for (const QString& lib : libraries) {
        // Only direct includes and direct links are compared: a library reached through another
        // one still has to be linked by name if it is included.
        const QMap<QString, int> includes = g.libraries.value(lib);
        const QStringList linked = links.value(lib);
        for (auto it = includes.cbegin(); it != includes.cend(); ++it)
            if (!linked.contains(it.key())) {
                const QString edge = lib + QStringLiteral(" -> ") + it.key();
                faults << QStringLiteral("%1 includes %2 but does not link it (%3 includes, e.g. %4)")
                              .arg(lib, it.key())
                              .arg(it.value())
                              .arg(g.examples.value(edge));
            }
        for (const QString& other : linked)
            if (!includes.contains(other))
                faults << QStringLiteral("%1 links %2 but includes nothing of it").arg(lib, other);
    }
    return faults;
}

QString describe(const IncludeGraph& g, const QStringList& libraries, const QStringList& showFolders)
{
    QString out;
    QTextStream s(&out);
    s << "Libraries, lowest first, each with the libraries it includes (includes):\n";
    for (const QString& lib : libraries) {
        QStringList uses;
        const QMap<QString, int> to = g.libraries.value(lib);
        // Goes through the list instead of the map, so the included libraries appear in layer
        // order, not alphabetically.
        for (const QString& other : libraries)
            if (to.contains(other))
                uses << QStringLiteral("%1 (%2)").arg(other).arg(to.value(other));
        s << "  " << lib.leftJustified(14) << (uses.isEmpty() ? QStringLiteral("-") : uses.join(QStringLiteral(", ")))
          << "\n";
    }
    for (const QString& lib : showFolders) {
        s << "Folders of " << lib << ", each with the folders it includes:\n";
        const QMap<QString, QMap<QString, int>> folders = g.folders.value(lib);
        // A folder gets an entry with its first edge, so folders that include no other folder of
        // the library are not listed, and uses is never empty here.
        for (auto it = folders.cbegin(); it != folders.cend(); ++it) {
            QStringList uses;
            for (auto jt = it.value().cbegin(); jt != it.value().cend(); ++jt)
                uses << QStringLiteral("%1 (%2)").arg(jt.key()).arg(jt.value());
            s << "  " << it.key().leftJustified(20) << uses.join(QStringLiteral(", ")) << "\n";
        }
    }
    return out;
}
