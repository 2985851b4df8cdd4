/*
 * Edits one report's grid look and column rows in a modal window and writes both back together.
 * The first showing runs load, which fills the column grid, the boxes and the font and colour
 * members; the pickers change only those members, and nothing is stored until save. save gathers
 * the state through format() and design() and passes both to the store in one call. Accepting and
 * rejecting both end in done, which lays out the grid received through take, so the grid and
 * Report have to be set before the window is shown.
 */
#include "frmGridFormat.h"

#include "GridLayout.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/routines/ComboAutoComplete.h"
#include "platform/Colors.h"
#include "platform/PushButton.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

using namespace report_output;

namespace {

// A twip is 1/1440 inch, so 15 of them make one pixel at 96 dpi; the window's 6720 by 3465 twips
// become 448 by 231 pixels.
constexpr int kTwipsPerPixel = 15;

// The integer division drops any fraction of a pixel, so the positions and sizes passed here are
// multiples of 15.
void place(QWidget* w, int x, int y, int width, int height)
{
    w->setGeometry(x / kTwipsPerPixel, y / kTwipsPerPixel, width / kTwipsPerPixel, height / kTwipsPerPixel);
}

// The order is that of the grid's columns: the headings, the widths and the cell list in load
// follow it, and DesignCols must stay last to remain the count.
enum DesignCol { ColShow, ColField, ColWidth, ColSrno, ColColno, DesignCols };

// Null shows as an empty cell while 0 shows as "0"; numberCell turns the empty cell back into
// Null, so an untouched row keeps the difference through load and save.
QString numberText(const QVariant& v) { return v.isValid() && !v.isNull() ? QString::number(v.toInt()) : QString(); }

// A column number typed in a cell; an empty cell stays empty (Null), so a row
// without one still applies to no column after a save.
QVariant numberCell(const QString& text)
{
    return text.trimmed().isEmpty() ? QVariant() : QVariant(leadingNumber(text));
}

} // namespace

// The reference leads to one static object shared by the whole program, so an assignment through
// it changes the dialog for every window of this class from then on.
frmGridFormat::FontChooser& frmGridFormat::chooseFont()
{
    static FontChooser chooser = [](QWidget* parent, const QFont& initial) -> std::optional<QFont> {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, initial, parent);
        return ok ? std::optional<QFont>(f) : std::nullopt;
    };
    return chooser;
}

frmGridFormat::ColorChooser& frmGridFormat::chooseColor()
{
    static ColorChooser chooser = [](QWidget* parent, const QColor& initial) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(initial, parent);
        // A cancelled QColorDialog reports it by returning an invalid colour, unlike QFontDialog,
        // which has its own ok flag.
        return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
    };
    return chooser;
}

// Only builds the controls. The data waits for the first show event, because the report key
// arrives through take after construction.
frmGridFormat::frmGridFormat(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmGridFormat"));
    setWindowTitle(QStringLiteral("Grid Format"));
    setFixedSize(6720 / kTwipsPerPixel, 3465 / kTwipsPerPixel);
    const QFont verdana(QStringLiteral("Verdana"), 8);

    grdColumns = new Grid(this);
    grdColumns->setObjectName(QStringLiteral("grdColumns"));
    grdColumns->setCols(DesignCols);
    // Row 0 is the heading row, so the design's own rows start at 1 here and in design().
    grdColumns->setRows(1);
    grdColumns->setFixedRows(1);
    const char* headings[] = {"Show", "Column", "Width", "srno", "colno"};
    const int widths[] = {555, 1830, 630, 705, 960};
    for (int c = 0; c < DesignCols; ++c) {
        grdColumns->setTextMatrix(0, c, QLatin1String(headings[c]));
        // Only Show and Width keep these widths; fitColumns works out the other three again from
        // the font and the room.
        grdColumns->setColWidthTwips(c, widths[c]);
    }
    grdColumns->setEditable(true);
    place(grdColumns, 75, 75, 3975, 2835);
    fitColumns();

    auto check = [&](const char* name, const char* caption, int y) {
        auto* box = new QCheckBox(QLatin1String(caption), this);
        box->setObjectName(QLatin1String(name));
        box->setFont(verdana);
        place(box, 4725, y, 1830, 315);
        return box;
    };
    chkAltClr = check("chkAltClr", "Alternate Colour", 105);
    chkGrdLine = check("chkGrdLine", "Grid lines", 465);
    chkGrdLine->setChecked(true);

    auto button = [&](const char* name, const char* caption, int x, int y, int w) {
        auto* b = new PushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setFont(verdana);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the style
        // box could then press one of them.
        b->setAutoDefault(false);
        place(b, x, y, w, 495);
        return b;
    };
    cmdFont = button("cmdFont", "Font", 4680, 1140, 1590);
    cmdForColor = button("cmdForColor", "Grid For Colour", 4680, 1695, 1590);
    cmdBackClr = button("cmdBackClr", "Grid Back Colour", 4680, 2220, 1590);

    auto* label = new QLabel(QStringLiteral("Grid Style"), this);
    label->setObjectName(QStringLiteral("Label1"));
    place(label, 90, 2970, 900, 255);
    cmbGridLine = new QComboBox(this);
    cmbGridLine->setObjectName(QStringLiteral("cmbGridLine"));
    // Being editable, the box can hold a text that matches no entry; chosenStyle settles what is
    // saved then.
    cmbGridLine->setEditable(true);
    installComboAutoComplete(cmbGridLine);
    place(cmbGridLine, 990, 2940, 3075, 315);
    label->setBuddy(cmbGridLine);

    cmdSave = button("cmdSave", "&Save", 4200, 2895, 1215);
    cmdExit = button("cmdExit", "E&xit", 5490, 2895, 1215);

    connect(cmdFont, &QPushButton::clicked, this, &frmGridFormat::pickFont);
    // The handler gets the address of the member to change, so one method serves both colours.
    connect(cmdForColor, &QPushButton::clicked, this, [this] { pickColor(&m_foreColor); });
    connect(cmdBackClr, &QPushButton::clicked, this, [this] { pickColor(&m_backColor); });
    connect(cmdSave, &QPushButton::clicked, this, &frmGridFormat::save);
    // reject ends in the virtual done, so leaving by Exit also applies the report's layout,
    // without writing anything.
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
}

