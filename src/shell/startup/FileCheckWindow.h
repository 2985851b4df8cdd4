#pragma once
// The small window the start shows while it reads a database file whole: the
// file's name and a moving bar. The read runs on a thread of its own, so the
// window keeps painting; it shows only when the read takes longer than a
// moment.
#include <QString>
#include <functional>

// Runs check (on another thread) and returns what it returns.
QString RunFileCheck(const QString& file, const std::function<QString()>& check);
