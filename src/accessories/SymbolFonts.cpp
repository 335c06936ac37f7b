/*
 * Finds fonts for label symbols in two ways. isTrueTypeSymbolFont reads a font file's big-endian
 * structures by hand: the collection header if there is one, the table directory, then the cmap
 * encoding records, looking for platform 3 encoding 0. installedSymbolFontFaces runs that test on
 * the TrueType files fontconfig lists. installedUnicodeSymbolFontFaces instead counts Dingbats and
 * Miscellaneous Symbols codes in fontconfig's character sets. labelSymbolCharacters lists the
 * Unicode candidates, and labelSymbolsOfFace filters them by what a face draws itself, through
 * QRawFont.
 */
#include "accessories/SymbolFonts.h"

#include <QFile>
#include <QFont>
#include <QHash>
#include <QIODevice>
#include <QRawFont>
#include <QSet>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>

namespace {

// A negative offset, a failed seek or a short read all give false, which each caller turns into
// "not a symbol font".
bool readAt(QIODevice &file, qint64 offset, char *data, qint64 size)
{
    return offset >= 0 && file.seek(offset) && file.read(data, size) == size;
}

// Reads the bytes as a big-endian number: 00 01 00 00 gives 0x00010000.
quint32 U32(const unsigned char *p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
}

quint16 U16(const unsigned char *p)
{
    return quint16((p[0] << 8) | p[1]);
}

struct CodeBlock
{
    char32_t first;
    char32_t last;
};

constexpr CodeBlock DingbatsBlock{0x2700, 0x27BF};
constexpr CodeBlock MiscellaneousSymbolsBlock{0x2600, 0x26FF};
// The blocks hold 192, 256, 112, 96 and 80 codes: 736 characters in all.
constexpr CodeBlock LabelSymbolBlocks[] = {
    DingbatsBlock, MiscellaneousSymbolsBlock, {0x2190, 0x21FF} /* Arrows */,
    {0x25A0, 0x25FF} /* Geometric Shapes */, {0x2100, 0x214F} /* Letterlike Symbols */,
};
// Out of the 448 codes of Dingbats and Miscellaneous Symbols.
constexpr int LeastSymbolsOfAUnicodeSymbolFont = 64;

// Packs a four-letter tag the same way U32 reads one from the file, so tags compare as integers.
constexpr quint32 Tag(const char (&t)[5])
{
    return (quint32(quint8(t[0])) << 24) | (quint32(quint8(t[1])) << 16) | (quint32(quint8(t[2])) << 8) |
           quint8(t[3]);
}

} // namespace

bool isTrueTypeSymbolFont(QIODevice &file, int faceIndex)
{
    // Seeking needs an open random-access device.
    if (!file.isOpen() || file.isSequential() || faceIndex < 0)
        return false;
    unsigned char header[12];
    if (!readAt(file, 0, reinterpret_cast<char *>(header), 12))
        return false;
    qint64 fontOffset = 0;
    // For a collection, the face count is at byte 8 and face n's offset is the n-th 32-bit entry
    // from byte 12. That face's own 12-byte header then replaces the collection header. A count
    // above 4096 is treated as damage.
    if (U32(header) == Tag("ttcf")) {
        const quint32 count = U32(header + 8);
        if (quint32(faceIndex) >= count || count > 4096)
            return false;
        unsigned char entry[4];
        if (!readAt(file, 12 + 4 * qint64(faceIndex), reinterpret_cast<char *>(entry), 4))
            return false;
        fontOffset = U32(entry);
        if (!readAt(file, fontOffset, reinterpret_cast<char *>(header), 12))
            return false;
    } else if (faceIndex != 0) {
        // A single font has only face 0.
        return false;
    }
    // TrueType outlines only: 'OTTO' (CFF) and anything else are not TrueType fonts.
    const quint32 version = U32(header);
    if (version != 0x00010000 && version != Tag("true"))
        return false;
    // The table count is at byte 4. Zero tables, or more than 512, is treated as damage.
    const int tables = U16(header + 4);
    if (tables == 0 || tables > 512)
        return false;
    // Each directory record is 16 bytes: tag, checksum, offset, length.
    QByteArray directory(tables * 16, '\0');
    if (!readAt(file, fontOffset + 12, directory.data(), directory.size()))
        return false;
    const auto *d = reinterpret_cast<const unsigned char *>(directory.constData());
    for (int i = 0; i < tables; ++i) {
        const unsigned char *record = d + i * 16;
        if (U32(record) != Tag("cmap"))
            continue;
        const qint64 cmapOffset = U32(record + 8);
        const qint64 cmapLength = U32(record + 12);
        unsigned char cmapHeader[4];
        if (cmapLength < 4 || !readAt(file, cmapOffset, reinterpret_cast<char *>(cmapHeader), 4))
            return false;
        const int subtables = U16(cmapHeader + 2);
        // The 8-byte encoding records follow the 4-byte cmap header and must fit within the
        // table's stated length; 3 subtables, for example, need 28 bytes.
        if (subtables > 256 || 4 + 8 * qint64(subtables) > cmapLength)
            return false;
        QByteArray encodings(subtables * 8, '\0');
        if (!readAt(file, cmapOffset + 4, encodings.data(), encodings.size()))
            return false;
        const auto *e = reinterpret_cast<const unsigned char *>(encodings.constData());
        for (int s = 0; s < subtables; ++s) {
            if (U16(e + s * 8) == 3 && U16(e + s * 8 + 2) == 0)
                return true;
        }
        // Only the first cmap table in the directory is examined.
        return false;
    }
    return false;
}

