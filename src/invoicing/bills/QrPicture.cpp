#include "QrPicture.h"

#include <QDir>
#include <QFileInfo>
#include <qrencode.h>

namespace invoices {

QImage qrImage(const QString& text, int pixelsPerModule)
{
    const QByteArray utf8 = text.toUtf8();
    if (utf8.isEmpty() || pixelsPerModule < 1)
        return {};
    QRcode* code = QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_L);
    if (!code)
        return {};
    const int n = code->width;
    QImage img(n * pixelsPerModule, n * pixelsPerModule, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            if (!(code->data[r * n + c] & 1))
                continue;
            for (int dy = 0; dy < pixelsPerModule; ++dy) {
                auto* line = reinterpret_cast<QRgb*>(img.scanLine(r * pixelsPerModule + dy));
                for (int dx = 0; dx < pixelsPerModule; ++dx)
                    line[c * pixelsPerModule + dx] = qRgb(0, 0, 0);
            }
        }
    }
    QRcode_free(code);
    return img;
}

QString qrFileName(const QString& folder, const QString& invoiceNo)
{
    QString name = invoiceNo;
    const qsizetype slash = name.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        name[slash] = QLatin1Char('-');
    for (QChar& ch : name) {
        const bool plain = (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) ||
                           (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')) ||
                           (ch >= QLatin1Char('a') && ch <= QLatin1Char('z')) || ch == QLatin1Char('-') ||
                           ch == QLatin1Char('_') || ch == QLatin1Char(' ');
        if (!plain)
            ch = QLatin1Char('-');
    }
    if (name.trimmed().isEmpty())
        name = QStringLiteral("-");
    return QDir(folder).filePath(name + QStringLiteral(".bmp"));
}

bool writeQrBitmap(const QString& path, const QImage& picture)
{
    if (picture.isNull() || !QFileInfo(path).absoluteDir().exists())
        return false;
    return picture.save(path, "BMP");
}

} // namespace invoices
