/*
 * Helpers that windows call on their controls and on the display: they fit column widths, restyle
 * list items, lock input and read or change the screen size. They keep no state between calls.
 * LockChildControls gathers the widgets inside a window and passes them to LockControls, and both
 * rely on isInputControl to tell which widgets count. SetScreenResolution runs an external command
 * taken from the settings and waits for it to end.
 */
#include "WidgetUtility.h"

#include "Utility.h"
#include "platform/AppEnv.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTextEdit>
#include <QTreeView>
#include <QTreeWidgetItem>

void ProperCaseText(QLineEdit* box)
{
    if (box)
        box->setText(ProperCase(box->text()));
}

void AutoSizeListViewColumns(QTreeView* view)
{
    if (!view || !view->header())
        return;
    QHeaderView* h = view->header();
    // sizeHintForColumn is public in QAbstractItemView but protected in QTreeView, so the call
    // goes through the base class.
    const QAbstractItemView* v = view;
    for (int i = 0; i < h->count(); ++i)
        h->resizeSection(i, qMax(h->sectionSizeHint(i), v->sizeHintForColumn(i)));
}

void GetScreenResolution(int& width, int& height)
{
    width = height = 0;
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s)
        return;
    // QScreen::size is in device-independent pixels: 1280 x 720 at a ratio of 1.5 gives 1920 x
    // 1080.
    const QSize size = s->size() * s->devicePixelRatio();
    width = size.width();
    height = size.height();
}

bool SetScreenResolution(int width, int height, QString* message)
{
    const QString pattern = AppEnv::registry()
                                ->value(QStringLiteral("Display/ResolutionCommand"), QStringLiteral("xrandr -s %1x%2"))
                                .toString();
    // With the default pattern, 1024 and 768 give "xrandr -s 1024x768": program xrandr, arguments
    // -s and 1024x768.
    QStringList args = QProcess::splitCommand(pattern.arg(width).arg(height));
    const QString program = args.isEmpty() ? QString() : args.takeFirst();
    const auto fail = [&](const QString& text) {
        if (message)
            *message = text;
        return false;
    };
    if (program.isEmpty() || (QStandardPaths::findExecutable(program).isEmpty() && !QFileInfo::exists(program)))
        return fail(QStringLiteral("The display cannot be changed: the program \"%1\" is not available.").arg(program));
    // Blocks until the program ends. A program that cannot start or that crashes gives a negative
    // result, so this test covers those cases as well as a failing exit code.
    if (QProcess::execute(program, args) != 0)
        return fail(QStringLiteral("The display could not be changed to %1 x %2.").arg(width).arg(height));
    return true;
}

void SetListItemStyle(QTreeWidgetItem* item, bool bold, const QColor& colour)
{
    if (!item)
        return;
    for (int c = 0; c < item->columnCount(); ++c) {
        if (item->text(c).isEmpty())
            continue;
        QFont f = item->font(c);
        f.setBold(bold);
        item->setFont(c, f);
        item->setForeground(c, colour);
    }
}

static bool isInputControl(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QAbstractButton*>(w)
        || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

void LockControls(const QList<QWidget*>& controls, bool lock)
{
    for (QWidget* w : controls)
        if (w && isInputControl(w))
            w->setEnabled(!lock);
}

void LockChildControls(QWidget* window, bool lock)
{
    if (!window)
        return;
    QList<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // The parts of a control (the edit of a combo box, a list's scroll
        // bars) follow their control.
        bool part = false;
        // The climb stops below the window, so a window that is itself an input control does not
        // turn its children into parts.
        for (QWidget* p = w->parentWidget(); p && p != window && !part; p = p->parentWidget())
            part = isInputControl(p);
        if (!part)
            controls << w;
    }
    LockControls(controls, lock);
}
