#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// The font new, empty labels start in (kept in the preferences file).
struct DefaultFont
{
    QString name = QStringLiteral("Arial");
    int size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    QColor color = Qt::black;

    // The font dialog's starting font. A size the font system cannot take (0 or less)
    // leaves the dialog at its default size.
    QFont toFont() const
    {
        QFont font(name);
        if (size > 0)
            font.setPointSize(size);
        font.setBold(bold);
        font.setItalic(italic);
        font.setUnderline(underline);
        font.setStrikeOut(strikeout);
        return font;
    }

    // Takes the font dialog's choice; a font without a point size keeps the size it had.
    void setFromFont(const QFont &font, const QColor &colour)
    {
        name = font.family();
        size = font.pointSize() > 0 ? font.pointSize() : size;
        bold = font.bold();
        italic = font.italic();
        underline = font.underline();
        strikeout = font.strikeOut();
        color = colour;
    }
};
