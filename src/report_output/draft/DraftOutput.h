#pragma once
// Sending a draft text buffer to the printer: the lines are written to a
// file, and the print command is started once per copy with the file's path
// as its last argument, so the bytes reach the printer unchanged. The
// command is a program with a list of arguments (no shell is involved) kept
// in the settings:
//   DraftPrint/Program    default "lp"
//   DraftPrint/Arguments  default "-o", "raw" (e.g. add "-d", "<printer>")
//   DraftPrint/File       default Scan.Dat in the data folder
// An empty program writes the file only, for a printer that reads a file.
#include <QString>
#include <QStringList>

namespace report_output {

struct DraftPrintCommand {
    QString program;
    QStringList arguments;
    QString file;

    // The command as the settings give it.
    static DraftPrintCommand fromSettings();
};

struct DraftPageRange {
    bool allPages = true;
    QString fromText; // the page boxes
    QString toText;
};

// The buffer lines of a page range: every line for all pages, else the
// first line (the printer's pitch) and the pages From to To as the buffer
// holds them, each page up to and including its form feed. Pages beyond the
// buffer are left out; a From below 1 counts as 1.
QStringList draftLinesToPrint(const QStringList& lines, const DraftPageRange& range);

// Writes each line followed by CR LF, one byte per character (Latin-1), in
// place of the file's old contents. False with the reason on failure.
bool writeDraftFile(const QString& path, const QStringList& lines, QString* error = nullptr);

// The print action's output step: writes the file and starts the command
// once for each copy (the copies box rounded, halves to even) without
// waiting for it. False with the reason when the file could not be written
// or the command could not be started.
bool printDraft(const QStringList& lines, const DraftPageRange& range, const QString& copiesText,
                const DraftPrintCommand& command, QString* error = nullptr);

} // namespace report_output
