#pragma once
// The QR picture of a bill's signed QR text: drawn from libqrencode's symbol,
// and kept as a bitmap file in the QR folder under the bill number, made safe
// so that no bill number can name a file outside that folder.
#include <QImage>
#include <QString>

namespace invoices {

// The symbol black on white, pixelsPerModule pixels to a module, no margin
// (the page around it is the quiet zone). A null image when the text cannot
// be encoded.
QImage qrImage(const QString& text, int pixelsPerModule = 4);

// The bitmap file of a bill in the folder: the bill number with its first
// "/" made "-" (AB/00012 gives AB-00012.bmp), and every other character that
// could leave the folder or is not a plain file-name character made "-".
QString qrFileName(const QString& folder, const QString& invoiceNo);

// Writes the picture as a BMP file; false when the folder is missing or the
// file cannot be written.
bool writeQrBitmap(const QString& path, const QImage& picture);

} // namespace invoices
