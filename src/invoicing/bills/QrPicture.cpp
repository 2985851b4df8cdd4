/*
 * Turns a text into a QR picture, works out its printed side, names its file and writes it. The
 * pixelsPerModule used for drawing must be passed again for the printed side, or the module count
 * comes out wrong.
 */
#include "QrPicture.h"

#include "platform/PrivateFiles.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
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
    // The margin counts on both sides: 21 modules at 8 pixels give (21 + 8) * 8 = 232 pixels.
    const int side = (n + 2 * kQrQuietModules) * pixelsPerModule;
    QImage img(side, side, QImage::Format_Mono);
    img.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    img.fill(0);
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            // The lowest bit of a module's byte is its colour, 1 for black; the other bits are
            // libqrencode's own marks.
            if (!(code->data[r * n + c] & 1))
                continue;
            const int top = (r + kQrQuietModules) * pixelsPerModule;
            const int left = (c + kQrQuietModules) * pixelsPerModule;
            for (int dy = 0; dy < pixelsPerModule; ++dy)
                for (int dx = 0; dx < pixelsPerModule; ++dx)
                    img.setPixel(left + dx, top + dy, 1);
        }
    }
    QRcode_free(code);
    return img;
}

double qrPrintedSide(const QImage& picture, int pixelsPerModule)
{
    if (picture.isNull() || pixelsPerModule < 1)
        return 0;
    // The division gives back the modules with their margin: 232 / 8 = 29, times 24 is 696 twips,
    // raised to 1400. From 59 modules (1416 twips) the symbol itself sets the side.
    return std::max(kQrLeastSide, picture.width() / pixelsPerModule * kQrTwipsPerModule);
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
    // An empty or blank number still gets a name, "-.bmp".
    if (name.trimmed().isEmpty())
        name = QStringLiteral("-");
    return QDir(folder).filePath(name + QStringLiteral(".bmp"));
}

bool writeQrBitmap(const QString& path, const QImage& picture)
{
    if (picture.isNull() || !QFileInfo(path).absoluteDir().exists())
        return false;
    // Written whole beside it, then put in its place as the owner's alone
    // (a picture written over kept the permissions it had).
    PrivateSaveFile file(path);
    // The order matters: commit is reached after both the open and the save have succeeded.
    return file.open(QIODevice::WriteOnly) && picture.save(&file, "BMP") && file.commit();
}

} // namespace invoices
