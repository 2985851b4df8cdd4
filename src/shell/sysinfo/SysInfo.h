#pragma once
// The system-information program of the splash window, found through the
// settings that stand in for the registry.
#include <QString>

namespace sysinfo {

// Reads a value of a key under a root ("HKEY_LOCAL_MACHINE") from the
// registry settings; the key's parts may be separated by '\' or '/'. A text
// value gives its text without a closing zero, a number its decimal digits.
// True when read; otherwise the result becomes "" and the answer is false. A
// value longer than the 1024-character buffer is not read.
bool GetKeyValue(const QString& root, const QString& key, const QString& valueName, QString& result);

// The program to run: the MSINFO key's PATH value, else the MSINFO32.EXE of
// the "Shared Tools Location" folder when that file exists; "" when neither.
QString SysInfoProgram();

// Starts the program found; false (nothing started) when there is none or it
// does not start.
bool StartSysInfoProgram();

} // namespace sysinfo
