#pragma once
// The operations every print routine uses: placing one text on a drawing
// target, the process-wide print colour, and the printer, font size and paper
// lists that the print dialogs fill.
#include <QString>
#include <QStringList>
#include <QtGlobal>

class DrawTarget;
class QComboBox;
class QListWidget;
class QTextEdit;

// The print colour override: when not 0, every text is drawn in it, whatever
// its caller asks for, and the preview's pages take it as their colour. It
// lives for the whole run (0 at start-up).
quint32 PrintForeColor();
void setPrintForeColor(quint32 color);
// The colour a text is drawn in: the override when set, else the caller's.
quint32 printColour(quint32 requested);

// How a text is placed across its box.
enum class TextAlign { Left, Right, Centre };
// Places one text with its top at y: centred in the box from x to x + width,
// right-aligned to x + width, or (Left) starting 100 twips right of x; drawn
// in the target's font and colour. Afterwards the target is at x 0 on the
// line below the text.
void placeText(DrawTarget* target, const QString& text, TextAlign align, double width, double x, double y);

// Draws one text. alignment 2 centres it in the box from x to x + width,
// 1 right-aligns it there, anything else starts it 100 twips right of x.
// An empty font name or a size of 0 keeps the target's; bold, italic and
// underline are always set. Colour 0 leaves the target's fore colour as it is;
// any other real colour is put back afterwards, a system colour stays.
// Afterwards the target is at x 0 on the line below the text.
void PrintText(DrawTarget* target, const QString& text, qint32 alignment, float width, float x, float y,
               const QString& fontName, quint8 fontSize, bool bold, bool italic, bool underline, quint32 color);

// The report pages' own text: as PrintText, but placed by the grid's
// alignment codes (3 to 5 centred, 6 to 8 right, others left), the size
// rounded to whole points, and the colour left as the page has it; the print
// colour override, when set, becomes the page's colour and stays.
void PrintTextAt(DrawTarget* page, const QString& text, int align, double width, double x, double y,
                 const QString& fontName, double fontSize, bool bold, bool italic, bool underline);

// Empties the combo, lists every printer (entry i is printer i) and selects
// the default one: a combo that accepts typed text takes the first entry
// beginning with the default's name, a list-only combo only an equal entry;
// otherwise the first printer.
void FillPrinterCombo(QComboBox* combo);
void FillPrinterCombo(QComboBox* combo, const QStringList& printers, const QString& defaultName);

// The 13 font sizes; the list is emptied first.
QStringList fontSizeTexts();
void FillFontSizes(QComboBox* combo);
void FillFontSizes(QListWidget* list);

// The six paper sizes with their paper codes as item data (Qt::UserRole);
// added to what the list already holds.
struct PaperEntry {
    const char* text;
    int code;
};
const QList<PaperEntry>& paperEntries();
void FillPaperSizes(QComboBox* combo);
void FillPaperSizes(QListWidget* list);

// The default printer's name: the registry setting when one is kept, else
// the platform's default printer (empty when there is none).
QString GetDefaultPrinterName();
// A text value of the settings store: empty when the key does not exist,
// "--Not String--" when the value is missing, is not text or needs more than
// 255 bytes.
QString RegReadString(const QString& rootKey, const QString& subKey, const QString& valueName);

// The index of the first printer whose lower-case name matches the pattern
// (* any run, ? one character, # one digit, [list] / [!list]); -1 for none.
qint16 FindPrinterIndex(const QString& name);
qint16 FindPrinterIndex(const QString& name, const QStringList& printers);

// The lines of a multi-line text box as it wraps them; lines the user ended
// (and the last line) get "\r\n" when lineEnds is true.
QStringList GetTextBoxLines(QTextEdit* box, bool lineEnds);

// Splits a text into pieces of at most width characters, broken after the
// last space; the array is sized by the text's length, unused elements empty.
void WrapText(const QString& text, int width, QStringList& lines);
