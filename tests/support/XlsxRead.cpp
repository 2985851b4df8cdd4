/*
 * Reads an .xlsx file into sheets of cell values, formulas, styles and sizes that a test can
 * compare. readWorkbook loads the shared strings, the cell formats and the relationships first,
 * because the cells and sheets refer to them by index or id, and then reads the sheets in workbook
 * order. A part that cannot be read arrives as empty bytes, so missing styles or strings leave
 * defaults and empty texts instead of ending the read. Whether the sheets themselves could be read
 * is told by ok.
 */
#include "XlsxRead.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <QtGlobal>

#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <algorithm>
#include <memory>

namespace qotest {

namespace {

// A missing part and a zip error both give an empty array, so callers need only test for
// emptiness.
QByteArray entry(orcus::zip_archive& zip, const QString& name)
{
    std::vector<unsigned char> buf;
    try {
        if (!zip.read_file_entry(name.toStdString(), buf))
            return {};
    } catch (...) {
        return {};
    }
    return QByteArray(reinterpret_cast<const char*>(buf.data()), qsizetype(buf.size()));
}

QString attr(const QXmlStreamReader& x, const char* name) { return x.attributes().value(QLatin1String(name)).toString(); }

// name() leaves out the namespace prefix, so the elements match whichever prefix the writing
// program chose.
bool is(const QXmlStreamReader& x, const char* name) { return x.name() == QLatin1String(name); }

// The text of an <si> or <is> element: its <t> runs joined (rich text included).
QString stringItem(QXmlStreamReader& x, const char* end)
{
    // Called with the reader on the opening element and leaves it on the closing one. Two runs
    // "Ab" and "cd" give "Abcd".
    QString text;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && is(x, "t"))
            text += x.readElementText();
        else if (x.isEndElement() && is(x, end))
            break;
    }
    return text;
}

// A cell names its text by position in this list, so an empty item must still add an entry or all
// later ones would shift.
QStringList sharedStrings(const QByteArray& xml)
{
    QStringList out;
    QXmlStreamReader x(xml);
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && is(x, "si"))
            out << stringItem(x, "si");
    }
    return out;
}

// A boolean flag element such as <b/> or <b val="0"/>.
bool flagOn(const QXmlStreamReader& x)
{
    // The element without a value means on; only "0" and "false" switch it off.
    const QString v = attr(x, "val");
    return v.isEmpty() || (v != QLatin1String("0") && v != QLatin1String("false"));
}

// The first of rgb, theme and indexed that is present wins. The prefixes keep theme 4 ("theme:4")
// apart from indexed 4 and from a plain rgb value.
QString colourOf(const QXmlStreamReader& x)
{
    if (const QString rgb = attr(x, "rgb"); !rgb.isEmpty())
        return rgb;
    if (const QString theme = attr(x, "theme"); !theme.isEmpty())
        return QStringLiteral("theme:") + theme;
    if (const QString indexed = attr(x, "indexed"); !indexed.isEmpty())
        return QStringLiteral("indexed:") + indexed;
    return {};
}

// Formats with these ids are used by cells without being defined in the file.
const QHash<int, QString>& builtInFormats()
{
    static const QHash<int, QString> f{{1, "0"},        {2, "0.00"},      {3, "#,##0"},   {4, "#,##0.00"},
                                       {9, "0%"},       {10, "0.00%"},    {14, "mm-dd-yy"}, {15, "d-mmm-yy"},
                                       {16, "d-mmm"},   {17, "mmm-yy"},   {20, "h:mm"},   {22, "m/d/yy h:mm"},
                                       {49, "@"}};
    return f;
}

