/*
 * Places single texts on a page and supplies the printer, font size and paper lists for choosing
 * how to print. Both text functions set the font first and then share placeText(), which measures
 * in that font. A print colour held for the whole process overrides the colour they are given. The
 * rest finds the default printer through the stored settings or the platform, matches printer
 * names against patterns, and splits texts into lines.
 */
#include "PrintPrimitives.h"

#include "core/routines/ComboAutoComplete.h"
#include "platform/AppEnv.h"
#include "platform/Colors.h"
#include "platform/grid/GridAlign.h"
#include "platform/print/DrawTarget.h"
#include "platform/print/Printers.h"

#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QListWidget>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <cmath>

namespace {
// Shared by all printing in the process; 0 means no override, so black as the value 0 cannot be
// forced through it.
quint32 g_printForeColor = 0;
} // namespace

quint32 PrintForeColor()
{
    return g_printForeColor;
}

void setPrintForeColor(quint32 color)
{
    g_printForeColor = color;
}

quint32 printColour(quint32 requested)
{
    return g_printForeColor != 0 ? g_printForeColor : requested;
}

// The target's font must be set before the call, because the text is measured in it. For x 500,
// width 3000 and a text 800 wide, the text starts at 1600 when centred, 2700 when right-aligned
// and 600 when left-aligned; the left case ignores width.
void placeText(DrawTarget* target, const QString& text, TextAlign align, double width, double x, double y)
{
    target->setCurrentY(y);
    // Measured in its printable form, while print() is handed the text as given.
    const double w = target->textWidth(DrawTarget::printable(text));
    switch (align) {
    case TextAlign::Centre: target->setCurrentX(x + (width - w) / 2); break;
    case TextAlign::Right: target->setCurrentX(x + width - w); break;
    case TextAlign::Left: target->setCurrentX(x + 100); break;
    }
    target->print(text);
}

namespace {
// An empty name or a size of 0 keeps the target's; the style is always set.
void setTextFont(DrawTarget* target, const QString& name, double size, bool bold, bool italic, bool underline)
{
    if (!name.isEmpty())
        target->setFontName(name);
    if (size != 0)
        target->setFontSize(size);
    target->setFontBold(bold);
    target->setFontItalic(italic);
    target->setFontUnderline(underline);
}
} // namespace

void PrintText(DrawTarget* target, const QString& text, qint32 alignment, float width, float x, float y,
               const QString& fontName, quint8 fontSize, bool bold, bool italic, bool underline, quint32 color)
{
    if (!target)
        return;
    const quint32 use = printColour(color);
    const quint32 before = target->foreColor();
    // A colour of 0 after the override leaves the page's own colour in use, and then there is
    // nothing to put back.
    if (use != 0)
        target->setForeColor(use);
    setTextFont(target, fontName, fontSize, bold, italic, underline);
    const TextAlign a = alignment == 2 ? TextAlign::Centre : alignment == 1 ? TextAlign::Right : TextAlign::Left;
    placeText(target, text, a, width, x, y);
    // A system colour stays set on the target after the text; another colour is replaced by the
    // one found before. The font is not put back in either case.
    if (use != 0 && !Colors::isSystemColor(use))
        target->setForeColor(before);
}

void PrintTextAt(DrawTarget* page, const QString& text, int align, double width, double x, double y,
                 const QString& fontName, double fontSize, bool bold, bool italic, bool underline)
{
    if (!page)
        return;
    // Only the override can change the colour here, and it stays on the page afterwards.
    if (const quint32 c = printColour(0))
        page->setForeColor(c);
    // Whole points: 9.5 becomes 10. A size of 0 is passed through and keeps the page's size.
    setTextFont(page, fontName, fontSize != 0 ? qRound(fontSize) : 0, bold, italic, underline);
    const TextAlign a = GridAlign::isCentred(align) ? TextAlign::Centre
                        : GridAlign::isRight(align) ? TextAlign::Right
                                                    : TextAlign::Left;
    placeText(page, text, a, width, x, y);
}

void FillPrinterCombo(QComboBox* combo)
{
    FillPrinterCombo(combo, Printers::names(), GetDefaultPrinterName());
}

