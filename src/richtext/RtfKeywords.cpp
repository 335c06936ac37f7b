/*
 * Maps an RTF control word's name to the action the reader takes and the parameter it uses when
 * the word carries none, through one constant table searched by binary search. Several words share
 * an action: \page, \row and \sect end a paragraph as \par does, \cell acts as \tab, and all the
 * underline styles underline. For Character words the parameter is the code point, so \emdash
 * gives U+2014; a flag such as \b has default 1, so \b alone turns bold on. The table's order is
 * checked at compile time.
 */
#include "richtext/RtfKeywords.h"

#include <algorithm>
#include <array>

namespace RtfKeywords {

namespace {

using enum Action;

// Sorted by name for the binary search below.
constexpr auto Table = std::to_array<Keyword>({
    {"annotation", SkipDestination, 0},
    {"ansi", CharacterSet, 1252},
    {"ansicpg", AnsiCodePage, 1252},
    {"atnauthor", SkipDestination, 0},
    {"atnid", SkipDestination, 0},
    {"author", SkipDestination, 0},
    {"b", Bold, 1},
    {"bin", Bin, 0},
    {"bkmkend", SkipDestination, 0},
    {"bkmkstart", SkipDestination, 0},
    {"blipuid", SkipDestination, 0},
    {"blue", Blue, 0},
    {"bullet", Character, 0x2022},
    {"buptim", SkipDestination, 0},
    {"cb", Background, 0},
    {"cell", Tab, 0},
    {"cf", Foreground, 0},
    {"chcbpat", Background, 0},
    {"colorschememapping", SkipDestination, 0},
    {"colortbl", ColourTable, 0},
    {"comment", SkipDestination, 0},
    {"company", SkipDestination, 0},
    {"creatim", SkipDestination, 0},
    {"datastore", SkipDestination, 0},
    {"deff", DefaultFont, 0},
    {"dibitmap", PictureKind, 0},
    {"doccomm", SkipDestination, 0},
    {"emdash", Character, 0x2014},
    {"emfblip", PictureKind, 0},
    {"emspace", Character, 0x2003},
    {"endash", Character, 0x2013},
    {"enspace", Character, 0x2002},
    {"f", Font, 0},
    {"falt", SkipDestination, 0},
    {"fcharset", FontCharset, 0},
    {"fi", FirstIndent, 0},
    {"filetbl", SkipDestination, 0},
    {"fldinst", FieldInstruction, 0},
    {"fldrslt", FieldResult, 0},
    {"fonttbl", FontTable, 0},
    {"footer", SkipDestination, 0},
    {"footerf", SkipDestination, 0},
    {"footerl", SkipDestination, 0},
    {"footerr", SkipDestination, 0},
    {"footnote", SkipDestination, 0},
    {"fs", FontSize, 24},
    {"generator", SkipDestination, 0},
    {"green", Green, 0},
    {"header", SkipDestination, 0},
    {"headerf", SkipDestination, 0},
    {"headerl", SkipDestination, 0},
    {"headerr", SkipDestination, 0},
    {"highlight", Background, 0},
    {"i", Italic, 1},
    {"info", SkipDestination, 0},
    {"jpegblip", PictureKind, 2},
    {"keywords", SkipDestination, 0},
    {"latentstyles", SkipDestination, 0},
    {"ldblquote", Character, 0x201C},
    {"li", LeftIndent, 0},
    {"line", Line, 0},
    {"listoverridetable", SkipDestination, 0},
    {"listtable", SkipDestination, 0},
    {"lquote", Character, 0x2018},
    {"mac", CharacterSet, 10000},
    {"macpict", PictureKind, 0},
    {"mmathPr", SkipDestination, 0},
    {"nonshppict", SkipDestination, 0},
    {"object", SkipDestination, 0},
    {"operator", SkipDestination, 0},
    {"page", Par, 0},
    {"panose", SkipDestination, 0},
    {"par", Par, 0},
    {"pard", Pard, 0},
    {"pc", CharacterSet, 437},
    {"pca", CharacterSet, 850},
    {"pgdsctbl", SkipDestination, 0},
    {"pichgoal", PictureGoalHeight, 0},
    {"picprop", SkipDestination, 0},
    {"picscalex", PictureScaleX, 100},
    {"picscaley", PictureScaleY, 100},
    {"pict", Picture, 0},
    {"picwgoal", PictureGoalWidth, 0},
    {"plain", Plain, 0},
    {"pmmetafile", PictureKind, 0},
    {"pngblip", PictureKind, 1},
    {"printim", SkipDestination, 0},
    {"qc", AlignCenter, 0},
    {"qj", AlignJustify, 0},
    {"ql", AlignLeft, 0},
    {"qr", AlignRight, 0},
    {"rdblquote", Character, 0x201D},
    {"red", Red, 0},
    {"revtbl", SkipDestination, 0},
    {"revtim", SkipDestination, 0},
    {"ri", RightIndent, 0},
    {"row", Par, 0},
    {"rquote", Character, 0x2019},
    {"rsidtbl", SkipDestination, 0},
    {"rtf", Rtf, 0},
    {"sect", Par, 0},
    {"shp", SkipDestination, 0},
    {"shppict", Ignore, 0},
    {"strike", Strike, 1},
    {"striked", Strike, 1},
    {"stylesheet", SkipDestination, 0},
    {"subject", SkipDestination, 0},
    {"tab", Tab, 0},
    {"tc", SkipDestination, 0},
    {"themedata", SkipDestination, 0},
    {"title", SkipDestination, 0},
    {"txe", SkipDestination, 0},
    {"u", Unicode, 0},
    {"uc", UnicodeSkip, 1},
    {"ud", Ud, 0},
    {"ul", Underline, 1},
    {"uld", Underline, 1},
    {"uldash", Underline, 1},
    {"uldb", Underline, 1},
    {"ulnone", UnderlineNone, 0},
    {"ulth", Underline, 1},
    {"ulw", Underline, 1},
    {"upr", Upr, 0},
    {"v", Hidden, 1},
    {"wbitmap", PictureKind, 0},
    {"wmetafile", PictureKind, 0},
    {"xe", SkipDestination, 0},
    {"xmlnstbl", SkipDestination, 0},
});

constexpr bool isSorted()
{
    // Each neighbouring pair must compare strictly less, so equal names fail too, as the search
    // would find only one of them.
    for (std::size_t i = 1; i < Table.size(); ++i) {
        if (!(Table[i - 1].name < Table[i].name))
            return false;
    }
    return true;
}
// Evaluated at compile time, so an unsorted table stops the build.
static_assert(isSorted(), "the keyword table must stay sorted");

} // namespace

const Keyword *find(std::string_view name)
{
    // Names compare byte by byte and with case: uppercase sorts before lowercase, and \B finds
    // nothing.
    const auto it = std::lower_bound(Table.begin(), Table.end(), name,
                                     [](const Keyword &keyword, std::string_view wanted) {
                                         return keyword.name < wanted;
                                     });
    // lower_bound gives the first name not below the wanted one, which counts only when equal:
    // "bo" lands on "bullet" and gives nullptr.
    return it != Table.end() && it->name == name ? &*it : nullptr;
}

} // namespace RtfKeywords
