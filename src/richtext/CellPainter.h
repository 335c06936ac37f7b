#pragma once

#include <QtGlobal>

class QPainter;
class RichText;

// Paints rich text into a rectangle of any device: the screen cell picture, a QImage, a
// printer. All lengths are in the painter's device pixels; devicePixelsPerInch is the
// device's resolution (screen: screen PPI x zoom / 100; printer: its dpi). The text is
// laid out in its fixed layout unit and the painter scaled, so the lines break alike on
// every device.
namespace CellPainter {
enum PaintOption { ScreenPicture = 0, PrinterOutput = 4 };

// Lays the text out to the width and paints it from its first line down with the top
// left of the first line at (left, top): each line whose bottom lies within heightLimit
// pixels of top, and always the first line. Returns the number of the first line not
// painted (lines counted from 0 across paragraphs), 0 when every line was painted.
int paint(QPainter &painter, const RichText &text, int left, int top, int width,
          int heightLimit, qreal devicePixelsPerInch, int paintOptions);

// The bottom of the last line when laid out to widthPx at devicePixelsPerInch, in device
// pixels rounded up; 0 for an empty text.
int formattedHeight(const RichText &text, int widthPx, qreal devicePixelsPerInch);

// Number of laid-out lines at that width.
int lineCount(const RichText &text, int widthPx, qreal devicePixelsPerInch);
}
