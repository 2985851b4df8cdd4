#pragma once
// When the start-up reads a database file whole (DatabaseFileDamage) before
// the login. A small file is read at every start. A larger one (a year of a
// million weighings takes seconds) is read at the first start of a day, and
// at every start after a run that did not end (its lock was left behind:
// a crash, a power cut, a killed process), when damage is likeliest.
//
// Registry.ini keeps, per file, the day of its last clean check
// (StartUpCheck/<file name>) and the size up to which a file is read at
// every start (StartUp/CheckEveryStartUpToMB, default 64; 0 turns it off).
#include <QDate>
#include <QString>

class IntegritySchedule {
public:
    IntegritySchedule(bool earlierRunDidNotEnd, const QDate& today);

    bool due(const QString& file) const;
    // The file passed the check (or was repaired and checked) today.
    void passed(const QString& file) const;
    // The file was found damaged while in use: the next start reads it whole.
    static void checkAtNextStart(const QString& file);

private:
    bool m_unclean;
    QDate m_today;
};