namespace {

using FontList = std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)>;

// Every installed font with the given properties (the set is taken over); null when
// fontconfig cannot list them.
FontList listInstalledFonts(FcObjectSet *properties)
{
    // Wrapped first, so the object set is freed on every path, including when FcInit fails.
    const std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(properties, &FcObjectSetDestroy);
    if (!FcInit() || !objects)
        return FontList(nullptr, &FcFontSetDestroy);
    // An empty pattern matches every installed font.
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), &FcPatternDestroy);
    if (!pattern)
        return FontList(nullptr, &FcFontSetDestroy);
    return FontList(FcFontList(nullptr, pattern.get(), objects.get()), &FcFontSetDestroy);
}

} // namespace

QStringList installedSymbolFontFaces()
{
    QStringList faces;
    const FontList fonts = listInstalledFonts(
        FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, FC_FONTFORMAT, nullptr));
    if (!fonts)
        return faces;
    QSet<QString> seen;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcPattern *font = fonts->fonts[i];
        FcChar8 *format = nullptr;
        FcChar8 *family = nullptr;
        FcChar8 *path = nullptr;
        int index = 0;
        // A face is opened only when fontconfig reports it as TrueType and gives a family and a
        // file path.
        if (FcPatternGetString(font, FC_FONTFORMAT, 0, &format) != FcResultMatch ||
            qstrcmp(reinterpret_cast<const char *>(format), "TrueType") != 0 ||
            FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch ||
            FcPatternGetString(font, FC_FILE, 0, &path) != FcResultMatch)
            continue;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        const QString name = QString::fromUtf8(reinterpret_cast<const char *>(family));
        // A family is tested face by face until one passes; after that its other faces are
        // skipped. The passing face's spelling is the one listed.
        if (seen.contains(name.toCaseFolded()))
            continue;
        QFile file(QString::fromLocal8Bit(reinterpret_cast<const char *>(path)));
        // Variable-font instances carry their instance number in the upper bits.
        if (file.open(QIODevice::ReadOnly) && isTrueTypeSymbolFont(file, index & 0xFFFF)) {
            seen.insert(name.toCaseFolded());
            faces.append(name);
        }
    }
    std::sort(faces.begin(), faces.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return faces;
}

QList<char32_t> labelSymbolCharacters()
{
    QList<char32_t> characters;
    for (const CodeBlock &block : LabelSymbolBlocks) {
        for (char32_t c = block.first; c <= block.last; ++c)
            characters.append(c);
    }
    return characters;
}

QList<char32_t> labelSymbolsOfFace(const QString &face)
{
    QFont font(face);
    font.setStyleStrategy(QFont::NoFontMerging);
    const QRawFont raw = QRawFont::fromFont(font);
    QList<char32_t> drawn;
    // NoFontMerging and this family check keep a substitute from counting. A face that is not
    // installed loads under another family name, and the result is empty.
    if (!raw.isValid() || QString::compare(raw.familyName(), face, Qt::CaseInsensitive) != 0)
        return drawn;
    for (const char32_t c : labelSymbolCharacters()) {
        if (raw.supportsCharacter(c))
            drawn.append(c);
    }
    return drawn;
}

QStringList installedUnicodeSymbolFontFaces()
{
    QStringList faces;
    const FontList fonts = listInstalledFonts(FcObjectSetBuild(FC_FAMILY, FC_CHARSET, FC_OUTLINE, nullptr));
    if (!fonts)
        return faces;
    // A family's faces differ (a light face may have fewer symbols): the best one counts.
    QHash<QString, int> symbolsByFamily;
    QHash<QString, QString> nameByKey;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcPattern *font = fonts->fonts[i];
        FcChar8 *family = nullptr;
        FcCharSet *charset = nullptr;
        FcBool outline = FcFalse;
        // Bitmap faces, and faces without a family or character set, are skipped.
        if (FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch
            || FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch
            || FcPatternGetBool(font, FC_OUTLINE, 0, &outline) != FcResultMatch || !outline)
            continue;
        int symbols = 0;
        // Counts the codes of the two blocks that this face covers, at most 448.
        for (const CodeBlock &block : {DingbatsBlock, MiscellaneousSymbolsBlock}) {
            for (char32_t c = block.first; c <= block.last; ++c)
                symbols += FcCharSetHasChar(charset, c) ? 1 : 0;
        }
        const QString name = QString::fromUtf8(reinterpret_cast<const char *>(family));
        const QString key = name.toCaseFolded();
        // The last spelling seen for a family is the one listed.
        nameByKey.insert(key, name);
        // Keeps each family's best face, so a family qualifies when any one of its faces reaches
        // 64.
        symbolsByFamily[key] = std::max(symbolsByFamily.value(key), symbols);
    }
    // Hash order is arbitrary; the sort below fixes the order.
    for (auto it = symbolsByFamily.cbegin(); it != symbolsByFamily.cend(); ++it) {
        if (it.value() >= LeastSymbolsOfAUnicodeSymbolFont)
            faces.append(nameByKey.value(it.key()));
    }
    std::sort(faces.begin(), faces.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return faces;
}
