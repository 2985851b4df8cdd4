#include "Code39.h"

#include "platform/print/DrawTarget.h"
#include "report_output/print/PageDraw.h"

#include <QRectF>
#include <memory>
#include <zint.h>

namespace invoices {

bool drawCode39(DrawTarget& page, double x, double width, double y, double height, const QString& text,
                double moduleTwips)
{
    const QByteArray data = text.toLatin1();
    if (data.isEmpty() || text.toLatin1() != text.toUtf8())
        return false;
    const std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol)
        return false;
    symbol->symbology = BARCODE_CODE39;
    symbol->show_hrt = 0;
    symbol->whitespace_width = 0;
    symbol->whitespace_height = 0;
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()), int(data.size())) >= 5)
        return false; // an error, not a warning
    if (ZBarcode_Buffer_Vector(symbol.get(), 0) >= 5 || !symbol->vector || symbol->vector->width <= 0 ||
        symbol->vector->height <= 0)
        return false;
    const zint_vector& v = *symbol->vector;
    // The vector's units stretched so a module is moduleTwips wide and the bars fill the height.
    const double fx = symbol->width > 0 ? moduleTwips * symbol->width / v.width : 1;
    const double fy = height / v.height;
    const double left = x + (width - v.width * fx) / 2;
    for (const zint_vector_rect* r = v.rectangles; r; r = r->next) {
        if (r->colour != -1 && r->colour != 7)
            continue; // only the bars (drawn in the foreground colour)
        report_output::drawBox(page, QRectF(left + r->x * fx, y + r->y * fy, r->width * fx, r->height * fy), {}, true);
    }
    return true;
}

} // namespace invoices
