#pragma once
// The text of one indicator frame and of the noise between frames.
#include <QByteArray>
#include <QString>
#include <optional>

// Backslash escapes of a command-line text: \xHH, \r, \n, \t, \0, \\.
// nullopt for a broken escape.
std::optional<QByteArray> unescape(const QString& text);

// One frame from a template (already unescaped): %w the weight's digits
// zero-padded to `digits`, %r the same digits in reverse order, %s the sign
// ('+' or '-'), %b the sign as a blank or '-', %% a percent sign; any other
// byte is sent as it is.
QByteArray buildFrame(const QByteArray& pattern, qint64 weight, int digits);