// The cell formats of styles.xml, each resolved to its font, fill, border
// and number format.
std::vector<Style> cellStyles(const QByteArray& xml)
{
    // Each entry of fonts, fills and borders is a Style with only its own fields filled; the cell
    // formats put them together by index. This relies on cellXfs coming after the other three, as
    // it does in the standard order of styles.xml.
    std::vector<Style> fonts, fills, borders, xfs;
    QHash<int, QString> formats = builtInFormats();
    QXmlStreamReader x(xml);
    // Elements count only inside their own section. Fonts and fills also occur in the conditional
    // formats (dxfs), and taking those in would shift the indexes; xf entries of cellStyleXfs are
    // kept out the same way.
    QString section;
    // Points into one of the vectors, whose elements can move as they grow; it is set anew at each
    // append, so it refers to the latest entry.
    Style* cur = nullptr;
    QString side; // the border side being read
    while (!x.atEnd()) {
        x.readNext();
        if (x.isEndElement()) {
            if (is(x, "fonts") || is(x, "fills") || is(x, "borders") || is(x, "cellXfs") || is(x, "cellStyleXfs")
                || is(x, "numFmts")) {
                section.clear();
                cur = nullptr;
            } else if (is(x, "left") || is(x, "right") || is(x, "top") || is(x, "bottom")) {
                side.clear();
            }
            continue;
        }
        if (!x.isStartElement())
            continue;
        if (is(x, "fonts") || is(x, "fills") || is(x, "borders") || is(x, "cellXfs") || is(x, "cellStyleXfs")
            || is(x, "numFmts")) {
            section = x.name().toString();
            continue;
        }
        // A format the file defines replaces a built-in one of the same id.
        if (section == QLatin1String("numFmts") && is(x, "numFmt")) {
            formats.insert(attr(x, "numFmtId").toInt(), attr(x, "formatCode"));
        } else if (section == QLatin1String("fonts")) {
            // A font element opens a new entry and its children fill it. Any underline kind but
            // "none" counts as underlined, and so does one without a value.
            if (is(x, "font"))
                cur = &fonts.emplace_back();
            else if (!cur)
                continue;
            else if (is(x, "name"))
                cur->font = attr(x, "val");
            else if (is(x, "sz"))
                cur->size = attr(x, "val").toDouble();
            else if (is(x, "b"))
                cur->bold = flagOn(x);
            else if (is(x, "i"))
                cur->italic = flagOn(x);
            else if (is(x, "u"))
                cur->underline = attr(x, "val") != QLatin1String("none");
            else if (is(x, "color"))
                cur->colour = colourOf(x);
        } else if (section == QLatin1String("fills")) {
            if (is(x, "fill"))
                cur = &fills.emplace_back();
            else if (cur && is(x, "fgColor"))
                cur->fill = colourOf(x);
        } else if (section == QLatin1String("borders")) {
            if (is(x, "border")) {
                cur = &borders.emplace_back();
            } else if (cur && (is(x, "left") || is(x, "right") || is(x, "top") || is(x, "bottom"))) {
                side = x.name().toString();
                const QString style = attr(x, "style");
                // A side without a line keeps its empty style, from which the cell's side flags
                // below come out false.
                if (style.isEmpty() || style == QLatin1String("none"))
                    continue;
                if (side == QLatin1String("left"))
                    cur->border.left = style;
                else if (side == QLatin1String("right"))
                    cur->border.right = style;
                else if (side == QLatin1String("top"))
                    cur->border.top = style;
                else
                    cur->border.bottom = style;
            }
        } else if (section == QLatin1String("cellXfs")) {
            if (is(x, "xf")) {
                Style st;
                // A missing id reads as 0 and so means the first entry; an id past the end leaves
                // the defaults.
                const size_t font = attr(x, "fontId").toUInt();
                const size_t fill = attr(x, "fillId").toUInt();
                const size_t border = attr(x, "borderId").toUInt();
                // The font must come first: it overwrites the whole Style, and a fill or border
                // set earlier would be lost.
                if (font < fonts.size())
                    st = fonts[font];
                if (fill < fills.size())
                    st.fill = fills[fill].fill;
                if (border < borders.size())
                    st.border = borders[border].border;
                st.left = !st.border.left.isEmpty();
                st.right = !st.border.right.isEmpty();
                st.top = !st.border.top.isEmpty();
                st.bottom = !st.border.bottom.isEmpty();
                // Id 0 is the General format and leaves the text empty. Id 14 gives "mm-dd-yy"
                // from the table, while an id found in neither the table nor the file gives an
                // empty text.
                if (const int fmt = attr(x, "numFmtId").toInt(); fmt != 0)
                    st.numberFormat = formats.value(fmt);
                // One entry for each xf, in file order, because a cell's s attribute is an index
                // into this list.
                cur = &xfs.emplace_back(st);
            } else if (cur && is(x, "alignment")) {
                cur->align = attr(x, "horizontal");
                cur->valign = attr(x, "vertical");
                const QString wrap = attr(x, "wrapText");
                cur->wrap = wrap == QLatin1String("1") || wrap == QLatin1String("true");
            }
        }
    }
    return xfs;
}

