#pragma once
// The QR picture of a bill's signed QR text: drawn from libqrencode's symbol,
// and kept as a bitmap file in the QR folder under the bill number, made safe
// so that no bill number can name a file outside that folder.
#include <QImage>
#include <QString>

namespace invoices {

// The white margin around the symbol, in modules, that a reader needs to
// find it.
constexpr int kQrQuietModules = 4;
// The pixels of one module in the picture.
constexpr int kQrPixelsPerModule = 8;
// The printed size of one module: 24 twips (about 0.42 mm) is two and a half
// dots of a 150 dpi scan, enough for a reader to tell the modules apart.
constexpr double kQrTwipsPerModule = 24;
// The least printed side of the picture, for a short text's small symbol.
constexpr double kQrLeastSide = 1400;

// The symbol black on white in one bit a pixel, its quiet zone included,
// pixelsPerModule pixels to a module. A null image when the text cannot be
// encoded (empty, or too long for the largest symbol).
QImage qrImage(const QString& text, int pixelsPerModule = kQrPixelsPerModule);

// The side, in twips, at which a picture of qrImage is printed (square).
double qrPrintedSide(const QImage& picture, int pixelsPerModule = kQrPixelsPerModule);

// The bitmap file of a bill in the folder: the bill number with its first
// "/" made "-" (AB/00012 gives AB-00012.bmp), and every other character that
// could leave the folder or is not a plain file-name character made "-".
QString qrFileName(const QString& folder, const QString& invoiceNo);

// Writes the picture as a BMP file; false when the folder is missing or the
// file cannot be written.
bool writeQrBitmap(const QString& path, const QImage& picture);

} // namespace invoices
