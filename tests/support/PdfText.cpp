/*
 * Runs pdftotext on a PDF and judges what comes back. The plain text is split into pages, while
 * the -bbox output becomes words with boxes, which wordClashes compares in pairs and wordFaults
 * also searches for the words of expected texts. A failed run gives an empty result, and
 * wordFaults reports that as a fault, so an unreadable file does not pass as one without clashes.
 */
#include "PdfText.h"

#include "ChildProgram.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace qotest {

QString pdfText(const QString& file)
{
    const ChildRun run = runChild(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")},
                                  ChildOptions(30000));
    return run.ok() ? QString::fromUtf8(run.output) : QString();
}

QStringList pdfPages(const QString& file)
{
    // The form feed after the last page leaves an empty piece: "a\fb\f" splits into three and
    // gives two pages. Only one piece is dropped, so a blank last page still counts.
    QStringList pages = pdfText(file).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

} // namespace qotest

namespace qotest {

QList<PdfWord> pdfWords(const QString& file)
{
    const ChildRun run = runChild(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")},
                                  ChildOptions(30000));
    if (!run.ok())
        return {};
    const QString html = QString::fromUtf8(run.output);
    // One pattern takes both tags, so matches come in document order and a word belongs to the
    // page tag last met. Groups 1 and 2 are filled for a page, 3 to 7 for a word.
    static const QRegularExpression tag(
        QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">|<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" "
                       "xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>"));
    QList<PdfWord> out;
    int page = -1;
    double width = 0, height = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(1).isEmpty()) {
            ++page;
            width = m.captured(1).toDouble();
            height = m.captured(2).toDouble();
            continue;
        }
        PdfWord w;
        w.page = page;
        w.xMin = m.captured(3).toDouble();
        w.yMin = m.captured(4).toDouble();
        w.xMax = m.captured(5).toDouble();
        w.yMax = m.captured(6).toDouble();
        // The ampersand comes last: done first, "&amp;lt;" would turn into "<" instead of "&lt;".
        w.text = m.captured(7)
                     .replace(QLatin1String("&lt;"), QLatin1String("<"))
                     .replace(QLatin1String("&gt;"), QLatin1String(">"))
                     .replace(QLatin1String("&quot;"), QLatin1String("\""))
                     .replace(QLatin1String("&amp;"), QLatin1String("&"));
        w.pageWidth = width;
        w.pageHeight = height;
        out << w;
    }
    return out;
}

QStringList wordClashes(const QList<PdfWord>& words)
{
    // The length two spans share: 10 to 20 and 18 to 30 share 2. A negative result is the gap
    // between them.
    const auto overlap = [](double a1, double a2, double b1, double b2) {
        return std::min(a2, b2) - std::max(a1, b1);
    };
    const auto named = [](const PdfWord& w) {
        return QStringLiteral("\"%1\" (page %2 at %3,%4)").arg(w.text).arg(w.page + 1).arg(w.xMin, 0, 'f', 1).arg(w.yMin, 0, 'f', 1);
    };
    QStringList out;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const PdfWord& a = words[i];
        if (a.xMin < 0 || a.yMin < 0 || a.xMax > a.pageWidth || a.yMax > a.pageHeight)
            out << named(a) + QStringLiteral(" off the page");
        for (qsizetype j = i + 1; j < words.size(); ++j) {
            const PdfWord& b = words[j];
            if (b.page != a.page)
                continue;
            const double dy = overlap(a.yMin, a.yMax, b.yMin, b.yMax);
            const double dx = overlap(a.xMin, a.xMax, b.xMin, b.xMax);
            // Boxes that merely touch are let pass. With heights 10 and 8 the shared height must
            // exceed 2.4, three tenths of the smaller.
            if (dx > 0.5 && dy > 0.3 * std::min(a.yMax - a.yMin, b.yMax - b.yMin))
                out << named(a) + QStringLiteral(" over ") + named(b);
        }
    }
    return out;
}

QStringList wordFaults(const QString& file, const QStringList& wholeTexts)
{
    const QList<PdfWord> words = pdfWords(file);
    if (words.isEmpty())
        return {QStringLiteral("no word read from ") + file};
    QStringList out = wordClashes(words);
    QSet<QString> printed;
    for (const PdfWord& w : words)
        printed.insert(w.text);
    // Words are looked up whole and with their case, wherever they stand: "Amount" printed as
    // "Amou" is reported.
    for (const QString& text : wholeTexts)
        for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (!printed.contains(word))
                out << QStringLiteral("\"%1\" of \"%2\" is not on the paper").arg(word, text);
    return out;
}

} // namespace qotest