void readCells(SheetXml& s, const QByteArray& xml, const QStringList& shared, const std::vector<Style>& xfs)
{
    QXmlStreamReader x(xml);
    Cell* cell = nullptr;
    bool closed = false; // the sheet's root element ended (bytes after it are not read)
    while (!x.atEnd() && !closed) {
        x.readNext();
        if (x.isEndElement() && is(x, "worksheet"))
            closed = true;
        if (x.isEndElement() && is(x, "c")) {
            // Dropping the pointer keeps elements after the cell from writing into it.
            cell = nullptr;
            continue;
        }
        if (!x.isStartElement())
            continue;
        if (is(x, "c")) {
            cell = &s.cells[attr(x, "r")];
            cell->type = attr(x, "t");
            // A cell with no format index, or one past the end, keeps the default style.
            const QString xf = attr(x, "s");
            if (!xf.isEmpty() && xf.toUInt() < xfs.size())
                cell->style = xfs[xf.toUInt()];
        } else if (cell && is(x, "v")) {
            // With type "s" the value is an index: 3 gives the fourth shared string, and an index
            // outside the list gives an empty one. With other types the text is kept as written,
            // so numbers stay strings.
            const QString v = x.readElementText();
            cell->value = cell->type == QLatin1String("s") ? shared.value(v.toInt()) : v;
        } else if (cell && is(x, "f")) {
            cell->formula = x.readElementText();
        } else if (cell && is(x, "is")) {
            cell->value = stringItem(x, "is");
        } else if (is(x, "col")) {
            // One element covers a range: min 2, max 4 and width 12 set columns 2, 3 and 4 to 12.
            const int from = attr(x, "min").toInt();
            const int to = attr(x, "max").toInt();
            for (int i = from; i <= to; ++i)
                s.widths[i] = attr(x, "width").toDouble();
        } else if (is(x, "row")) {
            // Only rows that state a height get an entry.
            if (const QString ht = attr(x, "ht"); !ht.isEmpty())
                s.heights[attr(x, "r").toInt()] = ht.toDouble();
        } else if (is(x, "mergeCell")) {
            s.merges << attr(x, "ref");
        }
    }
    // Once the root element has ended the sheet counts as read, even if stray bytes follow.
    // Otherwise the parser must have reached the end without an error, so a truncated sheet is not
    // ok.
    s.ok = closed || !x.hasError();
    if (!s.ok)
        qWarning("xlsx sheet %s: %s", qPrintable(s.name), qPrintable(x.errorString()));
}

// The part a relationship id of the workbook points to, as a path in the zip.
QHash<QString, QString> workbookTargets(const QByteArray& xml)
{
    QHash<QString, QString> out;
    QXmlStreamReader x(xml);
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement() || !is(x, "Relationship"))
            continue;
        QString target = attr(x, "Target");
        // A leading slash means a path from the root of the zip; otherwise it is relative to xl,
        // so "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
        if (target.startsWith(QLatin1Char('/')))
            target = target.mid(1);
        else
            target = QStringLiteral("xl/") + target;
        out.insert(attr(x, "Id"), target);
    }
    return out;
}

} // namespace

// Counts in base 26 with digits 1 to 26 and no zero: "AB" is 1 * 26 + 2 = 28. It stops at the
// first character that is no letter, and an empty text gives 0.
int columnNumber(const QString& letters)
{
    int n = 0;
    for (const QChar ch : letters) {
        if (!ch.isLetter())
            break;
        n = n * 26 + (ch.toUpper().unicode() - 'A' + 1);
    }
    return n;
}

QString columnLetters(int column)
{
    QString out;
    // The reverse of columnNumber; taking 1 off first makes up for the missing zero. For 28, 27 %
    // 26 = 1 gives B, then n is 27 / 26 = 1 and gives A, so "AB". Zero and below give an empty
    // text.
    for (int n = column; n > 0; n = (n - 1) / 26)
        out.prepend(QChar('A' + (n - 1) % 26));
    return out;
}

QString cellRef(int row, int column) { return columnLetters(column) + QString::number(row); }

