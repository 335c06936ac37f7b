/*
 * Checks that a label whose text begins with an embedded picture passes through
 * LabelPageFile::write and read unchanged. The plain text must match, and so must the picture read
 * back from the character format. A cell left null must come back empty, and writing the read page
 * again must give the same bytes.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>

#include "richtext/LabelPicture.h"
#include "richtext/RichText.h"
#include "page/LabelPageFile.h"
#include "SheetTestLayouts.h"

// A label holding a logo and its address goes into the page file and comes back with the
// same picture, and the page written again is the same bytes.
TEST(PagePictures, PicturesSurviveThePageFile)
{
    QImage image(120, 60, QImage::Format_ARGB32);
    image.fill(QColor(200, 30, 30, 128));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    const LabelPicture logo{png, LabelPicture::Encoding::Png, image.size(), 720, 360};

    RichText label;
    QTextCursor cursor(&label.document());
    LabelPictures::insert(cursor, logo);
    cursor.insertText(QStringLiteral(" Quillane Ltd"), label.defaultCharFormat());
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("12 Main Street"), label.defaultCharFormat());

    const LabelLayout layout = thirtyUp();
    std::vector<const RichText *> cells(layout.cellCount(), nullptr);
    cells[0] = &label;
    // Cells 0 and 2 point at the same label and cell 1 stays null, so the file must hold two full
    // copies with an empty cell between them.
    cells[2] = &label;
    const QByteArray bytes = LabelPageFile::write(layout, cells);
    const PageContents read = LabelPageFile::read(bytes);
    for (const std::size_t cell : {std::size_t(0), std::size_t(2)}) {
        SCOPED_TRACE(cell);
        EXPECT_EQ(read.cells[cell].plainText(), label.plainText());
        QTextCursor at(const_cast<QTextDocument *>(&read.cells[cell].document()));
        // The picture was inserted first, at position 0. QTextCursor::charFormat gives the format
        // of the character before the cursor, so at position 1 it is the picture's format.
        at.setPosition(1);
        EXPECT_EQ(LabelPictures::fromFormat(at.charFormat()), logo);
    }
    EXPECT_TRUE(read.cells[1].isEmpty());
    std::vector<const RichText *> again;
    for (const RichText &text : read.cells)
        again.push_back(&text);
    EXPECT_EQ(LabelPageFile::write(read.layout, again), bytes);
}
