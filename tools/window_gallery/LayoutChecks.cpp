/*
 * Measures the widgets of a window as they stand and turns what does not fit into readable
 * messages. widgetFaults() tests the window's own layout, then collect() walks down through the
 * visible children and puts them through tests for being cut off, squeezed, too small for their
 * caption or title and, in item views, too narrow for headings and entries. The tests keep no
 * state between calls and answer with an empty string or list when they find nothing. Sizes are
 * read as they are at that moment, so the window must have its final size and layout first.
 * placementFaults() stands apart and works on plain rectangles.
 */
#include "LayoutChecks.h"

#include "platform/xpbutton/XPButton.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRubberBand>
#include <QScrollBar>
#include <QSizeGrip>
#include <QSplitterHandle>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

namespace gallery {
namespace {

// Widgets whose inner parts Qt places: they are checked, their parts are not.
bool isComposite(const QWidget* w)
{
    // A scroll area counts here as well, so collect() does not visit the widgets inside one; for
    // item views cellFaults() looks at the content instead.
    return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w)
           || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QLineEdit*>(w)
           || qobject_cast<const QTabBar*>(w) || qobject_cast<const QToolBar*>(w) || qobject_cast<const QMenuBar*>(w)
           || qobject_cast<const QCalendarWidget*>(w);
}

// Qt's own helpers inside a window, which are no part of its layout.
bool isHelper(const QWidget* w)
{
    // Qt names many of its internal children with the prefix "qt_". A helper is only left untested
    // itself: collect() still goes on to its children.
    return w->objectName().startsWith(QLatin1String("qt_")) || qobject_cast<const QSplitterHandle*>(w)
           || qobject_cast<const QSizeGrip*>(w) || qobject_cast<const QFocusFrame*>(w)
           || qobject_cast<const QRubberBand*>(w);
}

QString quoted(const QString& text)
{
    // simplified() also turns line breaks into spaces, which keeps a message on one line. A text
    // of 41 characters becomes its first 37 and three dots, so 40 in all.
    QString t = text.simplified();
    if (t.size() > 40)
        t = t.left(37) + QStringLiteral("...");
    return QLatin1Char('"') + t + QLatin1Char('"');
}

// The text as drawn: "&&" shows one "&", a single "&" marks the access key.
QString withoutMnemonic(const QString& text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            // Both characters of a pair are consumed here, or the second "&" would be taken for
            // the mark of the next letter. "Save && &Close" gives "Save & Close".
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&'))
                out += QLatin1Char('&'), ++i;
            continue;
        }
        out += text.at(i);
    }
    return out;
}

int textWidth(const QWidget* w, const QString& text)
{
    // The widest line decides, since a caption may hold line breaks of its own.
    int width = 0;
    for (const QString& line : withoutMnemonic(text).split(QLatin1Char('\n')))
        width = std::max(width, w->fontMetrics().horizontalAdvance(line));
    return width;
}