void FillPrinterCombo(QComboBox* combo, const QStringList& printers, const QString& defaultName)
{
    if (!combo)
        return;
    combo->clear();
    combo->addItems(printers);
    if (combo->count() == 0)
        return;
    bool selected = false;
    if (combo->isEditable()) {
        // Filling an empty combo makes its first entry current, so the selection is dropped first;
        // otherwise the check below could take that entry for a match.
        combo->setCurrentIndex(-1);
        combo->setEditText(defaultName);
        if (!defaultName.isEmpty()) {
            int key = 0;
            // Lets the combo's completion look for an entry that fits the default name just put in
            // the edit field.
            ComboAutoComplete(combo, key, true);
        }
        // A completion counts only if an entry is current and the edit text is exactly that
        // entry's text.
        selected = combo->currentIndex() >= 0 && combo->currentText() == combo->itemText(combo->currentIndex());
    } else {
        // MatchFixedString compares whole names without regard to case.
        const int i = combo->findText(defaultName, Qt::MatchFixedString);
        if (!defaultName.isEmpty() && i >= 0) {
            combo->setCurrentIndex(i);
            selected = true;
        }
    }
    // Without a match the first printer is chosen, so a filled combo does not end up without a
    // selection.
    if (!selected)
        combo->setCurrentIndex(0);
}

QStringList fontSizeTexts()
{
    return {QStringLiteral("7"),  QStringLiteral("8"),  QStringLiteral("9"),  QStringLiteral("10"), QStringLiteral("11"),
            QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"), QStringLiteral("20"),
            QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("26")};
}

void FillFontSizes(QComboBox* combo)
{
    combo->clear();
    combo->addItems(fontSizeTexts());
}

void FillFontSizes(QListWidget* list)
{
    list->clear();
    list->addItems(fontSizeTexts());
}

// Built once on the first call; the reference stays valid for the rest of the program. Each fill
// function stores the code as the entry's data, so a choice is read back by code and not by its
// text.
const QList<PaperEntry>& paperEntries()
{
    static const QList<PaperEntry> entries = {
        {"A4, 210 x 297 mm", 9},         {"A5, 148 x 210 mm", 11},        {"Letter, 8 1/2 x 11 in.", 1},
        {"Legal, 8 1/2 x 14 in.", 5},    {"Fanfold, 8 1/2 x 12 in.", 40}, {"Fanfold, 8 1/2 x 13 in.", 41},
    };
    return entries;
}

void FillPaperSizes(QComboBox* combo)
{
    for (const PaperEntry& e : paperEntries())
        combo->addItem(QString::fromLatin1(e.text), e.code);
}

void FillPaperSizes(QListWidget* list)
{
    for (const PaperEntry& e : paperEntries()) {
        auto* item = new QListWidgetItem(QString::fromLatin1(e.text), list);
        item->setData(Qt::UserRole, e.code);
    }
}

QString GetDefaultPrinterName()
{
    const QString stored = RegReadString(QStringLiteral("HKEY_CURRENT_CONFIG"),
                                         QStringLiteral("System\\CurrentControlSet\\Control\\Print\\Printers"),
                                         QStringLiteral("Default"));
    // An empty result and the marker for an unusable value both lead to the platform's default
    // printer.
    if (!stored.isEmpty() && stored != QLatin1String("--Not String--"))
        return stored;
    return Printers::platformDefault();
}

QString RegReadString(const QString& rootKey, const QString& subKey, const QString& valueName)
{
    const AppEnv::Registry* const s = AppEnv::registry();
    // Root and key become one group path with forward slashes, such as
    // "HKEY_CURRENT_CONFIG/System/CurrentControlSet".
    const QString group = QString(rootKey + QLatin1Char('/') + subKey).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A missing group gives an empty string, whereas a missing value in an existing group gives
    // the marker below.
    if (!s->holdsGroup(group))
        return QString();
    const QVariant v = s->value(group + QLatin1Char('/') + valueName);
    // The limit of 255 counts bytes in the local encoding, so a text with multi-byte characters
    // reaches it with fewer characters.
    if (!v.isValid() || v.typeId() != QMetaType::QString || v.toString().toLocal8Bit().size() > 255)
        return QStringLiteral("--Not String--");
    return v.toString();
}

qint16 FindPrinterIndex(const QString& name)
{
    return FindPrinterIndex(name, Printers::names());
}

