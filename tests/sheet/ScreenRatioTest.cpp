// The page panel on the screen it is shown on: the text of labels that are not being
// edited must look like the text of the label being edited, at every zoom and on screens
// of 1, 1.5 and 2 device pixels per pixel (ctest runs these tests once for each ratio,
// through QT_SCALE_FACTOR). The editor and the panel lay the text out alike; what is
// checked here is that the panel's pictures are drawn at the screen's own resolution and
// copied onto the page without being scaled.
#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>

#include "common/TextPictures.h"
#include "richtext/RichText.h"
#include "richtexteditor/RichTextEditor.h"
#include "page/LabelPage.h"
#include "pageeditor/PagePanel.h"
#include "SheetTestLayouts.h"

namespace {

// Labels with what small text loses first: thin strokes (P, r, l), word spaces, digits.
RichText address(int k)
{
    const QString lines[] = {
        QStringLiteral("Jane Q. Public\n1234 Portland Avenue West\nPortland, OR 97205"),
        QStringLiteral("Mr. Richard Lowell III\nPO Box 31401, Suite 17\nFlint, MI 48501-3140"),
    };
    const QString faces[] = {QStringLiteral("Liberation Sans"), QStringLiteral("Liberation Serif")};
    return RichText::fromPlainText(lines[k % 2], QFont(faces[k % 2], 9 + k % 3));
}

// The editor as the main window lays it over cell k: the text rectangle plus its right
// and bottom edges, its page that size at actual size, zoomed like the page.
void layEditorOver(RichTextEditor &editor, const PagePanel &panel, int k)
{
    const CellRect free = panel.freeRect(k);
    const int w = free.right - free.left + 1;
    const int h = free.bottom - free.top + 1;
    const double zoomedPpi = panel.screenPixelsPerInch() * panel.zoom() / 100.0;
    const auto twips = [zoomedPpi](int pixels) { return int(std::nearbyint(pixels / zoomedPpi * 1440.0)); };
    editor.setPageSizeAndMargins(0, 0, 0, 0, twips(w), twips(h));
    editor.setZoom(panel.zoom());
    editor.setText(*panel.page()->cellText(k));
    editor.setScreenPpi(panel.screenPixelsPerInch());
    editor.resize(w, h);
}

TEST(ScreenRatio, LabelsOnThePageLookAsInTheEditorAtEveryZoom)
{
    LabelPage labelPage;
    PagePanel panel(&labelPage);
    panel.setScreenPixelsPerInch(96);
    labelPage.applyLayoutNamed(testLayoutTable(), QStringLiteral("Test"), false);
    // Cells in the first and second column and row: their corners fall on odd and even
    // pixels, so on a ratio of 1.5 some start inside a device pixel.
    const int cells[] = {1, 5, 9};
    for (int k : cells)
        *labelPage.cellText(k) = address(k);
    panel.show();
    const qreal ratio = panel.devicePixelRatioF();
    SCOPED_TRACE(testing::Message() << "device pixel ratio " << ratio);

    for (int zoom = 60; zoom <= 200; zoom += 10) {
        panel.setZoom(zoom);
        const QImage page = panel.grab().toImage();
        ASSERT_EQ(page.devicePixelRatio(), ratio);
        for (int k : cells) {
            SCOPED_TRACE(testing::Message() << "zoom " << zoom << ", label " << k);
            RichTextEditor editor;
            layEditorOver(editor, panel, k);
            // The editor drawn where it lies over the page, on the page's pixel grid.
            QImage edited(page.size(), QImage::Format_RGB32);
            edited.setDevicePixelRatio(ratio);
            edited.fill(Qt::white);
            const CellRect free = panel.freeRect(k);
            editor.QWidget::render(&edited, QPoint(free.left, free.top));

            const QRect label = QRectF(QPointF(free.left, free.top) * ratio, QSizeF(editor.size()) * ratio).toAlignedRect();
            const QImage fromPanel = TextPictures::grey(page.copy(label));
            const QImage fromEditor = TextPictures::grey(edited.copy(label));
            const std::vector<std::pair<int, int>> rows = TextPictures::textRows(fromEditor);
            ASSERT_GE(rows.size(), 3u); // three lines (a comma's tail may stand apart)
            EXPECT_EQ(TextPictures::textRows(fromPanel), rows);
            EXPECT_LT(TextPictures::difference(fromPanel, fromEditor), TextPictures::MostDifference);
        }
    }
}

} // namespace
