/*
 * Lays out one field of a character-mode line and returns only the piece to append, never the line
 * so far. The two public functions differ in their alignment codes: each maps its code to a Field
 * and hands over to pad(), which formats, trims, cuts or fills the text and then adds the blanks
 * that reach the start column.
 */
#include "DraftText.h"

#include "core/routines/Numbers.h"

#include <cmath>

namespace {

enum class Field { Left, LeftTrimBoth, Centre, Right, None };

// Takes off blanks only; tabs and other white space count as text.
QString trimEnd(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}

QString trimBoth(const QString& s)
{
    qsizetype a = 0;
    while (a < s.size() && s.at(a) == QLatin1Char(' '))
        ++a;
    return trimEnd(s.mid(a));
}

// A number formatted with the picture; a text that is no number stays as it is.
QString formatted(const QString& text, const QString& format)
{
    bool isNumber = false;
    text.trimmed().toDouble(&isNumber);
    if (!isNumber)
        return text;
    return Format(ValDec(text), format);
}

QString pad(Field kind, QString& text, int startColumn, int width, const QString& lineSoFar, const QString& format)
{
    // Formatting comes first, so that the width is measured on the formatted characters.
    if (!format.isEmpty())
        text = formatted(text, format);
    QString field;
    if (width < 0)
        width = 0;
    switch (kind) {
    case Field::Left:
    case Field::LeftTrimBoth: {
        const QString t = kind == Field::Left ? trimEnd(text) : trimBoth(text);
        field = t.size() >= width ? text.left(width) : t + QString(width - t.size(), QLatin1Char(' '));
        break;
    }
    case Field::Centre: {
        const QString t = trimBoth(text);
        // Blanks go in front only, so a centred field can be shorter than its width. Halves round
        // to the even number: "abc" in 10 gets rint(3.5) = 4 blanks, in 8 it gets rint(2.5) = 2.
        if (t.size() >= width)
            field = text.left(width);
        else
            field = QString(int(std::rint((width - t.size()) / 2.0)), QLatin1Char(' ')) + t;
        break;
    }
    case Field::Right: {
        const QString t = trimBoth(text);
        field = t.size() >= width ? text.left(width) : QString(width - t.size(), QLatin1Char(' ')) + t;
        break;
    }
    case Field::None:
        break;
    }
    // With start column 10 and a line of 6 characters, 4 blanks go in front; a line already at or
    // past the column gets none and the field follows it directly.
    if (lineSoFar.size() < startColumn)
        field.prepend(QString(startColumn - lineSoFar.size(), QLatin1Char(' ')));
    return field;
}

} // namespace

QString PadGridText(int alignment, QString& text, int startColumn, int width, const QString& lineSoFar,
                    const QString& format)
{
    // A code outside 0 to 9 stays None: the text is still formatted, but only the blanks up to the
    // start column are returned.
    Field kind = Field::None;
    if ((alignment >= 0 && alignment <= 2) || alignment == 9)
        kind = Field::Left;
    else if (alignment >= 3 && alignment <= 5)
        kind = Field::Centre;
    else if (alignment >= 6 && alignment <= 8)
        kind = Field::Right;
    return pad(kind, text, startColumn, width, lineSoFar, format);
}

QString PadText(int alignment, QString& text, int startColumn, int width, const QString& lineSoFar,
                const QString& format)
{
    const Field kind = alignment == 0 ? Field::LeftTrimBoth
                       : alignment == 1 ? Field::Right
                       : alignment == 2 ? Field::Centre
                                        : Field::None;
    return pad(kind, text, startColumn, width, lineSoFar, format);
}
