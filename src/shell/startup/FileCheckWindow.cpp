/*
 * Runs a check on a worker thread while a local event loop keeps the window painting, then returns
 * the check's text.
 */
#include "FileCheckWindow.h"

#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

QString RunFileCheck(const QString& file, const std::function<QString()>& check)
{
    QString result;
    std::unique_ptr<QThread> worker(QThread::create([&] { result = check(); }));
    QDialog window;
    window.setObjectName(QStringLiteral("frmFileCheck"));
    window.setWindowTitle(QStringLiteral("Quarry Office"));
    window.setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto* layout = new QVBoxLayout(&window);
    auto* text = new QLabel(QStringLiteral("Checking the database file %1 ...").arg(QDir::toNativeSeparators(file)),
                            &window);
    text->setObjectName(QStringLiteral("lblFile"));
    auto* bar = new QProgressBar(&window);
    bar->setObjectName(QStringLiteral("prgCheck"));
    bar->setRange(0, 0); // a moving bar: the read gives no measure of how far it is
    layout->addWidget(text);
    layout->addWidget(bar);

    QEventLoop loop;
    // The signal comes from the worker, so quit is queued to this thread: a check that ends before
    // exec begins still ends the loop.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    // The window is the timer's context, so when the check ends sooner its destruction cancels the
    // show.
    QTimer::singleShot(400, &window, [&window] { window.show(); });
    worker->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // After this the worker no longer writes result, and the thread object may be deleted.
    worker->wait();
    return result;
}
