#pragma once

// The attributes of the characters at the caret, as the main window reads and sets them.
// Numbers index the text's own tables: fontNumber its font table, textColor and
// backgroundColor its colour table (backgroundColor 0 means no background).
struct CharAttributes
{
    enum Style { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };

    int fontNumber = 0;
    int textColor = 0;
    int backgroundColor = 0;
    int styles = 0;      // sum of Style flags
    int pointSize = 10;  // whole points

    bool operator==(const CharAttributes &other) const = default;
};
