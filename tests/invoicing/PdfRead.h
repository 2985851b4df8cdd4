#pragma once
// A printed PDF read back as a customer's scanner would: its text
// (pdftotext) and the codes found on a page rasterised at a resolution
// (pdftoppm, zbarimg).
#include "ChildProgram.h"

#include <QDir>
#include <QStringList>

namespace pdfread {

inline QString run(const QString& program, const QStringList& args)
{
    const qotest::ChildRun run = qotest::runChild(program, args);
    return run.ended ? QString::fromUtf8(run.output) : QString();
}

inline QString text(const QString& file)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
}

inline QStringList codes(const QString& pdf, int page, int dpi, const QString& dir)
{
    const QString prefix = QDir(dir).filePath(QStringLiteral("page"));
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                     QString::number(page), QStringLiteral("-l"), QString::number(page),
                                     QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, prefix});
    const QString out = run(QStringLiteral("zbarimg"), {QStringLiteral("-q"), prefix + QStringLiteral(".png")});
    return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace pdfread
