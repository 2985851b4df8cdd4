/*
 * Builds a workbook in memory through libxlsxwriter and puts it on disk when it is closed. Sheet
 * is a light handle: it passes cells to the library and hands the result codes to its Workbook,
 * which keeps the first failure for close() to report. Cell formats are shared through a table
 * keyed by their description, and texts too long for a cell are cut and counted for the notes.
 * Sheets and formats belong to the library's workbook, so no Sheet may be used after close() or
 * after its Workbook is gone.
 */
#include "XlsxWriter.h"

#include "SheetCanvas.h"
#include "platform/PrivateFiles.h"

#include <QFile>
#include <xlsxwriter.h>

namespace xlsx {

// Two formats with equal keys share one library format, so a field added to Format must be added
// here too. Bold Arial 10, left aligned, without colour or borders gives "Arial|10|10||1|0000|".
// The colour goes in without its alpha, which format() drops as well.
QString Format::key() const
{
    return QStringLiteral("%1|%2|%3%4|%5|%6|%7%8%9%10|%11")
        .arg(fontName)
        .arg(fontSize)
        .arg(int(bold))
        .arg(int(underline))
        .arg(color.isValid() ? color.name() : QString())
        .arg(int(align & Qt::AlignHorizontal_Mask))
        .arg(int(borderLeft))
        .arg(int(borderRight))
        .arg(int(borderTop))
        .arg(int(borderBottom))
        .arg(numFormat);
}

// Without a worksheet the call does nothing, as in the other cell methods. The text passes through
// fitted() first, because the library refuses a longer one with an error that would make close()
// fail.
void Sheet::text(int row, int col, const QString& t, const Format& f)
{
    if (m_ws)
        m_book->note(worksheet_write_string(m_ws, lxw_row_t(row), lxw_col_t(col),
                                            m_book->fitted(t, m_ws, row, col).toUtf8().constData(), m_book->format(f)));
}

void Sheet::number(int row, int col, double v, const Format& f)
{
    if (m_ws)
        m_book->note(worksheet_write_number(m_ws, lxw_row_t(row), lxw_col_t(col), v, m_book->format(f)));
}

void Sheet::date(int row, int col, const QDate& d, const Format& f)
{
    if (!m_ws)
        return;
    // Midnight, so the cell holds a whole day number; it shows as a date when f has a numFormat
    // for one.
    lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0.0};
    m_book->note(worksheet_write_datetime(m_ws, lxw_row_t(row), lxw_col_t(col), &dt, m_book->format(f)));
}

void Sheet::blank(int row, int col, const Format& f)
{
    // The library ignores a blank without a format; format() gives one even for a default Format,
    // so the cell is kept.
    if (m_ws)
        m_book->note(worksheet_write_blank(m_ws, lxw_row_t(row), lxw_col_t(col), m_book->format(f)));
}

void Sheet::columnWidth(int col, double width)
{
    if (m_ws)
        m_book->note(worksheet_set_column(m_ws, lxw_col_t(col), lxw_col_t(col), width, nullptr));
}

void Sheet::merge(int firstRow, int firstCol, int lastRow, int lastCol, const QString& t, const Format& f)
{
    // The library fills the rest of the range with blanks in this format, so cells written earlier
    // there are lost. It refuses a range of a single cell, and close() then reports that.
    if (m_ws)
        m_book->note(worksheet_merge_range(m_ws, lxw_row_t(firstRow), lxw_col_t(firstCol), lxw_row_t(lastRow),
                                           lxw_col_t(lastCol),
                                           m_book->fitted(t, m_ws, firstRow, firstCol).toUtf8().constData(),
                                           m_book->format(f)));
}

void Sheet::rowHeight(int row, double height)
{
    if (m_ws)
        m_book->note(worksheet_set_row(m_ws, lxw_row_t(row), height, nullptr));
}

void Sheet::activate()
{
    if (m_ws)
        worksheet_activate(m_ws);
}

Workbook::Workbook(const QString& path) : m_path(path)
{
    // A failure is kept in m_error: addSheet() then gives invalid sheets and close() returns
    // false.
    m_wb = workbook_new(QFile::encodeName(path).constData());
    if (!m_wb)
        m_error = QStringLiteral("The workbook could not be created.");
}

Workbook::~Workbook()
{
    // A workbook dropped without close() is still written, but its errors and notes reach nobody.
    if (m_wb)
        close();
}

Sheet Workbook::addSheet(const QString& name)
{
    if (!m_wb)
        return Sheet(this, nullptr);
    lxw_worksheet* ws = nullptr;
    // The library's check also refuses a name already used in this workbook, so a second "Data"
    // becomes a default "SheetN".
    if (!name.isEmpty() && workbook_validate_sheet_name(m_wb, name.toUtf8().constData()) == LXW_NO_ERROR)
        ws = workbook_add_worksheet(m_wb, name.toUtf8().constData());
    if (!ws)
        ws = workbook_add_worksheet(m_wb, nullptr);
    return Sheet(this, ws);
}

