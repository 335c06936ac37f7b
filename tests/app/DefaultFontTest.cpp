#include <QColor>
#include <QFont>

#include <gtest/gtest.h>

#include "app/DefaultFont.h"

// The default editor font goes to the font dialog as a QFont and comes back from it; what
// comes back is written to the preferences file, so nothing may be lost or made up.
TEST(DefaultFont, TakesTheDialogsChoiceAndGivesItBack)
{
    struct Case
    {
        const char *what;
        QFont chosen;
        int expectedSize;
    };
    QFont styled(QStringLiteral("Courier New"), 14);
    styled.setBold(true);
    styled.setItalic(true);
    styled.setUnderline(true);
    styled.setStrikeOut(true);
    QFont pixelSized(QStringLiteral("DejaVu Sans"));
    pixelSized.setPixelSize(20); // no point size: the size kept before stays
    const Case cases[] = {
        {"a point size and every style", styled, 14},
        {"a font sized in pixels", pixelSized, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DefaultFont font;
        font.setFromFont(c.chosen, QColor(0, 0, 255));
        EXPECT_EQ(font.name, c.chosen.family());
        EXPECT_EQ(font.size, c.expectedSize);
        EXPECT_EQ(font.bold, c.chosen.bold());
        EXPECT_EQ(font.italic, c.chosen.italic());
        EXPECT_EQ(font.underline, c.chosen.underline());
        EXPECT_EQ(font.strikeout, c.chosen.strikeOut());
        EXPECT_EQ(font.color, QColor(0, 0, 255));

        DefaultFont again;
        again.setFromFont(font.toFont(), font.color);
        EXPECT_EQ(again.name, font.name);
        EXPECT_EQ(again.size, font.size);
        EXPECT_EQ(again.bold, font.bold);
        EXPECT_EQ(again.italic, font.italic);
        EXPECT_EQ(again.underline, font.underline);
        EXPECT_EQ(again.strikeout, font.strikeout);
    }
}
