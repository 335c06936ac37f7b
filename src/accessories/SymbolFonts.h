#pragma once

#include <QStringList>

class QIODevice;

// Symbol fonts: TrueType fonts (TrueType outlines, not CFF) whose character map is the
// Microsoft symbol encoding (platform 3, encoding 0), so that their characters are the
// byte codes 32 to 255.
//
// True when the font file (a single font, or face `faceIndex` of a collection) is such a
// font. Reads only the headers and the character map directory; damaged or foreign data
// gives false.
bool IsTrueTypeSymbolFont(QIODevice &file, int faceIndex = 0);

// The face names of the installed symbol fonts, from fontconfig, sorted without regard to
// case, each once.
QStringList InstalledSymbolFontFaces();