// A label draws an "&" before a letter as it stands unless a buddy takes
// the access key; "&&" shows both then too.
bool showsAccessKeyMark(const QLabel* l)
{
    // In rich text an "&" begins an entity such as "&amp;", so it says nothing about access keys.
    // AutoText needs the same guess Qt makes from the text.
    if (l->buddy() || l->textFormat() == Qt::RichText
        || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
        return false;
    const QString t = l->text();
    // "R & D" passes because a space follows the "&", while "A&B" and "A&&B" are reported. The
    // loop stops one short of the end, so t.at(i + 1) is always valid.
    for (int i = 0; i + 1 < t.size(); ++i)
        if (t.at(i) == QLatin1Char('&') && !t.at(i + 1).isSpace())
            return true;
    return false;
}

QString tooNarrow(const QWidget* w, const QString& text, int needs, int has)
{
    return QStringLiteral("%1: the text %2 needs %3 px but has %4").arg(describe(w), quoted(text)).arg(needs).arg(has);
}

// A caption that does not fit its widget, or "".
QString captionFault(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->text().trimmed().isEmpty() || !l->pixmap().isNull())
            return {};
        if (showsAccessKeyMark(l))
            return QStringLiteral("%1: the text %2 shows its \"&\": the label has no box to take its access key")
                .arg(describe(w), quoted(l->text()));
        // A wrapping label has no single width it needs, so the height its text takes at the
        // present width is compared instead.
        if (l->wordWrap()) {
            const int needs = l->heightForWidth(l->width());
            if (needs > l->height())
                return QStringLiteral("%1: the text %2 needs %3 px of height but has %4")
                    .arg(describe(w), quoted(l->text()))
                    .arg(needs)
                    .arg(l->height());
            return {};
        }
        // The hint covers the label's margins and frame along with the text. With a font 15 px
        // high the height test below allows 5 px: a label 13 px high passes with a hint of 18, one
        // of 12 px does not.
        const QSize needs = l->sizeHint();
        if (needs.width() > l->width())
            return tooNarrow(w, l->text(), needs.width(), l->width());
        // A line a few pixels lower than the font is not seen; half a line is.
        if (needs.height() > l->height() + l->fontMetrics().height() / 3)
            return QStringLiteral("%1: the text %2 needs %3 px of height but has %4")
                .arg(describe(w), quoted(l->text()))
                .arg(needs.height())
                .arg(l->height());
        return {};
    }
    // This button has its own branch because its text comes from caption() and wraps, whereas the
    // branch for ordinary buttons measures unwrapped lines.
    if (auto* x = qobject_cast<const XPButton*>(w)) {
        const QString text = x->caption();
        if (text.trimmed().isEmpty())
            return {};
        // The caption is wrapped within its place; a word wider than the
        // button, or more lines than the button is high, is cut.
        const QRect inside = x->rect().adjusted(2, 2, -2, -2);
        // "||" stands for a line break in the caption. The height of 100000 leaves only the width
        // to limit the wrapping, and the result comes out wider than asked when one word alone is
        // too long. A button of 80x30 offers 76x26.
        const QRect need = x->fontMetrics().boundingRect(
            QRect(0, 0, inside.width(), 100000), Qt::TextWordWrap | Qt::TextShowMnemonic,
            QString(text).replace(QStringLiteral("||"), QStringLiteral("\n")));
        if (need.width() > inside.width())
            return tooNarrow(w, text, need.width(), inside.width());
        if (need.height() > inside.height())
            return QStringLiteral("%1: the text %2 needs %3 px of height but has %4")
                .arg(describe(w), quoted(text))
                .arg(need.height())
                .arg(inside.height());
        return {};
    }
    auto* b = qobject_cast<const QAbstractButton*>(w);
    if (!b || b->text().trimmed().isEmpty())
        return {};
    // initFrom() fills in only what widgets have in common, such as state, rectangle and font
    // metrics; the text and icon have to be added before the style is asked for the contents.
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
    QStyle::SubElement contents;
    if (qobject_cast<const QPushButton*>(b))
        contents = QStyle::SE_PushButtonContents;
    else if (qobject_cast<const QCheckBox*>(b))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(b))
        contents = QStyle::SE_RadioButtonContents;
    else if (auto* t = qobject_cast<const QToolButton*>(b)) {
        if (t->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return {};
        // The icon takes width from the text only when it stands beside it. A button 60 px wide
        // offers 56, so a 40 px text beside a 16 px icon needs 40 + 16 + 4 = 60 and is reported.
        const int needs = textWidth(b, b->text()) + (t->toolButtonStyle() == Qt::ToolButtonTextBesideIcon ? icon : 0);
        return needs > b->width() - 4 ? tooNarrow(w, b->text(), needs, b->width() - 4) : QString();
    } else
        return {};
    // The style knows how much its frame or tick box takes, so the room left for the caption is
    // asked of it rather than worked out here.
    const int has = b->style()->subElementRect(contents, &opt, b).width();
    const int needs = textWidth(b, b->text()) + (contents == QStyle::SE_PushButtonContents ? icon : 0);
    return needs > has ? tooNarrow(w, b->text(), needs, has) : QString();
}

