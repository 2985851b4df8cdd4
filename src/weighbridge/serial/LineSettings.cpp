/*
 * Converts the serial settings between text and LineSettings and programs them onto a port.
 * Reading the text is all or nothing: one bad part discards the rest. Applying is lenient: each
 * setting is tried and problems come back as notes, so an empty list means nothing was refused or
 * replaced. A text can therefore parse well and still draw notes, as "2400,N,4,1" does for its
 * data bits.
 */
#include "LineSettings.h"

#include <QSerialPort>

std::optional<LineSettings> parseLineSettings(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    // The split keeps empty parts: "2400,N,8" has three and stops here, while "2400,N,8," has four
    // and fails at the stop bits.
    if (parts.size() != 4)
        return std::nullopt;
    LineSettings s;

    bool ok = false;
    const QString baud = parts[0].trimmed();
    s.baud = baud.toInt(&ok);
    // toInt reads "+2400" as 2400, so the sign is looked for in the text; a minus sign falls to
    // the range test.
    if (!ok || s.baud <= 0 || baud.startsWith(QLatin1Char('+')))
        return std::nullopt;

    const QString parity = parts[1].trimmed().toUpper();
    if (parity == QLatin1String("N"))
        s.parity = LineSettings::Parity::None;
    else if (parity == QLatin1String("E"))
        s.parity = LineSettings::Parity::Even;
    else if (parity == QLatin1String("O"))
        s.parity = LineSettings::Parity::Odd;
    else if (parity == QLatin1String("M"))
        s.parity = LineSettings::Parity::Mark;
    else if (parity == QLatin1String("S"))
        s.parity = LineSettings::Parity::Space;
    else
        return std::nullopt;

    const QString bits = parts[2].trimmed();
    // Compared as a single character, so "08" is refused although its value would fit.
    if (bits.size() != 1 || bits[0] < QLatin1Char('4') || bits[0] > QLatin1Char('8'))
        return std::nullopt;
    s.dataBits = bits[0].unicode() - '0';

    const QString stop = parts[3].trimmed();
    if (stop == QLatin1String("1"))
        s.stopBits = LineSettings::StopBits::One;
    else if (stop == QLatin1String("1.5"))
        s.stopBits = LineSettings::StopBits::OneAndHalf;
    else if (stop == QLatin1String("2"))
        s.stopBits = LineSettings::StopBits::Two;
    else
        return std::nullopt;
    return s;
}

QString lineSettingsText(const LineSettings& s)
{
    // Indexed by the enum's value, so the order must follow LineSettings::Parity: Odd is 2 and
    // gives 'O'.
    static const char parity[] = {'N', 'E', 'O', 'M', 'S'};
    const char* stop = s.stopBits == LineSettings::StopBits::One          ? "1"
                       : s.stopBits == LineSettings::StopBits::OneAndHalf ? "1.5"
                                                                          : "2";
    return QStringLiteral("%1,%2,%3,%4")
        .arg(s.baud)
        .arg(QLatin1Char(parity[static_cast<int>(s.parity)]))
        .arg(s.dataBits)
        .arg(QLatin1String(stop));
}

namespace {

QSerialPort::Parity qtParity(LineSettings::Parity p)
{
    switch (p) {
    case LineSettings::Parity::None: return QSerialPort::NoParity;
    case LineSettings::Parity::Even: return QSerialPort::EvenParity;
    case LineSettings::Parity::Odd: return QSerialPort::OddParity;
    case LineSettings::Parity::Mark: return QSerialPort::MarkParity;
    case LineSettings::Parity::Space: return QSerialPort::SpaceParity;
    }
    // Reached only by a value outside the enum.
    return QSerialPort::NoParity;
}

} // namespace

QStringList applyLineSettings(QSerialPort& port, const LineSettings& s)
{
    QStringList notes;
    // The port's error text is read straight after the setter, before the next one can replace it.
    auto check = [&](bool ok, const QString& what) {
        if (!ok)
            notes << QStringLiteral("%1 refused: %2").arg(what, port.errorString());
    };
    check(port.setBaudRate(s.baud), QStringLiteral("baud rate %1").arg(s.baud));
    // Qt's data bits start at 5; for 4 no setter is called and the port keeps the data bits it
    // had.
    if (s.dataBits < QSerialPort::Data5)
        notes << QStringLiteral("%1 data bits not supported").arg(s.dataBits);
    else
        check(port.setDataBits(static_cast<QSerialPort::DataBits>(s.dataBits)),
              QStringLiteral("%1 data bits").arg(s.dataBits));
    check(port.setParity(qtParity(s.parity)), QStringLiteral("parity"));
    // The serial lines here know no 1.5 stop bits (Qt accepts the value and
    // programs one): the port runs with one, which a receiver cannot tell apart.
    if (s.stopBits == LineSettings::StopBits::OneAndHalf)
        notes << QStringLiteral("1.5 stop bits not supported; 1 used");
    // Everything but Two is sent as one stop bit, 1.5 included.
    check(port.setStopBits(s.stopBits == LineSettings::StopBits::Two ? QSerialPort::TwoStop : QSerialPort::OneStop),
          QStringLiteral("stop bits"));
    return notes;
}
