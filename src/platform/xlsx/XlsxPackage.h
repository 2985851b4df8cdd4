#pragma once
// The package of an .xlsx workbook: its parts (zip entries, names compared
// without regard to case), the relationships that link them (relative or
// absolute part names), and a part's XML read as it is unpacked, piece by
// piece, stopping at a size limit. Nothing of a part is kept but what its
// handler keeps. Reasons are short phrases that complete "The workbook could
// not be read: ".
#include <QHash>
#include <QString>
#include <QStringView>
#include <QXmlStreamAttributes>

namespace xlsx {

// What a part's reader does with the XML as it comes; setting stop ends the
// reading with that reason.
class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    virtual void start(QStringView name, const QXmlStreamAttributes& attributes) = 0;
    virtual void text(QStringView) {}
    virtual void end(QStringView) {}
    QString stop;
};

struct Relation {
    QString type;   // the last segment of the relationship type ("worksheet", "sharedStrings")
    QString target; // the part name it links to, from the package root, without a leading "/"
};

class Package {
public:
    // False with the reason when the file is no zip package.
    bool open(const QString& path, QString* why);

    // The entry name of a part (as the package spells it); empty: none.
    QString part(const QString& name) const;
    // The unpacked size the package declares for a part; -1: not declared.
    qint64 declaredSize(const QString& name) const;

    // The relationships of a part ("" for the package's own), by id.
    bool relations(const QString& source, QHash<QString, Relation>* out, QString* why);

    // Streams the part's XML through the handler; what names the part in a
    // reason ("its sheet \"Result\""). Refused beyond limitBytes unpacked.
    bool parse(const QString& name, qint64 limitBytes, const QString& what, XmlHandler& h, QString* why);

private:
    QString m_path;
    QHash<QString, QString> m_names; // lower-case name -> entry name
    QHash<QString, qint64> m_sizes;  // entry name -> declared size
};

// A relationship's target resolved against the folder of the part it
// belongs to; an absolute target ("/xl/worksheets/sheet1.xml") stands as it is.
QString ResolveTarget(const QString& source, const QString& target);

} // namespace xlsx
