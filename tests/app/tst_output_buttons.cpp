// Every output of every window the program registers, pressed as a person
// presses it: the print, preview, export and grid format buttons and Ctrl+P
// in each grid. Each press must reach its output (a window, a file dialog or
// a message shows), a grid output window must be handed the pressing
// window's own grid through its typed request, and the print dialog's
// preview must never answer "There is no grid to print.".
#include "TestDb.h"
#include "WindowDriver.h"
#include "app/Registration.h"
#include "core/WindowRegistry.h"
#include "core/contracts/GridOutput.h"
#include "core/contracts/SlipPrintRequest.h"
#include "masters/lists/frmGrid.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "report_output/export/frmExport.h"
#include "report_output/gridformat/frmGridFormat.h"
#include "report_output/gridprint/frmFlxGridPrint.h"
#include "report_output/printoption/frmPrintOption.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <map>
#include <QTest>

namespace {

const QString kNoGrid = QStringLiteral("There is no grid to print.");

// What the grid output windows were handed, in the order they were made.
struct Taken {
    QString window;
    QPointer<Grid> grid;
};
std::vector<Taken>& taken()
{
    static std::vector<Taken> t;
    return t;
}

// An output window that notes the request it is handed.
template <class W>
class Noting : public W {
public:
    using W::W;
    void take(const contracts::GridOutputRequest& r) override
    {
        taken().push_back({this->objectName(), r.grid});
        W::take(r);
    }
};

// The output windows themselves, and the preview they open.
const QSet<QString>& outputWindows()
{
    static const QSet<QString> names = {"frmPrintOption", "frmExport", "frmGridFormat", "frmFlxGridPrint",
                                        "frmWinPreview"};
    return names;
}

QString captionOf(const QAbstractButton* b)
{
    QString c = b->text();
    c.remove(QLatin1Char('&'));
    c = c.trimmed();
    return c.isEmpty() ? b->toolTip().trimmed() : c;
}

bool isOutputButton(const QAbstractButton* b)
{
    static const QStringList captions = {"print", "preview", "export", "grid format", "print preview"};
    return captions.contains(captionOf(b).toLower());
}

// Outputs shown in the window itself, and how each tells it is shown.
const std::map<QString, std::function<bool(QWidget*)>>& shownInTheWindow()
{
    static const std::map<QString, std::function<bool(QWidget*)>> outputs = {
        {"frmGrid: Preview (cmdPreview)", [](QWidget* w) { return qobject_cast<frmGrid*>(w)->previewShown(); }},
    };
    return outputs;
}

// One press and what it showed; the print dialog has its preview pressed.
struct Press {
    QString what;
    std::vector<Ui::Shown> shown;
    size_t takenFrom = 0;
};

// Answers the output windows a press opens: the print dialog's preview is
// pressed (the preview window it opens is noted and closed, as every other
// window is).
void answerOutputs(Ui::ScriptedUi& ui)
{
    const auto click = [](QWidget* d, const char* name) {
        if (auto* b = d->findChild<QAbstractButton*>(QLatin1String(name)))
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
    };
    for (int i = 0; i < 4; ++i)
        ui.onModal([click](QWidget* d) {
            if (d->objectName() == QLatin1String("frmPrintOption")) {
                d->show();
                qotest::WindowDriver::worksEnded(); // the opening's reads, as the clerk waits for them
                // Draft text has no preview: the page printing has.
                auto* draft = d->findChild<QAbstractButton*>(QStringLiteral("chkDraftMode"));
                if (draft && draft->isChecked())
                    click(d, "chkDraftMode");
                click(d, "cmdPreview");
                d->hide();
            }
            return int(QDialog::Rejected);
        });
}

// The faults of one press, one line each.
QStringList faultsOf(const Press& p, QWidget* window)
{
    QStringList out;
    const auto self = shownInTheWindow().find(p.what);
    if (self != shownInTheWindow().end() ? !self->second(window) : p.shown.empty())
        out << p.what + ": nothing happened";
    static const QSet<QString> gridOutputs = {"frmPrintOption", "frmExport", "frmGridFormat", "frmFlxGridPrint"};
    QStringList handed;
    for (size_t i = p.takenFrom; i < taken().size(); ++i)
        handed << taken()[i].window;
    int previewsDue = 0;
    for (const Ui::Shown& s : p.shown) {
        if (s.kind == Ui::Shown::Message && s.text == kNoGrid)
            out << p.what + ": " + kNoGrid;
        if (s.kind == Ui::Shown::Modal && s.text == QLatin1String("frmPrintOption"))
            ++previewsDue;
        if (s.kind == Ui::Shown::Modal && s.text == QLatin1String("frmWinPreview"))
            --previewsDue;
        // A grid output window shown without its request has no grid.
        if (s.kind == Ui::Shown::Modal && gridOutputs.contains(s.text) && !handed.removeOne(s.text))
            out << p.what + ": " + s.text + " was shown without its request";
    }
    if (previewsDue > 0) {
        QStringList said;
        for (const Ui::Shown& s : p.shown)
            said << s.text;
        out << p.what + ": the print dialog's preview showed no pages (" + said.join(" | ") + ")";
    }
    for (size_t i = p.takenFrom; i < taken().size(); ++i) {
        const Taken& t = taken()[i];
        if (!t.grid)
            out << p.what + ": " + t.window + " was handed no grid";
        else if (!window->isAncestorOf(t.grid))
            out << p.what + ": " + t.window + " was handed a grid of another window";
    }
    return out;
}

} // namespace

