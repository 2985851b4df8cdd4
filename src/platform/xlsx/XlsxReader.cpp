/*
 * Reads one sheet of an .xlsx workbook into a table of cell values. The path leads from the
 * package's relationships to the workbook part, from its sheet list and relationships to the
 * sheet's part, and last to the list of shared texts. Each part has its own handler, which keeps
 * only what the next step needs. Cells with shared texts are noted by index while the sheet is
 * read and filled in at the end, so only the texts in use are held in memory. A failure at any
 * step leaves the result empty.
 */
#include "XlsxReader.h"

#include "XlsxPackage.h"

#include <QHash>
#include <vector>

namespace xlsx {

namespace {

constexpr qint64 kWorkbookPartLimit = 4 << 20;
constexpr int kSheetRows = 1048576;
constexpr int kSheetColumns = 16384;

// The sheets of the workbook part in their order, and its day count.
class WorkbookPart : public XmlHandler {
public:
    // The id is the key into the workbook part's relationships, through which the sheet's own part
    // is found.
    struct Entry {
        QString name, id;
    };
    std::vector<Entry> sheets;
    bool date1904 = false;

    void start(QStringView name, const QXmlStreamAttributes& a) override
    {
        if (name == u"workbookPr") {
            const QStringView v = a.value(QLatin1String("date1904"));
            // An XML boolean may be spelled either way.
            date1904 = v == u"1" || v == u"true";
        } else if (name == u"sheet") {
            Entry e{a.value(QLatin1String("name")).toString(), {}};
            // r:id, whatever prefix the writer gave the relationships' namespace
            for (const QXmlStreamAttribute& at : a)
                if (at.name() == u"id" && !at.namespaceUri().isEmpty())
                    e.id = at.value().toString();
            sheets.push_back(e);
        }
    }
};

// A cell reference ("B7") as row and column from 0; false when it is none.
bool cellReference(QStringView ref, int* row, int* col)
{
    qsizetype i = 0;
    int c = 0, r = 0;
    // Testing c before each step keeps a long run of letters from overflowing. "XFD" gives 24*676
    // + 6*26 + 4 = 16384, the last column allowed.
    for (; i < ref.size() && ref[i].isLetter() && c <= kSheetColumns; ++i)
        c = c * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
    const qsizetype letters = i;
    for (; i < ref.size() && ref[i].isDigit() && r <= kSheetRows; ++i)
        r = r * 10 + (ref[i].unicode() - '0');
    // Letters, then digits, then the end: "B7" gives row 6 and column 1, while "7", "B" and
    // "A1:B2" are refused.
    if (letters == 0 || i == letters || i != ref.size() || c > kSheetColumns || r < 1 || r > kSheetRows)
        return false;
    *row = r - 1;
    *col = c - 1;
    return true;
}

// The cells of the sheet's part; texts of the shared list are noted by their
// index and filled in afterwards.
class SheetPart : public XmlHandler {
public:
    // Row and column count from 0, as in the cells; the index is the text's position in the shared
    // list.
    struct Shared {
        int row, col;
        qint64 index;
    };

    SheetPart(const ReadLimits& limits, const QString& what, SheetValues* out)
        : m_limits(limits), m_what(what), m_out(out)
    {
    }

    std::vector<Shared> shared;

    void start(QStringView name, const QXmlStreamAttributes& a) override
    {
        if (name == u"row") {
            const QStringView r = a.value(QLatin1String("r"));
            // A row without a number follows the one before it, the first becoming row 0. A number
            // that cannot be read converts to 0, so m_row becomes -1 and is refused below.
            m_row = r.isEmpty() ? m_row + 1 : r.toInt() - 1;
            m_col = -1;
            if (m_row < 0 || m_row >= kSheetRows)
                stop = QStringLiteral("%1 is damaged (a row number out of range).").arg(m_what);
        } else if (name == u"c") {
            // Every cell element counts, even an empty one or one right of the columns kept, so
            // the limit bounds the work as well as the result.
            if (++m_count > m_limits.cells) {
                stop = QStringLiteral("%1 holds more than the %2 cells this program reads.")
                           .arg(m_what)
                           .arg(m_limits.cells);
                return;
            }
            const QStringView ref = a.value(QLatin1String("r"));
            // A cell without a reference stands just right of the previous cell in its row; m_col
            // is -1 at the row's start, which makes the first one column 0.
            if (ref.isEmpty()) {
                m_cellRow = m_row;
                m_cellCol = m_col + 1;
            } else if (!cellReference(ref, &m_cellRow, &m_cellCol)) {
                stop = QStringLiteral("%1 is damaged (the cell reference \"%2\").").arg(m_what, ref.left(20));
                return;
            }
            // A cell without a reference can still fall outside the sheet: before any row m_row is
            // -1, and after the last column m_col + 1 is too large.
            if (m_cellRow < 0 || m_cellCol >= kSheetColumns) {
                stop = QStringLiteral("%1 is damaged (a cell outside any row).").arg(m_what);
                return;
            }
            m_col = m_cellCol;
            m_type = a.value(QLatin1String("t")).toString();
            m_value.clear();
            m_inCell = true;
        } else if (m_inCell && (name == u"v" || (name == u"t" && m_inInline && !m_inPhonetic))) {
            m_collect = true;
        } else if (m_inCell && name == u"is") {
            m_inInline = true;
        } else if (m_inCell && name == u"rPh") {
            m_inPhonetic = true;
        }
    }

