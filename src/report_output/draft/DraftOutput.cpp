/*
 * Carries a draft text buffer to the printer by way of a file. printDraft cuts the buffer to the
 * chosen pages, writes the result to the command's file and only then starts the program, so a
 * failed write starts nothing. The functions share no state: the command, normally read from the
 * settings, is passed in.
 */
#include "DraftOutput.h"

#include "core/routines/Numbers.h"
#include "platform/AppEnv.h"
#include "platform/PrivateFiles.h"
#include "platform/print/PrinterCodes.h"

#include <QFile>
#include <QProcess>

namespace report_output {

DraftPrintCommand DraftPrintCommand::fromSettings()
{
    const auto reg = AppEnv::registry();
    DraftPrintCommand cmd;
    cmd.program = reg->value(QStringLiteral("DraftPrint/Program"), QStringLiteral("lp")).toString();
    cmd.arguments = reg->value(QStringLiteral("DraftPrint/Arguments"), QStringList{QStringLiteral("-o"), QStringLiteral("raw")})
                        .toStringList();
    cmd.file = reg->value(QStringLiteral("DraftPrint/File"), AppEnv::path(QStringLiteral("Scan.Dat"))).toString();
    return cmd;
}

QStringList draftLinesToPrint(const QStringList& lines, const DraftPageRange& range)
{
    if (range.allPages || lines.isEmpty())
        return lines;
    // The limits stay fractional, so a From of 1.5 begins with page 2.
    const double from = std::max(Val(range.fromText), 1.0);
    const double to = Val(range.toText);
    // The first line sets the printer up (the pitch) and goes with any range;
    // a page runs to its form feed.
    QStringList out{lines.first()};
    int page = 1;
    for (qsizetype n = 1; n < lines.size(); ++n) {
        // Tested before the form feed raises the count, so a feed belongs to the page it ends. For
        // the lines setup, A, feed, B, feed, page 2 alone gives setup, B, feed.
        if (page >= from && page <= to)
            out.append(lines.at(n));
        if (lines.at(n) == PrinterCodes::formFeed())
            ++page;
    }
    return out;
}

bool writeDraftFile(const QString& path, const QStringList& lines, QString* error)
{
    PrivateSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toLatin1() + "\r\n";
    f.write(bytes);
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

bool printDraft(const QStringList& lines, const DraftPageRange& range, const QString& copiesText,
                const DraftPrintCommand& command, QString* error)
{
    if (!writeDraftFile(command.file, draftLinesToPrint(lines, range), error))
        return false;
    if (command.program.isEmpty())
        return true;
    // Zero or fewer copies start nothing and still count as success, with the file written.
    const qint64 copies = CInt(Val(copiesText));
    for (qint64 i = 0; i < copies; ++i) {
        // All copies read the same file. When a start fails, the copies started earlier go on.
        if (!QProcess::startDetached(command.program, command.arguments + QStringList{command.file})) {
            if (error)
                *error = QStringLiteral("The print command %1 could not be started.").arg(command.program);
            return false;
        }
    }
    return true;
}

} // namespace report_output
