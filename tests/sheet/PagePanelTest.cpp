#include <gtest/gtest.h>

#include <QTest>
#include <QTextCursor>

#include "richtext/LabelBarcode.h"
#include "richtext/RichText.h"
#include "page/LabelPage.h"
#include "pageeditor/PagePanel.h"
#include "SheetTestLayouts.h"

namespace {

class PagePanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        panel.setScreenPixelsPerInch(96);
        layouts = testLayoutTable();
        QObject::connect(&panel, &PagePanel::cellClicked,
                         [this](CellRect, CellRect, int k) { events.push_back(k); });
        QObject::connect(&panel, &PagePanel::backgroundClicked, [this] { events.push_back(0); });
    }

    void fill(int count)
    {
        for (int k = 1; k <= count; ++k)
            *page.cellText(k) = RichText::fromPlainText(QStringLiteral("cell %1").arg(k));
    }

    QString textOf(int k) const { return page.cellText(k)->plainText(); }

    LabelPage page;
    PagePanel panel{&page};
    LayoutTable layouts;
    std::vector<int> events; // cell numbers; 0 for backgroundClicked
};

TEST_F(PagePanelTest, ResetAllCellsEmptiesTheCellsAndForgetsTheirRectangles)
{
    page.applyLayoutNamed(layouts, QStringLiteral("Test"), false);
    fill(30);
    panel.renderPage();
    EXPECT_FALSE(panel.freeRect(2).isZero());
    page.resetAllCells();
    EXPECT_TRUE(page.cellText(1)->isEmpty());
    EXPECT_TRUE(panel.freeRect(2).isZero());
    panel.activateNextCell(1); // no layout since the reset: nothing
    EXPECT_TRUE(events.empty());
    panel.renderPage();
    panel.activateNextCell(1);
    EXPECT_EQ(events, std::vector<int>{2});
}

TEST_F(PagePanelTest, NextAndPreviousStopAtTheEnds)
{
    page.applyLayoutNamed(layouts, QStringLiteral("Ten"), false);
    panel.renderPage();
    panel.activateNextCell(10);
    panel.activatePreviousCell(1);
    EXPECT_TRUE(events.empty());
    panel.activateNextCell(3);
    panel.activatePreviousCell(3);
    EXPECT_EQ(events, (std::vector<int>{4, 2}));
}

TEST_F(PagePanelTest, ClicksHitTheOutlineWithRightAndBottomEdgesOutside)
{
    page.applyLayoutNamed(layouts, QStringLiteral("Test"), false);
    panel.show();
    panel.renderPage();
    const CellRect r = panel.totalRect(1);
    ASSERT_EQ(r, (CellRect{47, 47, 298, 142}));
    const struct {
        QPoint at;
        int cell;
    } cases[] = {
        {{r.left, r.top}, 1},         {{r.right - 1, r.bottom - 1}, 1}, {{r.right, r.top}, 0},
        {{r.left, r.bottom}, 4},      {{r.left - 1, r.top}, 0},         {{5, 5}, 0},
        {{panel.totalRect(30).left, panel.totalRect(30).top}, 30},
    };
    for (const auto &c : cases) {
        events.clear();
        QTest::mouseClick(&panel, Qt::LeftButton, Qt::NoModifier, c.at);
        EXPECT_EQ(events, std::vector<int>{c.cell}) << c.at.x() << "," << c.at.y();
    }
    // Right button: no click.
    events.clear();
    QTest::mouseClick(&panel, Qt::RightButton, Qt::NoModifier, QPoint(r.left, r.top));
    EXPECT_TRUE(events.empty());
}