    void text(QStringView t) override
    {
        // A text may arrive in several calls, so it is appended and not assigned.
        if (m_collect)
            m_value += t;
    }

    void end(QStringView name) override
    {
        if (name == u"v" || name == u"t") {
            m_collect = false;
        } else if (name == u"rPh") {
            m_inPhonetic = false;
        } else if (name == u"is") {
            m_inInline = false;
        } else if (name == u"c" && m_inCell) {
            m_inCell = false;
            // The value is complete only here, at the cell's end. Cells right of the wanted
            // columns are dropped.
            if (m_cellCol < m_limits.columns)
                keep();
        }
    }

private:
    void put(const CellValue& v)
    {
        m_out->cells[{m_cellRow, m_cellCol}] = v;
        // The row count reaches to the lowest cell that holds a value; empty rows below it do not
        // count.
        m_out->rows = std::max(m_out->rows, m_cellRow + 1);
    }

    void keep()
    {
        if (m_type == u"s") {
            bool ok = false;
            const qint64 i = m_value.trimmed().toLongLong(&ok);
            // An index that cannot be read leaves the cell out, so at() gives the empty value for
            // it.
            if (ok && i >= 0)
                shared.push_back({m_cellRow, m_cellCol, i});
        } else if (m_type == u"inlineStr" || m_type == u"str" || m_type == u"e") {
            if (!m_value.isEmpty())
                put({CellValue::Text, m_value});
        } else if (m_type == u"b") {
            CellValue v{CellValue::Number, m_value.trimmed() == u"1" ? QStringLiteral("1") : QStringLiteral("0")};
            v.number = v.text == u"1" ? 1 : 0;
            put(v);
        } else if (m_type == u"d") {
            CellValue v{CellValue::DateTime};
            v.dateTime = QDateTime::fromString(m_value.trimmed(), Qt::ISODate);
            // Second attempt, for a date without a time, which then counts as midnight.
            if (!v.dateTime.isValid())
                v.dateTime = QDateTime(QDate::fromString(m_value.trimmed(), Qt::ISODate), QTime(0, 0));
            // What is no date in either form keeps its text as written and is stored as text.
            v.text = v.dateTime.isValid() ? v.dateTime.toString(Qt::ISODate) : m_value;
            if (!v.dateTime.isValid())
                v.kind = CellValue::Text;
            put(v);
        } else if (!m_value.trimmed().isEmpty()) {
            bool ok = false;
            const double d = m_value.trimmed().toDouble(&ok);
            if (!ok) {
                put({CellValue::Text, m_value});
                return;
            }
            // Fifteen digits hide binary rounding in the text: 0.1 + 0.2 reads "0.3", while number
            // keeps the full double.
            CellValue v{CellValue::Number, QString::number(d, 'g', 15)};
            v.number = d;
            put(v);
        }
    }

    // Held by reference, so the limits must outlive the handler.
    const ReadLimits& m_limits;
    QString m_what;
    SheetValues* m_out;
    qint64 m_count = 0;
    int m_row = -1, m_col = -1, m_cellRow = 0, m_cellCol = 0;
    QString m_type, m_value;
    bool m_inCell = false, m_inInline = false, m_inPhonetic = false, m_collect = false;
};

// The texts of the shared list that the sheet uses; the others are passed
// over unread.
class SharedTexts : public XmlHandler {
public:
    // The keys of wanted choose which texts are kept; their values start empty and are filled in
    // at the end of each item.
    SharedTexts(const QHash<qint64, QString>& wanted, const ReadLimits& limits) : texts(wanted), m_limits(limits) {}

    QHash<qint64, QString> texts; // index -> text, for the indexes wanted

