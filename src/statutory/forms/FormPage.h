#pragma once
// A return form's page as data: texts, rules and boxes placed from the page's
// top margin T and left margin L, built once from the figures of a run and
// then drawn on any page sink (printer, preview, recording). A layout never
// touches the sink itself; it fills a FormPage:
//
//   FormPage p;
//   p.setFont("Arial", 10);
//   p.text(FormX::page(0), 0, "FORM-F-2", Place::Centre, 13400, 18, true);
//   p.box(FormX::left(135), 900, FormX::left(13400), 8800);
//   p.text(FormX::left(2900), 2050, FormatQty(opening), Place::Right);
//   ok = p.draw(sink, Margins::fromTexts(top, left));
//
// x positions carry the left margin none, once or twice (FormX); every y is
// measured from T. The font name and size given last stay in force for the
// texts that follow, as on the printer; bold is stated with every text.
#include "report_output/print/PrintPrimitives.h"

#include <QList>
#include <QString>

namespace report_output {
class PageSink;
}
class DrawTarget;

namespace statutory {

// An x position: lefts times the left margin plus dx twips.
struct FormX {
    int lefts = 1;
    double dx = 0;
    static FormX page(double dx) { return {0, dx}; }  // from the paper's left edge
    static FormX left(double dx) { return {1, dx}; }  // L + dx
    static FormX left2(double dx) { return {2, dx}; } // 2L + dx
    double at(double L) const { return lefts * L + dx; }
};

using Place = TextAlign; // Left: 100 twips right of x; Right: ends at x + width; Centre: in the width

// The two margins of a run in twips.
struct Margins {
    double top = 0, left = 0;
    // The numbers at the start of the two margin texts (centimetres; 0 when
    // a text has none), in whole twips.
    static Margins fromTexts(const QString& topCm, const QString& leftCm);
    static double cmToTwips(double cm);
};

class FormPage {
public:
    struct Item {
        enum class Kind { Text, Rule, Box };
        Kind kind = Kind::Text;
        FormX x1, x2;
        double y1 = 0, y2 = 0; // from T
        QString text;
        Place place = Place::Left;
        double width = 0;
        QString font;
        double size = 0;
        bool bold = false;
        int lineWidth = 1;
    };

    void setFont(const QString& name, double size)
    {
        m_font = name;
        m_size = size;
    }
    void setFontName(const QString& name) { m_font = name; }
    void setSize(double size) { m_size = size; }
    void setLineWidth(int w) { m_lineWidth = w; }

    // A text with its top at y; size 0 keeps the size in force, any other
    // becomes it.
    void text(FormX x, double y, const QString& text, Place place = Place::Left, double width = 0, double size = 0,
              bool bold = false);
    void left(FormX x, double y, const QString& t, bool bold = false) { text(x, y, t, Place::Left, 0, 0, bold); }
    void right(FormX x, double y, const QString& t, bool bold = false) { text(x, y, t, Place::Right, 0, 0, bold); }
    void rule(FormX x1, double y1, FormX x2, double y2);
    void box(FormX x1, double y1, FormX x2, double y2);
    // A box of no height: a horizontal line drawn as a box.
    void flatBox(FormX x1, FormX x2, double y) { box(x1, y, x2, y); }

    const QList<Item>& items() const { return m_items; }
    // The page drawn on the sink's current page with these margins. False
    // when the target refused the drawing.
    bool draw(report_output::PageSink& sink, const Margins& m) const;
    void drawOn(DrawTarget& page, const Margins& m) const;

private:
    QList<Item> m_items;
    QString m_font = QStringLiteral("Arial");
    double m_size = 10;
    int m_lineWidth = 1;
};

} // namespace statutory
