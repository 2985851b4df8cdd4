/*
 * Collects sheets in memory, with rows and columns counted from 1, and writes them to a workbook
 * whose sheets count from 0. Cells, merges, rules and sizes are kept apart until writeTo() joins
 * them; borders are worked out only then, so rules may be added before or after the cells they
 * frame. CanvasBook::save() runs writeTo() for its canvases into a part file and moves that over
 * the target. A progress callback that returns false cancels the save.
 */
#include "SheetCanvas.h"

#include "platform/DirectionMarks.h"

#include "XlsxWriter.h"
#include "platform/Ui.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>
#include <set>
#include <system_error>

namespace xlsx {

namespace {

// "A5" into row and column from 1; false when it is no address.
bool cellAddress(QStringView a, int* row, int* col)
{
    qsizetype i = 0;
    int c = 0, r = 0;
    // Letters are digits of base 26 with A as 1: "AB12" gives column 1 * 26 + 2 = 28. Both loops
    // stop once past the sheet's limits (column 16384 is XFD), so a long run cannot overflow the
    // int; the check below then refuses the address.
    for (; i < a.size() && a[i].isLetter() && c <= 16384; ++i)
        c = c * 26 + (a[i].toUpper().unicode() - 'A' + 1);
    const qsizetype letters = i;
    for (; i < a.size() && a[i].isDigit() && r <= 1048576; ++i)
        r = r * 10 + (a[i].unicode() - '0');
    if (letters == 0 || i == letters || i != a.size() || c < 1 || c > 16384 || r < 1 || r > 1048576)
        return false;
    *row = r;
    *col = c;
    return true;
}

Format formatOf(const CellStyle& s, const Sides& sides)
{
    Format f;
    f.fontName = s.font;
    f.fontSize = s.size;
    f.bold = s.bold;
    f.underline = s.underline;
    f.color = s.color;
    f.align = s.align;
    f.numFormat = s.numFormat;
    f.borderLeft = sides.left;
    f.borderRight = sides.right;
    f.borderTop = sides.top;
    f.borderBottom = sides.bottom;
    return f;
}

} // namespace

CellStyle cellStyleOf(const Format& f)
{
    // The way back from formatOf() without the borders, which belong to the rules and not to a
    // cell's style. The values go by position, so they must keep the order of CellStyle.
    return {f.fontName, f.fontSize, f.bold, f.underline, f.color, f.align, f.numFormat};
}

CellRange CellRange::parse(const QString& address)
{
    const QStringList parts = address.trimmed().split(QLatin1Char(':'));
    CellRange r{0, 0, -1, -1};
    if (parts.size() > 2 || !cellAddress(parts.first(), &r.top, &r.left))
        return {0, 0, -1, -1};
    // A single address is a range of one cell.
    r.bottom = r.top;
    r.right = r.left;
    if (parts.size() == 2 && !cellAddress(parts.last(), &r.bottom, &r.right))
        return {0, 0, -1, -1};
    // either corner may come first
    if (r.bottom < r.top)
        std::swap(r.bottom, r.top);
    // Rows and columns are swapped independently, so "A5:C2" also becomes rows 2 to 5 and columns
    // 1 to 3.
    if (r.right < r.left)
        std::swap(r.right, r.left);
    return r;
}

QString columnName(int col)
{
    QString name;
    // There is no digit for zero, so 1 is taken off before each division: 28 gives B, then 27 / 26
    // = 1 gives A, together "AB". A column below 1 gives an empty name.
    for (int n = col; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

void SheetCanvas::put(int row, int col, Cell c)
{
    // A position below 1 is dropped silently; a second cell at the same place replaces the first,
    // style included.
    if (row >= 1 && col >= 1)
        m_cells[{row, col}] = std::move(c);
}

void SheetCanvas::text(int row, int col, const QString& t, const CellStyle& s)
{
    put(row, col, {Cell::Text, t, 0, {}, s});
}

void SheetCanvas::number(int row, int col, double v, const CellStyle& s)
{
    put(row, col, {Cell::Number, {}, v, {}, s});
}

void SheetCanvas::date(int row, int col, const QDate& d, const CellStyle& s)
{
    // A workbook stores a date as a number, and only the number format makes it show as a date.
    CellStyle withFormat = s;
    if (withFormat.numFormat.isEmpty())
        withFormat.numFormat = QStringLiteral("dd-mm-yyyy");
    put(row, col, {Cell::Date, {}, 0, d, withFormat});
}

void SheetCanvas::blank(int row, int col, const CellStyle& s)
{
    put(row, col, {Cell::Blank, {}, 0, {}, s});
}

void SheetCanvas::merge(const CellRange& r, const QString& t, const CellStyle& s)
{
    if (!r.valid())
        return;
    text(r.top, r.left, t, s);
    // A range of one cell stays a plain text and is not recorded as merged.
    if (r.bottom > r.top || r.right > r.left)
        m_merges.push_back(r);
}

void SheetCanvas::rowHeight(int row, double points)
{
    if (row >= 1)
        m_heights[row] = points;
}

void SheetCanvas::columnWidth(int col, double characters)
{
    if (col >= 1)
        m_widths[col] = characters;
}

Sides SheetCanvas::sides(int row, int col) const
{
    Sides s;
    for (const Ruled& ruled : m_rules) {
        const CellRange& r = ruled.range;
        if (!r.valid() || !r.contains(row, col))
            continue;
        // Rules add up, and none takes a line away. An inner line is set on both cells it parts:
        // Horizontals over rows 2 to 4 gives row 2 a bottom, row 3 both and row 4 a top.
        switch (ruled.rule) {
        case Rule::Box:
            s.top |= row == r.top;
            s.bottom |= row == r.bottom;
            s.left |= col == r.left;
            s.right |= col == r.right;
            break;
        case Rule::Horizontals:
            s.top |= row > r.top;
            s.bottom |= row < r.bottom;
            break;
        case Rule::Verticals:
            s.left |= col > r.left;
            s.right |= col < r.right;
            break;
        }
    }
    return s;
}

bool SheetCanvas::writeTo(Sheet& sheet, const WriteProgress& progress) const
{
    // Every cell that holds something or carries a line.
    std::set<std::pair<int, int>> places;
    for (const auto& [at, cell] : m_cells)
        places.insert(at);
    // A valid ruled range adds all its cells, also those inside a box that get no line, so the
    // work grows with its area.
    for (const Ruled& ruled : m_rules)
        if (ruled.range.valid())
            for (int r = ruled.range.top; r <= ruled.range.bottom; ++r)
                for (int c = ruled.range.left; c <= ruled.range.right; ++c)
                    places.insert({r, c});

    // Declared outside the lambda because cellAt() returns a reference to it for places without a
    // cell.
    const Cell none;
    auto cellAt = [&](int r, int c) -> const Cell& {
        const auto it = m_cells.find({r, c});
        return it == m_cells.end() ? none : it->second;
    };

    std::set<std::pair<int, int>> merged;
    for (const CellRange& m : m_merges) {
        const Cell& first = cellAt(m.top, m.left);
        sheet.merge(m.top - 1, m.left - 1, m.bottom - 1, m.right - 1, first.text,
                    formatOf(first.style, sides(m.top, m.left)));
        for (int r = m.top; r <= m.bottom; ++r)
            for (int c = m.left; c <= m.right; ++c) {
                merged.insert({r, c});
                // The other cells of a merged range are written as blanks with their own borders,
                // since the right and bottom edges of a frame lie on them.
                if (r != m.top || c != m.left)
                    sheet.blank(r - 1, c - 1, formatOf(cellAt(r, c).style, sides(r, c)));
            }
    }

    const qint64 total = qint64(places.size());
    // Counted only when there is a callback; the mask 0xFFF lets it be asked at cell 4096, 8192
    // and so on. A false answer leaves the sheet half written, without its heights and widths.
    qint64 done = 0;
    for (const auto& [r, c] : places) {
        // told every few thousand cells
        if (progress && (++done & 0xFFF) == 0 && !progress(done, total))
            return false;
        // Already written with its range above.
        if (merged.count({r, c}))
            continue;
        const Cell& cell = cellAt(r, c);
        const Format f = formatOf(cell.style, sides(r, c));
        switch (cell.kind) {
        case Cell::Text:
            sheet.text(r - 1, c - 1, cell.text, f);
            break;
        case Cell::Number:
            sheet.number(r - 1, c - 1, cell.number, f);
            break;
        case Cell::Date:
            // An invalid date still keeps its style and borders.
            if (cell.date.isValid())
                sheet.date(r - 1, c - 1, cell.date, f);
            else
                sheet.blank(r - 1, c - 1, f);
            break;
        case Cell::Blank:
            sheet.blank(r - 1, c - 1, f);
            break;
        }
    }
    for (const auto& [row, h] : m_heights)
        sheet.rowHeight(row - 1, h);
    for (const auto& [col, w] : m_widths)
        sheet.columnWidth(col - 1, w);
    if (m_active)
        sheet.activate();
    // A false answer to this last call cancels too, though the sheet is complete by then.
    return !progress || progress(total, total);
}

SheetCanvas& CanvasBook::add(const QString& name)
{
    m_sheets.emplace_back(name);
    return m_sheets.back();
}

QString CanvasBook::cancelledText() { return QStringLiteral("The writing was cancelled."); }

bool CanvasBook::save(const QString& path, QString* error, QString* notes, const WriteProgress& progress) const
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QFileInfo target(path);
    if (target.fileName().isEmpty() || target.isDir())
        return fail(QStringLiteral("No file name was given for the workbook."));
    if (!target.absoluteDir().exists())
        return fail(QStringLiteral("The folder %1 does not exist.").arg(QDir::toNativeSeparators(target.absolutePath())));

    // A name of its own beside the target: the finished file is moved over
    // the target in one step, so nobody ever finds half a workbook there.
    QTemporaryFile reserve(target.absoluteDir().filePath(QStringLiteral(".") + target.fileName()
                                                         + QStringLiteral(".XXXXXX")));
    // The file must outlast this object, as the workbook is written under its name. From here on a
    // failure has to remove it by hand, which the end of this method does.
    reserve.setAutoRemove(false);
    if (!reserve.open())
        return fail(QStringLiteral("The workbook could not be written in %1: %2")
                        .arg(QDir::toNativeSeparators(target.absolutePath()), reserve.errorString()));
    const QString part = reserve.fileName();
    reserve.close();

    QString why;
    bool ok = false;
    {
        // The block ends the workbook's life before the part file is renamed or removed.
        Workbook book(part);
        bool whole = true;
        for (const SheetCanvas& canvas : m_sheets) {
            Sheet sheet = book.addSheet(canvas.name());
            // After a cancelled sheet the remaining ones are added but no longer filled; the book
            // is still closed, and its file then removed.
            whole = whole && canvas.writeTo(sheet, progress);
        }
        ok = book.close(&why, notes);
        // asked once more: the closing took a while
        if (ok && (!whole || (progress && !progress(1, 1)))) {
            ok = false;
            // The caller gets this text inside the longer message below, so it has to look for it
            // there rather than compare the whole.
            why = cancelledText();
        }
    }
    if (ok) {
        // the workbook is its owner's alone, also where it replaces a file
        // others could read (the part file is private as it was made)
        std::error_code ec;
        // Both names lie in the same folder, and so normally on one file system, which a rename
        // needs. Until this step an existing target is untouched.
        std::filesystem::rename(QFile::encodeName(part).toStdString(), QFile::encodeName(target.absoluteFilePath()).toStdString(), ec);
        if (ec) {
            ok = false;
            why = QString::fromStdString(ec.message());
        }
    }
    if (!ok) {
        QFile::remove(part);
        return fail(QStringLiteral("The workbook %1 could not be written: %2")
                        .arg(QDir::toNativeSeparators(target.absoluteFilePath()), why));
    }
    return true;
}

bool mayReplace(const QString& path)
{
    if (!QFileInfo::exists(path))
        return true;
    return Ui::MsgBox(QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(QDir::toNativeSeparators(path)),
                      Ui::Icon::Exclamation, Ui::Buttons::YesNo, QStringLiteral("Replace File"), Ui::Answer::No)
           == Ui::Answer::Yes;
}

QString safeFileName(QString name)
{
    name = WithoutDirectionControls(name);
    // A file name holds at most 255 bytes, and the writers put a part file of
    // a few more beside it: a longer name is cut, its extension kept.
    constexpr qsizetype kMostBytes = 200;
    // The limit is in UTF-8 bytes, not characters: an accented letter often takes two.
    if (name.toUtf8().size() > kMostBytes) {
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        // An extension counts as such up to 10 characters with its dot, and not when the dot comes
        // first; a longer tail is cut like the rest of the name. For ".xlsx" the stem has 195
        // bytes of room.
        const QString ext = dot > 0 && name.size() - dot <= 10 ? name.mid(dot) : QString();
        QString stem = name.left(name.size() - ext.size());
        const qsizetype room = kMostBytes - ext.toUtf8().size();
        while (!stem.isEmpty() && stem.toUtf8().size() > room) {
            stem.chop(1);
            // The cut may have split a surrogate pair; its first half alone is no character and
            // goes too.
            if (!stem.isEmpty() && stem.back().isHighSurrogate())
                stem.chop(1);
        }
        name = stem.trimmed() + ext;
    }
    // Each character is replaced by a single byte, so the name cannot outgrow the cut made above:
    // "a/b:c" becomes "a-b-c".
    static const QString unsafe = QStringLiteral("/\\:*?\"<>|");
    for (QChar& c : name)
        if (unsafe.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('-');
    // Only the dots at the front are replaced, so "..x" becomes "--x" and the name is neither
    // hidden nor a step to the parent folder.
    for (QChar& c : name) {
        if (c != QLatin1Char('.'))
            break;
        c = QLatin1Char('-');
    }
    if (name.trimmed().isEmpty())
        name = QStringLiteral("-");
    return name;
}

} // namespace xlsx