QString columnName(const QAbstractItemModel* m, int c)
{
    // Without a heading the column goes by its number counted from 1, so index 0 reads "column 1".
    const QString h = m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().simplified();
    return h.isEmpty() ? QStringLiteral("column %1").arg(c + 1) : QStringLiteral("column %1").arg(quoted(h));
}

bool columnHidden(const QAbstractItemView* v, int c)
{
    // QAbstractItemView has no question for hidden columns, so tables and trees are asked through
    // their own classes.
    if (auto* t = qobject_cast<const QTableView*>(v))
        return t->isColumnHidden(c);
    if (auto* t = qobject_cast<const QTreeView*>(v))
        return t->isColumnHidden(c);
    return c > 0; // a list shows its first column only
}

// Whether the text shows whole in a cell of that rect: on one line, or
// wrapped within the cell's height where the view wraps.
bool fitsCell(const QAbstractItemView* v, const QModelIndex& idx, const QRect& cell, QString* why)
{
    const QString text = idx.data(Qt::DisplayRole).toString();
    // The delegate's hint includes margins and any icon, so an entry whose hint is within the
    // cell's width fits without further measuring.
    const QSize hint = v->sizeHintForIndex(idx);
    if (text.trimmed().isEmpty() || hint.width() <= cell.width())
        return true;
    // An entry may carry its own font, for example a bold total, which is wider than the view's
    // font.
    const QVariant fontData = idx.data(Qt::FontRole);
    const QFontMetrics fm(fontData.isValid() ? fontData.value<QFont>() : v->font());
    // What the hint has beyond the bare text is margin and icon; it is taken off the cell to leave
    // the room for text. A hint of 110 for a text of 100 in a cell of 70 leaves 60.
    const int room = cell.width() - (hint.width() - fm.horizontalAdvance(text));
    bool wraps = false;
    if (auto* t = qobject_cast<const QTableView*>(v))
        wraps = t->wordWrap();
    else if (auto* t = qobject_cast<const QTreeView*>(v))
        wraps = t->wordWrap();
    if (wraps && room > 0) {
        const QRect need = fm.boundingRect(QRect(0, 0, room, 100000), Qt::TextWordWrap, text);
        if (need.width() <= room && need.height() <= cell.height())
            return true;
    }
    *why = QStringLiteral("%1 needs %2 px").arg(quoted(text)).arg(hint.width());
    // why is written only on this path, so the caller may read it only after a false.
    return false;
}

// Columns of a list, table or tree whose heading or shown entries do not fit.
QStringList cellFaults(const QAbstractItemView* v)
{
    QStringList out;
    const QAbstractItemModel* m = v->model();
    if (!m)
        return out;
    // A view can show just a branch of its model, so columns and rows are counted below this root.
    const QModelIndex root = v->rootIndex();
    const QHeaderView* header = nullptr;
    if (auto* t = qobject_cast<const QTableView*>(v))
        header = t->horizontalHeader();
    else if (auto* t = qobject_cast<const QTreeView*>(v))
        header = t->header();
    for (int c = 0; c < m->columnCount(root); ++c) {
        if (columnHidden(v, c))
            continue;
        // isVisible() is true only while the window itself is shown, so headings are measured only
        // then.
        if (header && header->isVisible() && !header->isSectionHidden(c)) {
            const QString h = m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            int needs = 0;
            for (const QString& line : h.split(QLatin1Char('\n')))
                needs = std::max(needs, header->fontMetrics().horizontalAdvance(line));
            // The style's margin stands on both sides of the heading, and one pixel is forgiven
            // below. A 50 px text with a margin of 4 needs 58: a section of 57 passes, one of 56
            // is reported.
            needs += 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            if (!h.trimmed().isEmpty() && needs > header->sectionSize(c) + 1)
                out << QStringLiteral("%1: the heading of %2 needs %3 px but has %4")
                           .arg(describe(v), columnName(m, c))
                           .arg(needs)
                           .arg(header->sectionSize(c));
        }
        // The rows in sight.
        for (int r = 0; r < m->rowCount(root); ++r) {
            const QModelIndex idx = m->index(r, c, root);
            QRect cell = v->visualRect(idx);
            // A table draws its grid line inside the cell.
            if (auto* t = qobject_cast<const QTableView*>(v); t && t->showGrid())
                cell.adjust(0, 0, -1, -1);
            // Rows come from top to bottom, so the first one below the viewport ends the search
            // and a long table costs no more than its rows in sight. Rows scrolled off above have
            // a negative bottom and are passed over below.
            if (cell.top() >= v->viewport()->height())
                break;
            QString why;
            if (cell.width() > 0 && cell.bottom() >= 0 && !fitsCell(v, idx, cell, &why)) {
                out << QStringLiteral("%1: the entries of %2 are cut (%3 but the column has %4)")
                           .arg(describe(v), columnName(m, c), why)
                           .arg(cell.width());
                // One cut entry is enough to name the column; without this a long table would
                // repeat the message row after row.
                break;
            }
        }
    }
    return out;
}

