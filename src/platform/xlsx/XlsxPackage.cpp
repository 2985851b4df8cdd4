/*
 * Opens an .xlsx file as a zip package and feeds its XML parts to handlers. Opening fills a table
 * of names and a table of sizes on which the later lookups and parsing rest, so it has to succeed
 * first. Parsing finds the entry through those tables, unpacks it in pieces into a stream parser
 * and hands elements and text to the handler as they come. Relationship files are read the same
 * way, their targets turned into part names counted from the package root.
 */
#include "XlsxPackage.h"

#include "platform/archive/ZipArchive.h"

#include <QFile>
#include <QUrl>
#include <QXmlStreamReader>
#include <vector>

namespace xlsx {

namespace {

constexpr qint64 kRelationsLimit = 1 << 20;

// Rounds down to whole megabytes: 4 << 20 bytes gives "4".
QString packageMegabytes(qint64 bytes) { return QString::number(bytes >> 20); }

// Without a slash lastIndexOf gives -1, so the whole text is kept.
QString relationTypeName(const QString& s) { return s.mid(s.lastIndexOf(QLatin1Char('/')) + 1); }

// Why a file that is no zip package is not a workbook, from its first bytes.
QString notZipReason(const QString& path)
{
    // An empty result means only that the file begins as a zip does; open() leaves the rest of the
    // check to ZipReader.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("the file cannot be opened (%1).").arg(f.errorString());
    const QByteArray head = f.read(8);
    if (head.isEmpty())
        return QStringLiteral("the file is empty.");
    if (head == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
        return QStringLiteral("it is an older .xls workbook or a password-protected one; save it as an .xlsx "
                              "workbook without a password.");
    if (!head.startsWith("PK"))
        return QStringLiteral("it is no .xlsx workbook (an .xlsx workbook is a zip package; this file is not).");
    return {};
}

class RelationsHandler : public XmlHandler {
public:
    RelationsHandler(const QString& source, QHash<QString, Relation>* out) : m_source(source), m_out(out) {}
    void start(QStringView name, const QXmlStreamAttributes& a) override
    {
        // An external target names no part of the package, so it is left out and a lookup of its
        // id finds nothing.
        if (name != u"Relationship" || a.value(QLatin1String("TargetMode")).compare(u"External", Qt::CaseInsensitive) == 0)
            return;
        (*m_out)[a.value(QLatin1String("Id")).toString()] = {
            relationTypeName(a.value(QLatin1String("Type")).toString()),
            ResolveTarget(m_source, a.value(QLatin1String("Target")).toString())};
    }

private:
    QString m_source;
    QHash<QString, Relation>* m_out;
};

} // namespace

QString ResolveTarget(const QString& source, const QString& target)
{
    // From source "xl/workbook.xml", the target "worksheets/sheet1.xml" becomes
    // "xl/worksheets/sheet1.xml" and "../docProps/app.xml" becomes "docProps/app.xml". A source
    // without a slash resolves from the root.
    const QString t = QUrl::fromPercentEncoding(target.toUtf8());
    QString joined;
    if (t.startsWith(QLatin1Char('/')))
        joined = t;
    else
        joined = source.left(source.lastIndexOf(QLatin1Char('/')) + 1) + t;
    std::vector<QString> parts;
    // Skipping empty pieces also drops the leading slash of an absolute target.
    for (const QString& p : joined.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (p == QLatin1String(".."))  {
            // A ".." above the root is ignored, so the result stays within the package.
            if (!parts.empty())
                parts.pop_back();
        } else if (p != QLatin1String(".")) {
            parts.push_back(p);
        }
    }
    QStringList out(parts.begin(), parts.end());
    return out.join(QLatin1Char('/'));
}

bool Package::open(const QString& path, QString* why)
{
    m_path = path;
    m_names.clear();
    m_sizes.clear();
    const QString notZip = notZipReason(path);
    if (!notZip.isEmpty()) {
        *why = notZip;
        return false;
    }
    zip::ZipReader zr(path);
    std::vector<zip::ZipEntry> entries;
    if (!zr.entries(&entries)) {
        *why = QStringLiteral("its zip package is damaged (%1).").arg(zr.errorString());
        return false;
    }
    for (const zip::ZipEntry& e : entries) {
        // Lookups go by the lower-case name, while sizes are kept under the entry's own spelling;
        // part() leads from one to the other.
        m_names.insert(e.name.toLower(), e.name);
        m_sizes.insert(e.name, e.size);
    }
    return true;
}

QString Package::part(const QString& name) const
{
    QString n = name;
    while (n.startsWith(QLatin1Char('/')))
        n.remove(0, 1);
    return m_names.value(n.toLower());
}

qint64 Package::declaredSize(const QString& name) const { return m_sizes.value(part(name), -1); }

bool Package::relations(const QString& source, QHash<QString, Relation>* out, QString* why)
{
    out->clear();
    const qsizetype slash = source.lastIndexOf(QLatin1Char('/'));
    // "xl/workbook.xml" has its relationships in "xl/_rels/workbook.xml.rels", and the empty
    // source in "_rels/.rels".
    const QString rels = source.left(slash + 1) + QStringLiteral("_rels/") + source.mid(slash + 1) +
                         QStringLiteral(".rels");
    // A part without a relationships file simply has none: out stays empty and the call succeeds.
    if (part(rels).isEmpty())
        return true;
    RelationsHandler h(source, out);
    return parse(rels, kRelationsLimit, QStringLiteral("its part ") + rels, h, why);
}

bool Package::parse(const QString& name, qint64 limitBytes, const QString& what, XmlHandler& h, QString* why)
{
    const QString entry = part(name);
    if (entry.isEmpty()) {
        *why = QStringLiteral("%1 is missing from its package (no part %2).").arg(what, name);
        return false;
    }
    const QString tooLarge = QStringLiteral("%1 is larger than the %2 MB this program reads.")
                                 .arg(what, packageMegabytes(limitBytes));
    const qint64 declared = declaredSize(entry);
    // Refuses before anything is unpacked; the running total below covers an undeclared size (-1).
    if (declared > limitBytes) {
        *why = tooLarge;
        return false;
    }
    QXmlStreamReader xml;
    QString stop;
    bool ended = false; // the root element is closed
    int depth = 0;
    // Reads what has come so far; false to stop.
    const auto drain = [&]() {
        while (!ended) {
            switch (xml.readNext()) {
            case QXmlStreamReader::StartElement:
                ++depth;
                h.start(xml.name(), xml.attributes());
                break;
            case QXmlStreamReader::Characters:
                h.text(xml.text());
                break;
            case QXmlStreamReader::EndElement:
                h.end(xml.name());
                ended = --depth == 0;
                break;
            case QXmlStreamReader::EndDocument:
                ended = true;
                break;
            case QXmlStreamReader::Invalid:
                // The parser has used up the bytes given so far. That is no failure here: the next
                // addData lets it go on where it paused.
                if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
                    return true;
                stop = QStringLiteral("%1 is damaged (%2, line %3).")
                           .arg(what, xml.errorString())
                           .arg(xml.lineNumber());
                return false;
            default:
                break;
            }
            // Checked after each token, the last closing tag included, so a handler's reason is
            // not lost when the root ends.
            if (!h.stop.isEmpty()) {
                stop = h.stop;
                return false;
            }
        }
        return true;
    };
    qint64 total = 0;
    zip::ZipReader zr(m_path);
    const bool read = zr.read(entry, [&](const char* data, qint64 n) {
        // Counted before the bytes reach the parser, so it never gets data beyond the limit.
        total += n;
        if (total > limitBytes) {
            stop = tooLarge;
            return false;
        }
        if (declared >= 0 && total > declared) {
            stop = QStringLiteral("its zip package is damaged (%1 unpacks beyond the size the package states).")
                       .arg(name);
            return false;
        }
        xml.addData(QByteArray(data, n));
        return drain();
    });
    // A set stop means the callback broke off the reading, and its reason is more exact than the
    // zip error.
    if (!read) {
        *why = !stop.isEmpty() ? stop : QStringLiteral("its zip package is damaged (%1).").arg(zr.errorString());
        return false;
    }
    // The entry unpacked in full, yet its root element was not closed.
    if (!ended) {
        *why = QStringLiteral("%1 ends before its XML does.").arg(what);
        return false;
    }
    return true;
}

} // namespace xlsx
