// Shows every window the program registers, in each of its modes and filled
// as its opener and a clerk fill it, on a 1366x768 screen with no display:
// one picture per window and mode, one per printed page layout, an index
// page beside them, and the layout faults a person would notice.
//
//   window_gallery --home DIR [--out DIR] [--weighings N] [--only NAME,...]
//
// A new data folder is set up and filled by the data generator first. Exit
// code 0: no findings; 1: findings (printed); 2: the gallery could not run.
#include "BillPages.h"
#include "Gallery.h"
#include "GalleryData.h"
#include "app/Registration.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "platform/AppEnv.h"
#include "platform/OffscreenScreen.h"
#include "platform/Ui.h"
#include "shell/mainwindow/frmMain.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <cstdio>

namespace {

constexpr int kScreenWidth = 1366;
constexpr int kScreenHeight = 768;

// The offscreen platform says at every window what it cannot do for it (pass
// size hints on, raise it); nothing here needs that.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text.startsWith(QLatin1String("This plugin does not support")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

int failed(const QString& text)
{
    std::fprintf(stderr, "window_gallery: %s\n", qPrintable(text));
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    platform::OffscreenScreen screen(kScreenWidth, kScreenHeight);
    if (!screen.ok())
        return failed(QStringLiteral("cannot write the screen description"));
    qInstallMessageHandler(quietHandler);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QuarryOffice"));
    QApplication::setOrganizationName(QStringLiteral("QuarryOffice"));
    // As the program: password boxes show each typed character as "X".
    app.setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 88; }"));

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Pictures of every window, with the layout faults found."));
    p.addHelpOption();
    p.addOption({QStringLiteral("home"), QStringLiteral("Data folder; set up and filled when new."), QStringLiteral("DIR")});
    p.addOption({QStringLiteral("out"), QStringLiteral("Folder of the pictures and index.html (default DIR/gallery)."),
                 QStringLiteral("OUT")});
    p.addOption({QStringLiteral("weighings"), QStringLiteral("Weighings of a new data folder (default 200)."),
                 QStringLiteral("N"), QStringLiteral("200")});
    p.addOption({QStringLiteral("only"), QStringLiteral("Only these windows (names separated by commas)."),
                 QStringLiteral("NAMES")});
    p.process(app);
    if (!p.isSet(QStringLiteral("home")))
        return failed(QStringLiteral("--home DIR is needed"));

    const QString home = QDir(p.value(QStringLiteral("home"))).absolutePath();
    const QString out = QDir(p.isSet(QStringLiteral("out")) ? p.value(QStringLiteral("out"))
                                                             : QDir(home).filePath(QStringLiteral("gallery")))
                            .absolutePath();
    if (!QDir().mkpath(out))
        return failed(QStringLiteral("cannot make the folder %1").arg(out));

    // Nothing waits for a person: a message shown outside the windows looked
    // at (opening the data folder, the main window) is answered and printed.
    Ui::ScriptedUi responder;
    QString error;
    if (!gallery::prepareDataFolder(home, p.value(QStringLiteral("weighings")).toInt(), &error)
        || !gallery::openAsLogin(&error) || !gallery::addSampleRows(&error))
        return failed(error);
    AppEnv::forceInternet(true);
    SetPrinterStrings();
    RegisterAllWindows();

    QStringList names = WindowRegistry::names();
    if (p.isSet(QStringLiteral("only"))) {
        const QStringList only = p.value(QStringLiteral("only")).split(QLatin1Char(','), Qt::SkipEmptyParts);
        names.erase(std::remove_if(names.begin(), names.end(),
                                   [&](const QString& n) { return !only.contains(n, Qt::CaseInsensitive); }),
                    names.end());
    }

    // The main window as the login leaves it, over the whole screen.
    frmMain stage;
    stage.ShowLoginValues();
    stage.setGeometry(QApplication::primaryScreen()->availableGeometry());
    stage.show();
    gallery::settle();

    gallery::Gallery g(&stage, out);
    std::vector<gallery::WindowResult> results;
    for (const QString& name : names) {
        std::fprintf(stderr, "window_gallery: %s\n", qPrintable(name));
        results.push_back(g.capture(name));
    }
    std::vector<gallery::PageShot> pages;
    std::vector<gallery::PageFamily> families = gallery::slipPageFamilies();
    for (gallery::PageFamily& family : gallery::billAndReportPageFamilies())
        families.push_back(std::move(family));
    for (gallery::PageFamily& family : gallery::billPageFamilies())
        families.push_back(std::move(family));
    for (gallery::PageFamily& family : gallery::returnPageFamilies())
        families.push_back(std::move(family));
    for (const gallery::PageFamily& family : families) {
        std::fprintf(stderr, "window_gallery: page %s\n", qPrintable(family.name));
        pages.push_back(gallery::drawPages(family, out));
    }
    if (!gallery::writeIndex(out, results, QSize(kScreenWidth, kScreenHeight), &error, pages))
        return failed(QStringLiteral("cannot write the index: ") + error);

    for (const Ui::Shown& shown : responder.shown())
        std::fprintf(stderr, "window_gallery: shown on the way: %s %s\n", qPrintable(shown.title),
                     qPrintable(shown.text));
    const QStringList findings = gallery::findingLines(results) + gallery::pageFindingLines(pages);
    for (const QString& f : findings)
        std::printf("%s\n", qPrintable(f));
    std::printf("window_gallery: %d windows, %d page layouts, %d findings; %s\n", int(results.size()),
                int(pages.size()), int(findings.size()),
                qPrintable(QDir(out).filePath(QStringLiteral("index.html"))));
    return findings.isEmpty() ? 0 : 1;
}