TEST_F(PagePanelTest, ADoubleClickFiresOnlyTheFirstClick)
{
    page.applyLayoutNamed(layouts, QStringLiteral("Test"), false);
    panel.show();
    panel.renderPage();
    // What the window system delivers: press, release, press, double-click, release.
    QTest::mouseClick(&panel, Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
    QTest::mouseDClick(&panel, Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
    EXPECT_EQ(events, std::vector<int>{1});
}

TEST_F(PagePanelTest, MagnificationResizesThePageAndMovesTheCells)
{
    page.applyLayoutNamed(layouts, QStringLiteral("Test"), false);
    EXPECT_EQ(panel.size(), QSize(816, 1055));
    panel.setZoom(60);
    EXPECT_EQ(panel.size(), QSize(panel.pageGeometry().length(8500), panel.pageGeometry().length(11000)));
    EXPECT_EQ(panel.totalRect(1).right - panel.totalRect(1).left, panel.pageGeometry().length(2625));
    panel.setScreenPixelsPerInch(120);
    panel.setZoom(100);
    EXPECT_EQ(panel.totalRect(1), (CellRect{59, 59, 59 + 314, 59 + panel.pageGeometry().length(1000)}));
}

TEST_F(PagePanelTest, SelectionFrameIsDrawnAndRemovedInPlace)
{
    page.applyLayoutNamed(layouts, QStringLiteral("Test"), false);
    const QImage plain = panel.renderPage();
    panel.setSelectedCell(2);
    const QImage selected = panel.renderPage();
    const CellRect f = panel.freeRect(2);
    // The dotted grey frame runs one pixel outside the text rectangle's left and top and
    // two beyond its right and bottom.
    EXPECT_EQ(selected.pixelColor(f.left - 1, f.top - 1), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(plain.pixelColor(f.left - 1, f.top - 1), QColor(Qt::white));
    bool greyOnRight = false;
    for (int y = f.top - 1; y <= f.bottom + 1; ++y)
        greyOnRight = greyOnRight || selected.pixelColor(f.right + 1, y) == QColor(0x80, 0x80, 0x80);
    EXPECT_TRUE(greyOnRight);
    panel.setSelectedCell(0);
    EXPECT_EQ(panel.renderPage(), plain);
}

TEST_F(PagePanelTest, PaintShowsOutlinesDecorationsAndText)
{
    LayoutTable table;
    LabelLayout folder = tenUp(QStringLiteral("Folder"));
    folder.decorationKind = std::int32_t(LabelLayout::Decoration::Bar);
    folder.textTop = 400; // the bar lies above the text rectangle
    table.addLayout(folder);
    layouts = table;
    page.applyLayoutNamed(layouts, QStringLiteral("Folder"), false);
    const QImage empty = panel.renderPage();
    const CellRect t = panel.totalRect(1);
    const QColor silver(0xC0, 0xC0, 0xC0);
    EXPECT_EQ(empty.pixelColor(t.left + 20, t.top + 10), silver); // the bar
    EXPECT_EQ(empty.pixelColor(t.left + 100, t.top), silver);     // the outline's top edge
    EXPECT_EQ(empty.pixelColor(t.left, t.top), QColor(Qt::white)); // rounded corner
    EXPECT_EQ(empty.pixelColor(0, 0), QColor(Qt::white));

    *page.cellText(1) = RichText::fromPlainText(QStringLiteral("WWWW Address line"));
    const QImage withText = panel.renderPage();
    const QRect free = panel.freeRect(1).pixels();
    EXPECT_NE(withText.copy(free), empty.copy(free));
    EXPECT_EQ(withText.copy(panel.freeRect(2).pixels()), empty.copy(panel.freeRect(2).pixels()));
}

// A QR code on the page fills the place the label's text gives it at every zoom, as the
// text around it expects: at 60 % its modules of 1.15 pixels used to be drawn 1 pixel, at
// 75 % its modules of 1.44 pixels too, the code a seventh and a third smaller than its
// place. Whole pixels stay where they keep the code within two pixels of its size.
TEST_F(PagePanelTest, ABarcodeFillsItsPlaceAtEveryZoom)
{
    page.applyLayoutNamed(layouts, QStringLiteral("Ten"), false);
    Barcode qr;
    qr.kind = BarcodeKind::QrCode;
    qr.data = QStringLiteral("https://example.org/labels");
    RichText text;
    QTextCursor cursor(&text.document());
    LabelBarcodes::insert(cursor, qr);
    *page.cellText(1) = text;
    const std::optional<BarcodeDrawing> drawing = LabelBarcodes::drawing(qr);
    ASSERT_TRUE(drawing);
    QRectF modules;
    for (const QRectF &rect : drawing->rectangles)
        modules |= rect;
    const QSize twips = LabelBarcodes::displaySizeTwips(qr);
    // Two pixels the painter allows whole pixels, one the rounding of the edges.
    constexpr double Tolerance = 3;
    for (const int zoom : {30, 40, 50, 60, 75, 90, 100, 125, 150, 200}) {
        SCOPED_TRACE(zoom);
        panel.setZoom(zoom);
        const QImage image = panel.renderPage(1.0);
        const QRect free = panel.freeRect(1).pixels();
        QRect dark;
        for (int y = free.top() + 1; y < free.bottom(); ++y) {
            for (int x = free.left() + 1; x < free.right(); ++x) {
                if (qGray(image.pixel(x, y)) < 100)
                    dark |= QRect(x, y, 1, 1);
            }
        }
        // The place's pixels the code's modules take, its edges on the nearest pixels.
        const double pixelsPerTwip = 96.0 * zoom / 100 / 1440;
        const double width = twips.width() * pixelsPerTwip * modules.width() / drawing->size.width();
        const double height = twips.height() * pixelsPerTwip * modules.height() / drawing->size.height();
        EXPECT_NEAR(dark.width(), width, Tolerance);
        EXPECT_NEAR(dark.height(), height, Tolerance);
    }
}

// Whether the outline passes within a pixel of the point (the pen's rounding may put an
// edge on either side of it).
bool outlineNear(const QImage &image, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (image.pixelColor(x + dx, y + dy) != QColor(Qt::white))
                return true;
        }
    }
    return false;
}

// Round and elliptical labels are outlined as ellipses, labels with a corner radius with
// corners that round; other labels keep the small on-screen rounding of every outline.
TEST_F(PagePanelTest, OutlinesTakeTheLabelsShape)
{
    const struct {
        const char *name;
        std::int32_t shape;
        std::int32_t cornerRadius;
        bool cornerDrawn;      // the pixels at the label's very corners
        bool nearCornerDrawn;  // six pixels from the corner along the top edge
    } cases[] = {
        {"rectangle", LabelLayout::ShapeRectangle, 0, false, true},
        {"rectangle with a small radius", LabelLayout::ShapeRectangle, 20, false, true},
        {"rounded rectangle", LabelLayout::ShapeRectangle, 250, false, false},
        {"ellipse", LabelLayout::ShapeEllipse, 0, false, false},
        {"ellipse with a stray radius", LabelLayout::ShapeEllipse, 250, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LabelLayout layout = thirtyUp();
        layout.shape = c.shape;
        layout.cornerRadius = c.cornerRadius;
        page.applyLayout(layout, false);
        const QImage image = panel.renderPage(1.0);
        for (const int k : {1, 14}) {
            const CellRect r = panel.totalRect(k);
            const int right = r.right - 1;
            const int bottom = r.bottom - 1;
            const int midX = (r.left + r.right) / 2;
            const int midY = (r.top + r.bottom) / 2;
            for (const QPoint corner : {QPoint(r.left, r.top), QPoint(right, r.top), QPoint(r.left, bottom),
                                        QPoint(right, bottom)})
                EXPECT_EQ(image.pixelColor(corner) != QColor(Qt::white), c.cornerDrawn) << k;
            EXPECT_EQ(image.pixelColor(r.left + 6, r.top) != QColor(Qt::white), c.nearCornerDrawn) << k;
            EXPECT_EQ(image.pixelColor(right - 6, bottom) != QColor(Qt::white), c.nearCornerDrawn) << k;
            for (const QPoint middle : {QPoint(midX, r.top), QPoint(midX, bottom), QPoint(r.left, midY),
                                        QPoint(right, midY)})
                EXPECT_TRUE(outlineNear(image, middle.x(), middle.y())) << k;
        }
    }
}

} // namespace
