#pragma once

#include <string_view>

// The RTF control words the reader acts on, with what each does.
namespace RtfKeywords {

enum class Action {
    Ignore,
    Rtf,
    SkipDestination, // a group whose contents are not label text
    FontTable,
    ColourTable,
    Upr,
    Ud,
    Bin,
    // font and colour tables
    FontCharset,
    Red,
    Green,
    Blue,
    // document
    DefaultFont,
    AnsiCodePage,
    CharacterSet, // \ansi \mac \pc \pca: parameter is the code page
    UnicodeSkip,
    Unicode,
    // text
    Par,
    Line,
    Tab,
    Character, // parameter: the character
    // character formatting
    Plain,
    Font,
    FontSize,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    Hidden,
    Foreground,
    Background,
    // paragraph formatting
    Pard,
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustify,
    LeftIndent,
    RightIndent,
    FirstIndent,
    // pictures
    Picture,
    PictureKind, // parameter: 1 PNG, 2 JPEG, 0 a kind not drawn (metafiles, bitmaps)
    PictureGoalWidth,
    PictureGoalHeight,
    PictureScaleX,
    PictureScaleY,
    // fields: the instruction is read for barcodes, the result stands in for the others
    FieldInstruction,
    FieldResult,
};

struct Keyword
{
    std::string_view name;
    Action action;
    int defaultParameter; // used when the word has no parameter
};

// The keyword of that name, nullptr for words the reader does not know.
const Keyword *find(std::string_view name);

} // namespace RtfKeywords