lxw_format* Workbook::format(const Format& f)
{
    if (!m_wb)
        return nullptr;
    const QString k = f.key();
    // value() gives null for an unknown key, which leads on to making the format.
    if (lxw_format* existing = m_formats.value(k))
        return existing;
    lxw_format* x = workbook_add_format(m_wb);
    if (!f.fontName.isEmpty())
        format_set_font_name(x, f.fontName.toUtf8().constData());
    if (f.fontSize > 0)
        format_set_font_size(x, f.fontSize);
    if (f.bold)
        format_set_bold(x);
    if (f.underline)
        format_set_underline(x, LXW_UNDERLINE_SINGLE);
    if (f.color.isValid())
        format_set_font_color(x, lxw_color_t(f.color.rgb() & 0xFFFFFF));
    // Centre goes before right and right before left; with none of them the spreadsheet aligns by
    // the kind of value.
    if (f.align & Qt::AlignHCenter)
        format_set_align(x, LXW_ALIGN_CENTER);
    else if (f.align & Qt::AlignRight)
        format_set_align(x, LXW_ALIGN_RIGHT);
    else if (f.align & Qt::AlignLeft)
        format_set_align(x, LXW_ALIGN_LEFT);
    if (f.borderLeft)
        format_set_left(x, LXW_BORDER_THIN);
    if (f.borderRight)
        format_set_right(x, LXW_BORDER_THIN);
    if (f.borderTop)
        format_set_top(x, LXW_BORDER_THIN);
    if (f.borderBottom)
        format_set_bottom(x, LXW_BORDER_THIN);
    if (!f.numFormat.isEmpty())
        format_set_num_format(x, f.numFormat.toUtf8().constData());
    m_formats.insert(k, x);
    return x;
}

// Lengths count UTF-16 units, so a character outside the basic plane counts as two. A sheet other
// than that of the first cut never takes over the note; on that sheet a cut at row 3 replaces one
// noted at row 5.
QString Workbook::fitted(const QString& t, lxw_worksheet* ws, int row, int col)
{
    if (t.size() <= kCellChars)
        return t;
    // The notes name the first of them in reading order: the first sheet's,
    // the highest row, the leftmost cell.
    if (m_cut++ == 0 || (ws == m_cutSheet && std::pair(row, col) < m_cutAt)) {
        m_cutSheet = ws;
        m_cutAt = {row, col};
        m_firstCut = QStringLiteral("cell %1%2 of the sheet \"%3\" (%4 characters)")
                         .arg(columnName(col + 1))
                         .arg(row + 1)
                         .arg(QString::fromUtf8(ws->name))
                         .arg(t.size());
    }
    // Cut at a whole character: a pair of surrogates stays together.
    qsizetype n = kCellChars;
    // If unit 32766 is the first half of a pair, its second half would fall away, so 32766 units
    // are kept instead of 32767.
    if (t.at(n - 1).isHighSurrogate())
        --n;
    return t.left(n);
}

QString Workbook::notes() const
{
    // The count and the place outlive close(), so this can be asked before or after it.
    if (m_cut == 0)
        return {};
    return QStringLiteral("%1 text(s) were longer than the %2 characters a cell holds and are cut to them; "
                          "the first is in %3.")
        .arg(m_cut)
        .arg(kCellChars)
        .arg(m_firstCut);
}

void Workbook::note(int lxwError)
{
    // Later failures are dropped, so the message tells of the first one.
    if (lxwError != LXW_NO_ERROR && m_error.isEmpty())
        m_error = QString::fromUtf8(lxw_strerror(lxw_error(lxwError)));
}

bool Workbook::close(QString* error, QString* notes)
{
    if (notes)
        *notes = this->notes();
    if (m_wb) {
        const lxw_error e = workbook_close(m_wb);
        // The library frees the workbook even when writing fails; the null pointer keeps the
        // destructor or a second close() from freeing it again.
        m_wb = nullptr;
        m_formats.clear();
        // A failure to write the file replaces an earlier cell error and names the path.
        if (e != LXW_NO_ERROR)
            m_error = QString::fromUtf8(lxw_strerror(e)) + QStringLiteral(": ") + m_path;
        else
            PrivateFiles::ownerOnly(m_path); // also where it was written over a file others could read
    }
    // An earlier cell error gives false even though the file was written; a repeated call gives
    // the same answer.
    if (!m_error.isEmpty()) {
        if (error)
            *error = m_error;
        return false;
    }
    return true;
}

} // namespace xlsx
