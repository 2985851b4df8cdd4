#pragma once
// quarryoffice --home DIR --setup --company NAME --year 2026-2027
//              --site-password-file FILE --user NAME --password-file FILE
// sets up a new data folder without a window. A password file's first line is
// the password; "-" reads it from the next line of standard input (the site
// password first). --site-password PW and --password PW still work, with a
// warning: other users of the computer can read a command line.
class QCommandLineParser;

void addScriptedSetupOptions(QCommandLineParser& p);
int runScriptedSetup(const QCommandLineParser& p);
