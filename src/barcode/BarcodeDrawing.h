#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

// An encoded barcode as shapes, upright, in modules (the width of the narrowest bar or of
// one cell of a 2-D code), origin at the top left of the symbol's area including its quiet
// zones and text. Made by encodeBarcode, drawn by paintBarcode.
struct BarcodeDrawing
{
    struct Hexagon
    {
        QPointF centre;
        double diameter = 0;   // across the corners
        int rotation = 0;      // degrees: 0, 90, 180 or 270

        bool operator==(const Hexagon &) const = default;
    };
    struct Circle
    {
        QPointF centre;
        double diameter = 0;   // to the middle of the outline when outlineWidth > 0
        double outlineWidth = 0;   // 0 for a filled disc
        bool background = false;   // drawn in the background colour

        bool operator==(const Circle &) const = default;
    };
    struct Text
    {
        enum class Alignment { Centre, Left, Right };

        QPointF position;      // on the baseline, at the alignment point
        double fontSize = 0;   // em height
        double width = 0;      // the width the text should fill; 0 when free
        Alignment alignment = Alignment::Centre;
        QString text;

        bool operator==(const Text &) const = default;
    };

    QSizeF size;               // the whole symbol with quiet zones and text
    int symbolWidth = 0;       // modules across the bars or cells alone
    int rows = 0;              // rows of a stacked or 2-D code; 4-state codes count 3
    // The cells of a 2-D code (QR, Data Matrix, PDF417) are as tall as a module is wide and
    // are painted whole pixels both ways; bars of the other kinds have a free height.
    bool squareModules = false;
    std::vector<QRectF> rectangles;   // bars and cells, in the foreground colour
    std::vector<Hexagon> hexagons;
    std::vector<Circle> circles;
    std::vector<Text> texts;

    bool isEmpty() const { return rectangles.empty() && hexagons.empty() && circles.empty(); }
    bool operator==(const BarcodeDrawing &) const = default;
};