QString groupTitleFault(const QWidget* w)
{
    auto* g = qobject_cast<const QGroupBox*>(w);
    if (!g || g->title().trimmed().isEmpty())
        return {};
    // The title sits in the frame's top line, indented on both sides.
    const int needs = textWidth(g, g->title()) + (g->isCheckable() ? 20 : 0) + 16;
    return needs > g->width() ? tooNarrow(w, g->title(), needs, g->width()) : QString();
}

// A box whose layout needs more room than it has, or "".
QString squeezedFault(const QWidget* w, bool isWindow)
{
    const QLayout* l = w->layout();
    if (!l)
        return {};
    // This minimum also counts the layout's margins and a menu bar set on it.
    const QSize needs = l->totalMinimumSize();
    if (needs.width() <= w->width() && needs.height() <= w->height())
        return {};
    // The larger of need and size is shown for each side, so a side with room to spare does not
    // read as a smaller need: a box of 200x100 whose layout needs 240x80 is said to need 240x100.
    return QStringLiteral("%1: %2 is %3x%4 but what it holds needs %5x%6")
        .arg(describe(w), isWindow ? QStringLiteral("the window") : QStringLiteral("the box"))
        .arg(w->width())
        .arg(w->height())
        .arg(std::max(needs.width(), w->width()))
        .arg(std::max(needs.height(), w->height()));
}

// mapTo() requires window to be w itself or one of its ancestors. With window coordinates
// throughout, rectangles from different depths can be compared directly.
QRect rectIn(const QWidget* w, const QWidget* window) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); }

// Whether r shows whole within box; a pixel on a side is not seen.
bool showsWhole(const QRect& box, const QRect& r) { return box.adjusted(-1, -1, 1, 1).contains(r); }

// A box with scroll bars of its own among its children scrolls what it holds:
// that may lie beyond its edges.
bool scrollsItsChildren(const QWidget* box)
{
    for (QObject* o : box->children())
        if (auto* bar = qobject_cast<QScrollBar*>(o); bar && bar->isVisibleTo(box))
            return true;
    return false;
}

