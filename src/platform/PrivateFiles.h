#pragma once
// Every file and folder the program writes is its owner's alone: invoices,
// exports, workbooks, backups, findings, logs. New ones are made so by the
// process's file-creation mask, set once when the data folder is taken; a
// file written over keeps no wider permissions than its owner's.
#include <QSaveFile>
#include <QString>

namespace PrivateFiles {

// From now on every file and folder this process makes is readable and
// writable by its owner only (the mask is inherited by the programs it
// starts).
void ownerOnlyFromNowOn();
// Takes every permission of the group and the others away from the file
// or folder; true when none is left.
bool ownerOnly(const QString& path);

} // namespace PrivateFiles

// A QSaveFile whose file ends its owner's alone, also where it replaces a
// file others could read (a plain QSaveFile keeps the replaced file's
// permissions).
class PrivateSaveFile : public QSaveFile {
public:
    using QSaveFile::QSaveFile;
    bool open(OpenMode mode) override;
};