namespace {
// Splits a reference after its letters: "AB12" gives row 12 and column 28.
std::pair<int, int> rowAndColumn(const QString& ref)
{
    int i = 0;
    while (i < ref.size() && ref.at(i).isLetter())
        ++i;
    return {ref.mid(i).toInt(), columnNumber(ref.left(i))};
}
} // namespace

QStringList SheetXml::rowValues(int row) const
{
    QStringList out;
    for (const auto& [ref, cell] : cells) {
        const auto [r, c] = rowAndColumn(ref);
        if (r != row)
            continue;
        // Grown to the cell's column and then set by index, so the order of the cells does not
        // matter and gaps stay empty: A3 and C3 give three values, the middle one empty. A row
        // without cells gives an empty list.
        while (out.size() < c)
            out << QString();
        out[c - 1] = cell.value;
    }
    return out;
}

// Cells that carry only a style count as well, so this can lie below the last value.
int SheetXml::lastRow() const
{
    int last = 0;
    for (const auto& [ref, cell] : cells)
        last = std::max(last, rowAndColumn(ref).first);
    return last;
}

int SheetXml::lastColumn() const
{
    int last = 0;
    for (const auto& [ref, cell] : cells)
        last = std::max(last, rowAndColumn(ref).second);
    return last;
}

QStringList Workbook::sheetNames() const
{
    QStringList out;
    for (const SheetXml& s : sheets)
        out << s.name;
    return out;
}

// The pointer leads into this workbook's own list, so it must not outlive the workbook or a change
// to its sheets.
const SheetXml* Workbook::sheet(const QString& name) const
{
    for (const SheetXml& s : sheets)
        if (s.name == name)
            return &s;
    return nullptr;
}

Workbook readWorkbook(const QString& path)
{
    Workbook book;
    if (!QFile::exists(path))
        return book;
    std::unique_ptr<orcus::zip_archive_stream_fd> stream;
    // Declared after the stream so that it is destroyed first, as the archive works on the
    // stream's raw pointer.
    std::unique_ptr<orcus::zip_archive> zip;
    try {
        stream = std::make_unique<orcus::zip_archive_stream_fd>(QFile::encodeName(path).constData());
        zip = std::make_unique<orcus::zip_archive>(stream.get());
        zip->load();
    } catch (...) {
        return book;
    }
    const QStringList shared = sharedStrings(entry(*zip, QStringLiteral("xl/sharedStrings.xml")));
    const std::vector<Style> xfs = cellStyles(entry(*zip, QStringLiteral("xl/styles.xml")));
    const QHash<QString, QString> targets = workbookTargets(entry(*zip, QStringLiteral("xl/_rels/workbook.xml.rels")));

    QXmlStreamReader x(entry(*zip, QStringLiteral("xl/workbook.xml")));
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement() || !is(x, "sheet"))
            continue;
        SheetXml s;
        s.name = attr(x, "name");
        QString part;
        // The relationship id is written with a prefix (r:id) and is matched by its local name;
        // sheetId is a different name and does not match.
        for (const QXmlStreamAttribute& a : x.attributes())
            if (a.name() == QLatin1String("id"))
                part = targets.value(a.value().toString());
        // With no usable relationship the position decides: with two sheets read already, the
        // third is sought as sheet3.xml.
        if (part.isEmpty())
            part = QStringLiteral("xl/worksheets/sheet%1.xml").arg(book.sheets.size() + 1);
        const QByteArray xml = entry(*zip, part);
        if (!xml.isEmpty())
            readCells(s, xml, shared, xfs);
        else
            qWarning("xlsx sheet %s: no part %s", qPrintable(s.name), qPrintable(part));
        // A sheet whose part is missing is added all the same, which keeps the names and positions
        // of the others right.
        book.sheets.push_back(std::move(s));
    }
    // all_of is true for an empty list, so a workbook without sheets has to be ruled out
    // separately.
    book.ok = !book.sheets.empty()
              && std::all_of(book.sheets.cbegin(), book.sheets.cend(), [](const SheetXml& s) { return s.ok; });
    return book;
}

SheetXml readSheet(const QString& path)
{
    Workbook book = readWorkbook(path);
    // A file that cannot be opened has no sheets and gives a default SheetXml. Otherwise the first
    // sheet is moved out, with its own ok flag for the caller to check.
    if (book.sheets.empty())
        return {};
    return std::move(book.sheets.front());
}

} // namespace qotest
