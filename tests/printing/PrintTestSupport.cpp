#include "PrintTestSupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTextItem>

TLabelLayoutRecord ThirtyLabelLayout()
{
    TLabelLayoutRecord l;
    l.LayoutName = QStringLiteral("Thirty");
    l.LabelWidth = 2625;
    l.LabelHeight = 1000;
    l.HorizontalPitch = 2750;
    l.VerticalPitch = 1000;
    l.LeftMargin = 188;
    l.TopMargin = 500;
    l.PageWidth = 8500;
    l.PageHeight = 11000;
    l.TextTop = 50;
    l.TextLeft = 100;
    l.TextBottom = 950;
    l.TextRight = 2575;
    l.NumberAcross = 3;
    l.NumberDown = 10;
    return l;
}

std::vector<PdfWord> ReadPdfWords(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    process.waitForFinished(30000);
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    std::vector<PdfWord> words;
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)</word>)re"));
    int page = 0;
    auto it = tag.globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        words.push_back({page, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4)});
    }
    return words;
}

class RecordingDevice::Engine final : public QPaintEngine
{
public:
    explicit Engine(RecordingDevice &device)
        : QPaintEngine(QPaintEngine::AllFeatures)
        , m_device(device)
    {
    }
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
    }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF &p, const QTextItem &textItem) override
    {
        m_device.items.push_back({m_device.page, m_transform.map(p), textItem.text()});
    }
    Type type() const override { return QPaintEngine::User; }

private:
    RecordingDevice &m_device;
    QTransform m_transform;
};

RecordingDevice::RecordingDevice(int dpiX, int dpiY)
    : m_dpiX(dpiX)
    , m_dpiY(dpiY)
    , m_engine(std::make_unique<Engine>(*this))
{
}

RecordingDevice::~RecordingDevice() = default;

QPaintEngine *RecordingDevice::paintEngine() const
{
    return m_engine.get();
}

int RecordingDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth: return 8500 * m_dpiX / 1000;
    case PdmHeight: return 11000 * m_dpiY / 1000;
    case PdmWidthMM: return 216;
    case PdmHeightMM: return 279;
    case PdmDpiX:
    case PdmPhysicalDpiX: return m_dpiX;
    case PdmDpiY:
    case PdmPhysicalDpiY: return m_dpiY;
    case PdmDepth: return 32;
    case PdmNumColors: return INT_MAX;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
    }
    return 0;
}

bool RecordingDevice::NewPage()
{
    if (!acceptNewPage)
        return false;
    ++page;
    return true;
}