// Translates the name into a regular expression and returns the position of the first printer it
// matches, or -1. Both sides are put in lower case, so "slip*" finds "Slip Printer".
qint16 FindPrinterIndex(const QString& name, const QStringList& printers)
{
    // The pattern language: * any run, ? one character, # one digit,
    // [abc] one of the list, [!abc] one not of it.
    const QString pattern = name.toLower();
    QString rx;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('*')) {
            rx += QLatin1String(".*");
        } else if (c == QLatin1Char('?')) {
            rx += QLatin1Char('.');
        } else if (c == QLatin1Char('#')) {
            rx += QLatin1String("[0-9]");
        } else if (c == QLatin1Char('[')) {
            const qsizetype end = pattern.indexOf(QLatin1Char(']'), i + 1);
            // A bracket that is never closed is taken literally, together with everything after
            // it.
            if (end < 0) {
                rx += QRegularExpression::escape(pattern.mid(i));
                break;
            }
            QString list = pattern.mid(i + 1, end - i - 1);
            const bool negate = list.startsWith(QLatin1Char('!'));
            if (negate)
                list.remove(0, 1);
            QString body;
            // A hyphen stays unescaped so that [a-c] remains a range; other characters are
            // escaped, so a "^" in the list does not negate it.
            for (const QChar lc : list)
                body += (lc == QLatin1Char('-')) ? QString(lc) : QRegularExpression::escape(QString(lc));
            rx += QLatin1Char('[') + (negate ? QLatin1String("^") : QLatin1String("")) + body + QLatin1Char(']');
            // The loop's own step then moves past the closing bracket.
            i = end;
        } else {
            rx += QRegularExpression::escape(QString(c));
        }
    }
    // Anchored so that the whole printer name must match, not just a part of it.
    const QRegularExpression re(QRegularExpression::anchoredPattern(rx));
    if (!re.isValid())
        return -1;
    for (qsizetype i = 0; i < printers.size(); ++i)
        if (re.match(printers.at(i).toLower()).hasMatch())
            return qint16(i);
    return -1;
}

QStringList GetTextBoxLines(QTextEdit* box, bool lineEnds)
{
    QStringList out;
    if (!box)
        return out;
    QTextDocument* doc = box->document();
    doc->documentLayout()->documentSize(); // lays the whole text out at the box's width
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        QTextLayout* layout = block.layout();
        const int count = layout ? layout->lineCount() : 0;
        // A block without laid-out lines, such as one with no layout, still gives one entry, so no
        // paragraph is lost.
        if (count == 0) {
            out.append(lineEnds ? text + QLatin1String("\r\n") : text);
            continue;
        }
        for (int i = 0; i < count; ++i) {
            const QTextLine line = layout->lineAt(i);
            QString piece = text.mid(line.textStart(), line.textLength());
            // Only the last line of a paragraph gets the line end; lines broken by the box's width
            // do not.
            if (i == count - 1 && lineEnds)
                piece += QLatin1String("\r\n");
            out.append(piece);
        }
    }
    return out;
}

// Cuts the text after the last blank within width characters, or at the full width if there is
// none. "ab cdefgh ij" at width 5 gives "ab ", "cdefg" and "h ij": the blank stays at the end of
// its line, and the last piece is taken whole. A width of 0 or less leaves the list empty.
void WrapText(const QString& text, int width, QStringList& lines)
{
    lines.clear();
    if (width <= 0)
        return;
    // An estimate made before cutting, so empty lines can remain at the end: 12 characters at
    // width 5 give rint(3.4) = 3 and thus 4 lines, of which the example above fills three.
    const int n = int(std::rint(double(text.size()) / width + 1));
    for (int i = 0; i <= n; ++i)
        lines.append(QString());
    const qsizetype trimmedLength = text.trimmed().size();
    qsizetype start = 0; // 0-based
    int count = 0;
    while (start < trimmedLength) {
        const QString piece = text.mid(start, width);
        qsizetype b = piece.lastIndexOf(QLatin1Char(' ')) + 1; // 1-based position, 0 for none
        if (start + width >= trimmedLength || b == 0)
            b = width;
        if (count < lines.size())
            lines[count] = text.mid(start, b);
        ++count;
        start += b;
    }
}