class tst_OutputButtons : public QObject {
    Q_OBJECT

private slots:
    void everyOutputReachesIt();
};

void tst_OutputButtons::everyOutputReachesIt()
{
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    WindowRegistry::clear();
    RegisterAllWindows();
    WindowRegistry::add<Noting<frmPrintOption>>("frmPrintOption");
    WindowRegistry::add<Noting<frmExport>>("frmExport");
    WindowRegistry::add<Noting<frmGridFormat>>("frmGridFormat");
    WindowRegistry::add<Noting<frmFlxGridPrint>>("frmFlxGridPrint");

    QStringList faults;
    QSet<QString> pressed;
    QString current;
    QPointer<QWidget> underTest;
    // A dialog run past the scripted UI service would wait for a person:
    // it is named as a fault and closed. The window under test is no such
    // dialog, modal as it may be shown.
    QTimer stray;
    QObject::connect(&stray, &QTimer::timeout, [&] {
        if (QWidget* m = QApplication::activeModalWidget(); m && m != underTest) {
            faults << current + ": " + QLatin1String(m->metaObject()->className()) +
                          " was run past the scripted UI service";
            if (auto* d = qobject_cast<QDialog*>(m))
                d->reject();
            else
                m->close();
        }
    });
    stray.start(1000);
    for (const QString& name : WindowRegistry::names()) {
        if (outputWindows().contains(name))
            continue;
        Ui::ScriptedUi opening; // whatever the window asks on opening gets its default answer
        QPointer<QWidget> w = WindowRegistry::create(name, nullptr);
        if (!w)
            continue;
        // The slip and invoice print dialogs are outputs too: their openers
        // hand them the documents to print, and their openers' buttons are
        // pressed here.
        if (dynamic_cast<SlipPrintWindow*>(w.data())) {
            delete w.data();
            continue;
        }
        underTest = w;
        w->show();
        QApplication::setActiveWindow(w);
        QApplication::processEvents();
        if (!w || !w->isVisible()) {
            delete w.data();
            continue;
        }
        const auto press = [&](const QString& what, const std::function<void()>& act) {
            Ui::ScriptedUi ui;
            answerOutputs(ui);
            Press p{name + ": " + what, {}, taken().size()};
            current = p.what;
            act();
            p.shown = ui.shown();
            if (w)
                faults << faultsOf(p, w);
            pressed << p.what;
        };
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            if (!w)
                break;
            if (!isOutputButton(b) || !b->isVisible() || !b->isEnabled())
                continue;
            const QPointer<QAbstractButton> guard(b);
            press(captionOf(b) + " (" + b->objectName() + ")", [&] {
                QTest::mouseClick(guard, Qt::LeftButton, {}, QPoint(4, guard->height() / 2));
                QVERIFY(qotest::WindowDriver::worksEnded()); // the export's end tells it
            });
        }
        // Work that ran on its thread while the events went on (an export)
        // hands the window the platform's word of an output dialog closed
        // before it, which leaves no window active here; the clerk is back in
        // this one for Ctrl+P.
        if (w && !w->isActiveWindow())
            QApplication::setActiveWindow(w);
        for (Grid* g : w ? w->findChildren<Grid*>() : QList<Grid*>()) {
            if (!w)
                break;
            if (!g->isVisible() || !g->isEnabled())
                continue;
            g->setFocus();
            if (QApplication::focusWidget() != g && !g->isAncestorOf(QApplication::focusWidget()))
                continue;
            Ui::ScriptedUi ui;
            answerOutputs(ui);
            const size_t before = taken().size();
            current = name + ": Ctrl+P";
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
            // Ctrl+P is a grid output where the window gives it one.
            if (ui.shown().empty())
                continue;
            const Press p{name + ": Ctrl+P (" + g->objectName() + ")", ui.shown(), before};
            if (w)
                faults << faultsOf(p, w);
            pressed << p.what;
        }
        delete w.data();
    }
    WindowRegistry::clear();

    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    // The e-invoice list reaches all three of its outputs.
    for (const char* what : {"frmEInvoice: Print (cmdPrint)", "frmEInvoice: Grid Format (cmdGridFormat)",
                             "frmEInvoice: Ctrl+P (grdReport)"})
        QVERIFY2(pressed.contains(QLatin1String(what)), what);
    qInfo("%d outputs pressed", int(pressed.size()));
}

QTEST_MAIN(tst_OutputButtons)
#include "tst_output_buttons.moc"