void frmGridFormat::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. They, and any showing after the first, must not reload and overwrite the user's
    // edits.
    if (!m_loaded && !e->spontaneous())
        load();
    fitColumns(); // the grid's style is known now, and with it its scroll bar's width
}

void frmGridFormat::selectStyle(int style)
{
    const QStringList names = gridLineStyleNames();
    // A number outside the list, negative or too large, is replaced by the default before it is
    // used as an index into names.
    if (style < 0 || style >= names.size())
        style = kDefaultGridLineStyle;
    cmbGridLine->setEditText(names[style]);
    int key = 0;
    ComboAutoComplete(cmbGridLine, key, true);
}

bool frmGridFormat::load()
{
    // Set before anything can fail, so a later show event does not start the load again.
    m_loaded = true;
    cmbGridLine->clear();
    const QStringList names = gridLineStyleNames();
    // Each entry carries its style number as item data, which is what chosenStyle reads back.
    for (int i = 0; i < names.size(); ++i)
        cmbGridLine->addItem(names[i], i);
    // Chosen before the store is read, so the box has a selection even when the report has no look
    // of its own yet.
    selectStyle(kDefaultGridLineStyle);

    GridFormatStore store(CnYear());
    const std::optional<GridFormat> f = store.loadFormat(Report);
    QVector<ColumnDesign> rows;
    // A missing look with an empty error text just means that none is stored; only with a text is
    // it a failure. The test on the left must come first, because loadDesign runs on the same
    // store and reports through the same error.
    if ((!f && !store.error().isEmpty()) || !store.loadDesign(Report, &rows)) {
        Ui::MsgBox(store.error(), Ui::Icon::Critical);
        return false;
    }
    if (f) {
        chkAltClr->setChecked(f->altColour);
        chkGrdLine->setChecked(f->gridLines);
        // An empty name or size keeps the default one.
        m_fontName = f->fontName.isEmpty() ? QStringLiteral("Tahoma") : f->fontName;
        m_fontSize = f->fontSize > 0 ? f->fontSize : 8;
        m_foreColor = f->foreColor;
        m_backColor = f->backColor;
        selectStyle(f->gridLineStyle);
    } else {
        // With no stored look only the font is set to its default; the check boxes and colours
        // stay as they are.
        m_fontName = QStringLiteral("Tahoma");
        m_fontSize = 8;
    }

    // Cuts the grid back to its heading row, so a repeated load replaces the rows instead of
    // adding them a second time.
    grdColumns->setRows(1);
    for (const ColumnDesign& d : rows) {
        // The texts follow the order of DesignCol. Show gets an empty text, as its value is the
        // check state set below.
        const int r = grdColumns->addRow({QString(), d.field, QString::number(d.width), numberText(d.srno),
                                          numberText(d.colno)});
        // An empty Show (a seeded zero-width column) shows as partly ticked:
        // the column is shown without having been chosen so.
        const Qt::CheckState s = d.show.isValid() && !d.show.isNull()
                                     ? (d.show.toBool() ? Qt::Checked : Qt::Unchecked)
                                     : Qt::PartiallyChecked;
        grdColumns->gridModel()->setCheckState(r, ColShow, s);
    }
    return true;
}

void frmGridFormat::pickFont()
{
    QFont initial(m_fontName);
    if (m_fontSize > 0)
        initial.setPointSizeF(m_fontSize);
    if (const std::optional<QFont> f = chooseFont()(this, initial)) {
        // Only the family and the size are taken over from the chosen font.
        m_fontName = f->family();
        // pointSizeF is -1 for a font whose size was set in pixels; the former size is kept then.
        m_fontSize = f->pointSizeF() > 0 ? f->pointSizeF() : m_fontSize;
    }
}

