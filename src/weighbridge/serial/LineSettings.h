#pragma once
// The serial control's settings string: "baud,parity,data bits,stop bits",
// for example "2400,N,8,1" or "9600,e,7,2", in any case.
#include <QString>
#include <QStringList>
#include <optional>

class QSerialPort;

struct LineSettings {
    enum class Parity { None, Even, Odd, Mark, Space };
    enum class StopBits { One, OneAndHalf, Two };

    qint32 baud = 9600;
    Parity parity = Parity::None;
    int dataBits = 8; // 4 to 8
    StopBits stopBits = StopBits::One;

    bool operator==(const LineSettings&) const = default;
};

// The four comma-separated parts, each trimmed: a positive whole baud rate,
// parity N, E, O, M or S, data bits 4 to 8, stop bits 1, 1.5 or 2. Anything
// else (a missing or extra part, a bad value) gives nullopt.
std::optional<LineSettings> parseLineSettings(const QString& text);

// Back to the text form, "2400,N,8,1".
QString lineSettingsText(const LineSettings& s);

// Programs an open port with each part in turn; a part the port refuses, or
// the line cannot do (4 data bits, 1.5 stop bits), is named in the result and
// the next part is still applied.
QStringList applyLineSettings(QSerialPort& port, const LineSettings& s);
