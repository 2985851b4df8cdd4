// The exit question while a bill run works: a program of its own (this one,
// run again with --exit-child) logs in to the year, opens the main window,
// the challan register (its period typed) and Bill Generation over the
// financial year with every party ticked, and starts the run; once the run
// has made half its bills, Exit on the toolbar is pressed and answered Yes,
// and the program ends as the program does (its event loop left, its main
// window and windows gone, its connections closed). This process times
// from the Yes to the child's end, and counts the message boxes the child
// was shown after the question (each answered at once as its default
// button: a clerk would have to answer each).
#include "Cases.h"
#include "billing/windows/frmBillGeneration.h"
#include "core/LoginState.h"
#include "core/routines/Dates.h"
#include "core/work/LongWork.h"
#include "platform/AppEnv.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridModel.h"
#include "shell/mainwindow/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>

#include <atomic>
#include <cstdio>
#include <memory>

namespace bench {

namespace {

// A click as a person's, the work it begins left running.
void press(QWidget* w)
{
    const QPoint at = w->rect().center();
    QMouseEvent down(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(w, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(w, &up);
}

QToolButton* exitButton(frmMain& m)
{
    for (auto* b : m.findChildren<QToolButton*>())
        if (b->text() == QLatin1String("Exit"))
            return b;
    return nullptr;
}

} // namespace

int exitQuestionChild()
{
    Ui::ScriptedUi ui;
    ui.answer(Ui::Answer::Yes); // the exit question
    auto main = std::make_unique<frmMain>();
    main->quitOnExit = true;
    main->showMaximized();
    const LoginState& s = ls();
    main->findChild<QAction*>(QStringLiteral("mnuChallanReg_1"))->trigger();
    if (QMdiSubWindow* sub = main->mdiArea()->currentSubWindow()) {
        sub->widget()->findChild<QLineEdit*>(QStringLiteral("txtFDate"))->setText(FormatDate(s.FinYearFrom));
        sub->widget()->findChild<QLineEdit*>(QStringLiteral("txtTDate"))->setText(FormatDate(s.FinYearTo));
    }
    auto* bills = qobject_cast<frmBillGeneration*>(main->OpenWindow(QStringLiteral("frmBillGeneration"), false));
    if (!bills) {
        std::fprintf(stderr, "no Bill Generation window\n");
        return 2;
    }
    QApplication::processEvents();
    bills->txtFDate->setText(FormatDate(s.FinYearFrom));
    bills->txtTDate->setText(FormatDate(s.FinYearTo));
    bills->txtBillDate->setText(FormatDate(s.FinYearTo));
    press(bills->cmdDetail);
    QElapsedTimer listing;
    listing.start();
    while (bills->grdParty->rows() <= bills->grdParty->fixedRows() && listing.elapsed() < 120000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    GridModel* list = bills->grdParty->gridModel();
    const int parties = bills->grdParty->rows() - bills->grdParty->fixedRows();
    for (int r = bills->grdParty->fixedRows(); r < bills->grdParty->rows(); ++r)
        list->setCheckState(r, 0, Qt::Checked);
    ui.clear();

    std::atomic<qint64> made{0};
    work::LongWork::setStepObserver([&made](const QString& step, qint64 done) {
        if (step == QLatin1String("Making the bills"))
            made = done;
    });
    // The wait windows that show after the Yes, and the text each showed
    // first (they are no message boxes: the scripted answers do not see
    // them).
    QStringList waits;
    QPointer<QWidget> waitShown;
    QTimer lookForWait;
    lookForWait.setInterval(50);
    QObject::connect(&lookForWait, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() != QLatin1String("frmServerWait") || !w->isVisible() || w == waitShown)
                continue;
            waitShown = w;
            const auto* text = w->findChild<QLabel*>(QStringLiteral("lblWait"));
            waits << w->windowTitle() + QStringLiteral(": ")
                         + (text ? text->text().section(QLatin1Char('\n'), 0, 1) : QString());
        }
    });
    qint64 yesAt = 0;
    QElapsedTimer run;
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (yesAt != 0 || made < parties / 2)
            return;
        look.stop();
        std::printf("run: %.1f s to %lld of %d parties\n", run.elapsed() / 1000.0, qlonglong(made.load()), parties);
        yesAt = QDateTime::currentMSecsSinceEpoch(); // the question answered at once
        lookForWait.start();
        press(exitButton(*main));
    });
    look.start();
    run.start();
    press(bills->cmdOk);
    const int code = QApplication::exec();
    main.reset(); // the program's end, as the start-up's owner ends it
    work::LongWork::setStepObserver({});
    QStringList after = ui.messages();
    if (!after.isEmpty() && after.front() == QLatin1String("Are You Sure You Want to Exit ?"))
        after.removeFirst();
    std::printf("yes-at %lld\nboxes %lld: %s\nwait-windows %lld: %s\n", qlonglong(yesAt), qlonglong(after.size()),
                qPrintable(after.join(QStringLiteral(" / ")).replace(QLatin1Char('\n'), QLatin1Char(' ')).left(300)),
                qlonglong(waits.size()),
                qPrintable(waits.join(QStringLiteral(" / ")).replace(QLatin1Char('\n'), QLatin1Char(' ')).left(300)));
    std::fflush(stdout);
    return code;
}

bool exitQuestion(QList<WaitLine>* out)
{
    const QString home = AppEnv::home();
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--home"), home, QStringLiteral("--exit-child")});
    if (!child.waitForStarted() || !child.waitForFinished(30 * 60 * 1000)) {
        std::fprintf(stderr, "the exit question's program did not run to its end\n");
        return false;
    }
    const qint64 endedAt = QDateTime::currentMSecsSinceEpoch();
    const QString said = QString::fromLocal8Bit(child.readAllStandardOutput());
    const QRegularExpressionMatch yes = QRegularExpression(QStringLiteral("yes-at (\\d+)")).match(said);
    const QRegularExpressionMatch boxes = QRegularExpression(QStringLiteral("boxes (\\d+): ([^\\n]*)")).match(said);
    const QRegularExpressionMatch ran = QRegularExpression(QStringLiteral("run: ([^\\n]*)")).match(said);
    const QRegularExpressionMatch waits =
        QRegularExpression(QStringLiteral("wait-windows (\\d+): ([^\\n]*)")).match(said);
    if (child.exitCode() != 0 || !yes.hasMatch() || yes.captured(1).toLongLong() == 0 || !boxes.hasMatch()) {
        std::fprintf(stderr, "the exit question's program said: %s\n", qPrintable(said));
        return false;
    }
    out->append({QStringLiteral("Exit answered Yes while a bill run works: to the program's end"),
                 double(endedAt - yes.captured(1).toLongLong()), -1,
                 QStringLiteral("%1 boxes after Yes%2, %3 wait windows%4; the run %5")
                     .arg(boxes.captured(1),
                          boxes.captured(2).isEmpty() ? QString() : QStringLiteral(" (") + boxes.captured(2) + ')',
                          waits.captured(1),
                          waits.captured(2).isEmpty() ? QString() : QStringLiteral(" (") + waits.captured(2) + ')',
                          ran.captured(1))});
    return true;
}

} // namespace bench