    void start(QStringView name, const QXmlStreamAttributes&) override
    {
        if (name == u"si") {
            // Each item advances the index, wanted or not, because cells refer to texts by
            // position. With a limit of 3, indexes 0 to 2 pass and the fourth item stops the
            // reading.
            if (++m_index >= m_limits.sharedTexts) {
                stop = QStringLiteral("its list of shared texts holds more than the %1 this program reads.")
                           .arg(m_limits.sharedTexts);
                return;
            }
            m_wanted = texts.contains(m_index);
            m_value.clear();
        } else if (name == u"rPh") {
            m_inPhonetic = true;
        } else if (name == u"t" && m_wanted && !m_inPhonetic) {
            m_collect = true;
        }
    }
    void text(QStringView t) override
    {
        if (m_collect)
            m_value += t;
    }
    void end(QStringView name) override
    {
        if (name == u"t")
            m_collect = false;
        else if (name == u"rPh")
            m_inPhonetic = false;
        else if (name == u"si" && m_wanted)
            texts[m_index] = m_value;
    }

private:
    const ReadLimits& m_limits;
    qint64 m_index = -1;
    bool m_wanted = false, m_inPhonetic = false, m_collect = false;
    QString m_value;
};

bool readInto(const QString& path, const ReadLimits& limits, SheetValues* out, QString* why)
{
    Package package;
    if (!package.open(path, why))
        return false;
    QHash<QString, Relation> rels;
    if (!package.relations(QString(), &rels, why))
        return false;
    QString workbook;
    for (const Relation& r : std::as_const(rels))
        if (r.type == u"officeDocument")
            workbook = r.target;
    // Without a relationship to the workbook, its customary place is tried.
    if (workbook.isEmpty())
        workbook = QStringLiteral("xl/workbook.xml");
    if (package.part(workbook).isEmpty()) {
        *why = QStringLiteral("its package holds no workbook (no part %1).").arg(workbook);
        return false;
    }
    WorkbookPart book;
    if (!package.parse(workbook, kWorkbookPartLimit, QStringLiteral("its workbook part"), book, why))
        return false;
    // The negative case is tested first, since the cast to size_t would turn it into a huge
    // number. Sheets count from 0 here and from 1 in the message.
    if (limits.sheet < 0 || size_t(limits.sheet) >= book.sheets.size()) {
        *why = book.sheets.empty() ? QStringLiteral("it has no sheet.")
                                   : QStringLiteral("it has no sheet %1.").arg(limits.sheet + 1);
        return false;
    }
    // From here on rels holds the workbook part's relationships, no longer the package's; both the
    // sheet and the shared list are looked up in them.
    if (!package.relations(workbook, &rels, why))
        return false;
    const WorkbookPart::Entry& entry = book.sheets[size_t(limits.sheet)];
    const Relation sheetRel = rels.value(entry.id);
    const QString what = QStringLiteral("its sheet \"%1\"").arg(entry.name);
    if (sheetRel.target.isEmpty()) {
        *why = QStringLiteral("%1 is linked to no part.").arg(what);
        return false;
    }
    out->name = entry.name;
    out->date1904 = book.date1904;
    SheetPart sheet(limits, what, out);
    if (!package.parse(sheetRel.target, limits.partBytes, what, sheet, why))
        return false;
    // Without shared texts in use, their list is not even opened.
    if (sheet.shared.empty())
        return true;

    QHash<qint64, QString> wanted;
    // Cells that share a text share one entry, so a text used a hundred times is stored once here.
    for (const SheetPart::Shared& s : sheet.shared)
        wanted.insert(s.index, QString());
    QString sharedPart;
    for (const Relation& r : std::as_const(rels))
        if (r.type == u"sharedStrings")
            sharedPart = r.target;
    SharedTexts texts(wanted, limits);
    if (!sharedPart.isEmpty()
        && !package.parse(sharedPart, limits.partBytes, QStringLiteral("its list of shared texts"), texts, why))
        return false;
    for (const SheetPart::Shared& s : sheet.shared) {
        // An index beyond the list, or a list that is absent, gives an empty text, and the cell is
        // left out.
        const QString t = texts.texts.value(s.index);
        if (!t.isEmpty()) {
            out->cells[{s.row, s.col}] = {CellValue::Text, t};
            out->rows = std::max(out->rows, s.row + 1);
        }
    }
    return true;
}

} // namespace

const CellValue& SheetValues::at(int row, int col) const
{
    // Static, so that the reference returned for an absent cell stays valid after the call.
    static const CellValue empty;
    const auto it = cells.find({row, col});
    return it == cells.end() ? empty : it->second;
}

QDateTime SheetValues::dateOf(double days) const
{
    // Written as a negation so that NaN is refused too.
    if (!(days >= 1) || days > 2958465) // up to 31-12-9999
        return {};
    // Counting from 30-12-1899 makes day 61 the first of March 1900, as in spreadsheets that count
    // a 29 February 1900.
    const QDateTime epoch(date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30), QTime(0, 0));
    // The half second rounds to the nearest second, since the cast cuts off: 45292.5 gives noon on
    // 01-01-2024.
    return epoch.addSecs(qint64(days * 86400.0 + 0.5));
}

bool ReadSheet(const QString& path, const ReadLimits& limits, SheetValues* out, QString* error)
{
    *out = {};
    // A local text, so the steps can set a reason without testing for null; the caller's error may
    // be null.
    QString why;
    if (readInto(path, limits, out, &why))
        return true;
    *out = {};
    if (error)
        *error = QStringLiteral("The workbook could not be read: ") + why;
    return false;
}

bool ReadFirstSheet(const QString& path, SheetValues* out, QString* error)
{
    // The temporary limits live until the call returns, long enough for the handlers that refer to
    // them.
    return ReadSheet(path, ReadLimits(), out, error);
}

} // namespace xlsx