// The target holds an OLE colour, with red in the lowest byte, so it is converted for the dialog
// and back again. A cancelled dialog leaves it unchanged.
void frmGridFormat::pickColor(quint32* target)
{
    if (const std::optional<QColor> c = chooseColor()(this, Colors::fromOleColor(*target)))
        *target = Colors::toOleColor(*c);
}

int frmGridFormat::chosenStyle() const
{
    // The entry the text names; a text that names none keeps the entry last
    // chosen, and with none chosen the default style.
    const int exact = cmbGridLine->findText(cmbGridLine->currentText(), Qt::MatchFixedString);
    // The search ignores case, as MatchFixedString does without MatchCaseSensitive. Both it and
    // currentIndex give -1 when there is no entry.
    const int index = exact >= 0 ? exact : cmbGridLine->currentIndex();
    if (index < 0)
        return kDefaultGridLineStyle;
    return cmbGridLine->itemData(index).toInt();
}

GridFormat frmGridFormat::format() const
{
    GridFormat f;
    f.altColour = chkAltClr->isChecked();
    f.gridLines = chkGrdLine->isChecked();
    f.gridLineStyle = chosenStyle();
    f.fontName = m_fontName;
    f.fontSize = m_fontSize;
    f.foreColor = m_foreColor;
    f.backColor = m_backColor;
    return f;
}

// The reverse of load: each row is rebuilt from its cell texts and its tick, in the order shown.
QVector<ColumnDesign> frmGridFormat::design() const
{
    QVector<ColumnDesign> rows;
    GridModel* m = grdColumns->gridModel();
    for (int r = 1; r < grdColumns->rows(); ++r) {
        ColumnDesign d;
        d.srno = numberCell(grdColumns->textMatrix(r, ColSrno));
        d.field = grdColumns->textMatrix(r, ColField);
        d.width = leadingNumber(grdColumns->textMatrix(r, ColWidth));
        const Qt::CheckState s = m->hasCheck(r, ColShow) ? m->checkState(r, ColShow) : Qt::PartiallyChecked;
        // Show stays unset for a partly ticked box, so a column loaded with an empty Show is saved
        // with an empty one unless the user ticks or unticks it.
        if (s != Qt::PartiallyChecked)
            d.show = s == Qt::Checked;
        d.colno = numberCell(grdColumns->textMatrix(r, ColColno));
        rows.push_back(d);
    }
    return rows;
}

bool frmGridFormat::save()
{
    // An open cell editor is finished first, so that design() reads the text just typed. If it
    // cannot be finished, nothing is written and the window stays open.
    if (grdColumns->isEditing() && !grdColumns->finishEditing())
        return false;
    GridFormatStore store(CnYear());
    if (!store.save(Report, format(), design())) {
        Ui::MsgBox(store.error(), Ui::Icon::Critical);
        return false;
    }
    // accept leads to done, which applies the report's layout, so the rows have to be written
    // before this.
    accept();
    return true;
}

// Runs for every way of closing. The guarded pointer is null when no grid was handed over or the
// grid has since been destroyed; a layout that fails shows its reason, and the window closes all
// the same.
void frmGridFormat::done(int r)
{
    // The report window's grid takes the layout as it now stands.
    if (Grid* grid = m_grd.data()) {
        QString error;
        if (!applyGridLayout(CnYear(), *grid, Report, &error))
            Ui::MsgBox(error, Ui::Icon::Critical);
    }
    QDialog::done(r);
}

void registerGridFormatWindows()
{
    WindowRegistry::add<frmGridFormat>("frmGridFormat");
}

void frmGridFormat::fitColumns()
{
    // Every heading shows at the window's size, beside the vertical scroll bar
    // a long design brings: the numbers' columns are as wide as their
    // headings, and "Column" takes the room that is left.
    QFont heading = grdColumns->horizontalHeader()->font();
    // Measured in bold, so that a heading drawn bold has room too.
    heading.setBold(true);
    const QFontMetrics fm(heading);
    const int pad = fm.averageCharWidth() + 6;
    // The scroll bar's width is set aside even while no bar shows, so the columns need not change
    // when one appears. The larger of the two widths reported for it counts.
    const int room = grdColumns->maximumViewportSize().width() -
                     std::max(grdColumns->verticalScrollBar()->sizeHint().width(),
                              grdColumns->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grdColumns));
    int others = 0;
    // Show and Width keep the width they have and are only added up; the two number columns are
    // set to their headings' width first.
    for (int c : {ColShow, ColWidth, ColSrno, ColColno}) {
        const int need = fm.horizontalAdvance(grdColumns->textMatrix(0, c)) + pad;
        if (c != ColShow && c != ColWidth)
            grdColumns->setColumnWidth(c, need);
        others += grdColumns->columnWidth(c);
    }
    const int field = fm.horizontalAdvance(grdColumns->textMatrix(0, ColField)) + pad;
    // With a room of 250 pixels, 150 taken by the others and 50 needed by the heading, the column
    // gets 100; with 220 taken it gets 50 rather than 30.
    grdColumns->setColumnWidth(ColField, std::max(field, room - others));
}