// Where the widget is cut: the window's edge or the box that clips it; ""
// when it shows whole.
QString cutFault(const QWidget* w, const QWidget* window)
{
    const QRect r = rectIn(w, window);
    if (r.isEmpty())
        return {};
    // This has to come before the edge tests, because scrolled content may reach past the window
    // as well as past its box. The scroll bars themselves do not scroll away and stay subject to
    // the tests.
    for (const QWidget* box = w->parentWidget(); box && box != window; box = box->parentWidget())
        if (scrollsItsChildren(box) && !qobject_cast<const QScrollBar*>(w))
            return {};
    if (!showsWhole(window->rect(), r))
        return QStringLiteral("%1 %2 (at %3,%4, %5x%6 in a %7x%8 window)")
            .arg(describe(w),
                 window->rect().intersects(r) ? QStringLiteral("is cut by the window's edge")
                                              : QStringLiteral("lies outside the window"))
            .arg(r.x())
            .arg(r.y())
            .arg(r.width())
            .arg(r.height())
            .arg(window->width())
            .arg(window->height());
    // The search goes outwards from the parent, so the innermost box that cuts the widget is the
    // one named. A 100x20 widget starting at x 50 in a box 120 wide at x 0 shows 70x20.
    for (const QWidget* box = w->parentWidget(); box && box != window; box = box->parentWidget()) {
        const QRect b = rectIn(box, window);
        if (!showsWhole(b, r))
            return QStringLiteral("%1 is cut by the edge of %2 (%3 of its %4x%5 show)")
                .arg(describe(w), describe(box))
                .arg(QStringLiteral("%1x%2").arg((b & r).width()).arg((b & r).height()))
                .arg(r.width())
                .arg(r.height());
    }
    return {};
}

void collect(const QWidget* parent, const QWidget* window, QStringList& out)
{
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // Child dialogs are windows of their own and are left out. isVisibleTo() tells whether the
        // widget would show once the window does, so this works before the window is shown, and
        // pages hidden behind the current tab are skipped.
        if (!w || w->isWindow() || !w->isVisibleTo(window))
            continue;
        if (!isHelper(w)) {
            const QString cut = cutFault(w, window);
            if (!cut.isEmpty()) {
                out << cut; // what it holds is cut with it
                continue;
            }
            for (const QString& f : {squeezedFault(w, false), captionFault(w), groupTitleFault(w)})
                if (!f.isEmpty())
                    out << f;
            if (auto* view = qobject_cast<const QAbstractItemView*>(w))
                out << cellFaults(view);
        }
        // This stands outside the helper test on purpose of reach: QTabWidget keeps its pages in a
        // child whose name starts with "qt_", and they would be missed if helpers ended the walk.
        if (!isComposite(w))
            collect(w, window, out);
    }
}

} // namespace

QString describe(const QWidget* w)
{
    // An object name ends the description at once, which also stops the climb through the parents
    // below at the first named ancestor.
    if (!w->objectName().isEmpty())
        return w->objectName();
    QString text;
    if (auto* l = qobject_cast<const QLabel*>(w))
        text = l->text();
    else if (auto* b = qobject_cast<const QAbstractButton*>(w))
        text = b->text();
    else if (auto* g = qobject_cast<const QGroupBox*>(w))
        text = g->title();
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (!text.trimmed().isEmpty())
        name += QLatin1Char(' ') + quoted(withoutMnemonic(text));
    // Unnamed widgets are placed by their parents, up to a named one or the window, as in: QLabel
    // "Rate" in QGroupBox "Bill" in billWindow.
    if (w->parentWidget() && !w->isWindow())
        name += QStringLiteral(" in ") + describe(w->parentWidget());
    return name;
}

QStringList widgetFaults(const QWidget* window)
{
    QStringList out;
    // The window is tested here because collect() looks only at the children of what it is given.
    const QString squeezed = squeezedFault(window, true);
    if (!squeezed.isEmpty())
        out << squeezed;
    collect(window, window, out);
    return out;
}

QStringList placementFaults(const QRect& frame, const QRect& area, const QString& areaName)
{
    QStringList out;
    // Size comes first, since a frame larger than the area can never lie within it and would
    // otherwise be reported for its position. At most one message results.
    if (frame.width() > area.width() || frame.height() > area.height())
        out << QStringLiteral("the window is %1x%2, larger than %3 (%4x%5)")
                   .arg(frame.width())
                   .arg(frame.height())
                   .arg(areaName)
                   .arg(area.width())
                   .arg(area.height());
    else if (!area.contains(frame))
        out << QStringLiteral("the window lies partly outside %1 (at %2,%3, %4x%5)")
                   .arg(areaName)
                   .arg(frame.x() - area.x())
                   .arg(frame.y() - area.y())
                   .arg(frame.width())
                   .arg(frame.height());
    return out;
}

} // namespace gallery
