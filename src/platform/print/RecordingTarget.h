#pragma once
// A target that draws nothing and keeps everything: each text with its
// position and font, each line and picture, and the page breaks. Tests check
// layouts on it. Text is measured on a 1440-dpi surface, so one pixel of the
// font metrics is one twip; a test may fix the width of every character and
// the line height instead, to make positions exact.
#include "DrawTarget.h"

#include <QList>
#include <QRectF>
#include <QSizeF>

class RecordingTarget : public DrawTarget {
public:
    struct Text {
        QString text;
        double x = 0, y = 0;
        QString fontName;
        double fontSize = 0;
        bool bold = false, italic = false, underline = false;
        quint32 color = 0;
        int page = 0;
        double width = 0, height = 0; // measured in its font as it was drawn
        QRectF rect() const { return {x, y, width, height}; }
    };
    struct Line {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        bool box = false;
        quint32 color = 0;
        int width = 1;
        int page = 0;
    };
    struct Picture {
        QSizeF size;
        double x = 0, y = 0, w = 0, h = 0;
        int page = 0;
    };

    RecordingTarget();

    // Every character measures this many twips wide, every line this high.
    void setFixedMetrics(double charWidth, double lineHeight);

    double textWidth(const QString& text) const override;
    double textHeight(const QString& text = QStringLiteral("Ag")) const override;
    void drawPicture(const QImage& picture, double x, double y, double w = 0, double h = 0) override;
    void clear() override;
    bool newPage() override;
    bool endDoc() override;

    const QList<Text>& texts() const { return m_texts; }
    const QList<Line>& lines() const { return m_lines; }
    const QList<Picture>& pictures() const { return m_pictures; }
    // The first text equal to the given one, or nullptr.
    const Text* find(const QString& text) const;
    // The lines of the page that run through the inside of the rectangle
    // (a line along its edge, or ending at it, does not), nearer than
    // `slack` twips to none of its sides.
    QList<Line> linesThrough(const QRectF& rect, int page, double slack = 10) const;
    int page() const { return m_page; }
    int endedDocuments() const { return m_ended; }

protected:
    void drawText(double x, double y, const QString& text) override;
    void drawLine(double x1, double y1, double x2, double y2, bool box) override;

private:
    QImage m_measure;
    double m_charWidth = 0, m_lineHeight = 0;
    QList<Text> m_texts;
    QList<Line> m_lines;
    QList<Picture> m_pictures;
    int m_page = 0;
    int m_ended = 0;
};
