/*
 * Has Python or LibreOffice write workbooks as child programs. Each request ends in run, which
 * turns a program that does not start or that fails into false and a message in *why. The callers
 * must pass a valid why, since it is written without a check, and it is left alone on success.
 */
#include "Workbooks.h"

#include "ChildProgram.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace qotest {

namespace {

bool run(const QString& program, const QStringList& args, QString* why)
{
    ChildOptions options(300000);
    options.mergeErrors = true;
    const ChildRun run = runChild(program, args, options);
    if (!run.started) {
        *why = run.why;
        return false;
    }
    if (!run.ok()) {
        *why = program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(run.output);
        return false;
    }
    return true;
}

} // namespace

bool pythonWorkbook(const QStringList& args, QString* why)
{
    // The system's Python, whose packages (openpyxl) the test machines install.
    const QString python =
        QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
    // QO_SOURCE_DIR must name the source tree, as the script's path is built from it.
    const QString script = qEnvironmentVariable("QO_SOURCE_DIR") + QStringLiteral("/tests/support/workbooks.py");
    return run(python, QStringList{script} + args, why);
}

bool openpyxlWorkbook(const QString& path, const QJsonArray& rows, QString* why)
{
    // The rows go beside the workbook: a.xlsx gets a.xlsx.rows.json, which stays there afterwards.
    const QString json = path + QStringLiteral(".rows.json");
    QFile f(json);
    if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(rows).toJson()) < 0) {
        *why = f.errorString();
        return false;
    }
    // Closing writes out what is still buffered, so the script finds the whole file.
    f.close();
    return pythonWorkbook({QStringLiteral("openpyxl"), path, json}, why);
}

bool libreOfficeCopy(const QString& source, const QString& folder, QString* copy, QString* why)
{
    QString office = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    if (office.isEmpty())
        office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty()) {
        *why = QStringLiteral("LibreOffice is not installed (libreoffice-calc-nogui)");
        return false;
    }
    // A profile of its own, so that runs side by side do not share one.
    QTemporaryDir profile;
    QDir().mkpath(folder);
    if (!run(office,
             {QStringLiteral("--headless"), QStringLiteral("--norestore"),
              QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
              QStringLiteral("--convert-to"), QStringLiteral("xlsx"), QStringLiteral("--outdir"), folder, source},
             why))
        return false;
    *copy = QDir(folder).filePath(QFileInfo(source).completeBaseName() + QStringLiteral(".xlsx"));
    // Success of the program is not taken as proof of a file. Only the last suffix is replaced, so
    // report.v2.ods is looked for as report.v2.xlsx, and *copy holds that path even when the check
    // fails.
    if (!QFileInfo::exists(*copy)) {
        *why = QStringLiteral("LibreOffice wrote no ") + *copy;
        return false;
    }
    return true;
}

} // namespace qotest
