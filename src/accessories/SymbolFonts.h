#pragma once

#include <QList>
#include <QStringList>

class QIODevice;

// Symbol fonts: TrueType fonts (TrueType outlines, not CFF) whose character map is the
// Microsoft symbol encoding (platform 3, encoding 0), so that their characters are the
// byte codes 32 to 255.
//
// True when the font file (a single font, or face `faceIndex` of a collection) is such a
// font. Reads only the headers and the character map directory; damaged or foreign data
// gives false.
bool isTrueTypeSymbolFont(QIODevice &file, int faceIndex = 0);

// The face names of the installed symbol fonts, from fontconfig, sorted without regard to
// case, each once.
QStringList installedSymbolFontFaces();

// The symbols people put on labels, from Unicode: the blocks Dingbats (scissors, airplane,
// envelope, check marks, stars), Miscellaneous Symbols (telephone, hearts, sun), Arrows,
// Geometric Shapes and Letterlike Symbols, in that order, each block in code order.
QList<char32_t> labelSymbolCharacters();

// The label symbols the face itself draws (no other face standing in for it), in the
// order above; empty when the face is not installed.
QList<char32_t> labelSymbolsOfFace(const QString &face);

// The face names of the installed Unicode fonts that draw at least 64 characters of the
// Dingbats and Miscellaneous Symbols blocks (DejaVu Sans, Symbola, ...), from fontconfig,
// sorted without regard to case, each once. Fonts with the symbol encoding are not among
// them.
QStringList installedUnicodeSymbolFontFaces();
