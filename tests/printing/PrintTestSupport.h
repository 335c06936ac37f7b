#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPointF>
#include <QString>
#include <QTransform>

#include <memory>
#include <vector>

#include "sheet/TLabelLayoutRecord.h"

// A 3 x 10 sheet of 2 5/8" x 1" labels on a Letter page.
TLabelLayoutRecord ThirtyLabelLayout();

// One word of a PDF with its box in points, pages counted from 1.
struct PdfWord
{
    int page = 0;
    double xMin = 0;
    double yMin = 0;
    double yMax = 0;
    QString text;
};

// The words of a PDF with their boxes, through poppler's pdftotext -bbox.
std::vector<PdfWord> ReadPdfWords(const QString &pdf);

// A paint device that keeps every text item drawn on it with its device position
// (the baseline origin of the item), page by page.
class RecordingDevice final : public QPaintDevice
{
public:
    struct TextItem
    {
        int page = 0;
        QPointF origin;
        QString text;
    };

    RecordingDevice(int dpiX, int dpiY);
    ~RecordingDevice() override;

    QPaintEngine *paintEngine() const override;
    int metric(PaintDeviceMetric metric) const override;

    std::vector<TextItem> items;
    int page = 1;
    // Pages the print loop asked for; false refuses them.
    bool acceptNewPage = true;
    bool NewPage();

private:
    class Engine;
    int m_dpiX;
    int m_dpiY;
    std::unique_ptr<Engine> m_engine;
};
