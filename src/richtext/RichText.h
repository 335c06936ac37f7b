#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QTextCharFormat>

#include <memory>

#include "richtext/CharAttributes.h"

class QTextDocument;

// One label's formatted text: a QTextDocument plus the text's own font table and colour
// table, which give the numbers of CharAttributes their meaning.
//
// Layout happens once, in a fixed logical unit of LayoutDpi units per inch with design
// metrics and without hinting; every output (editor at any zoom, cell picture, printer)
// scales its painter instead of laying out again, so the lines break at the same words
// everywhere.
//
// Copying is a full deep copy (text, formatting and both tables); the source is unchanged.
class RichText
{
public:
    static constexpr qreal LayoutDpi = 720.0;

    // Character format properties that carry the table numbers.
    enum Property {
        FontNumberProperty = 0x100000 + 1,     // QTextFormat::UserProperty + 1
        TextColourProperty = 0x100000 + 2,
        BackgroundColourProperty = 0x100000 + 3,
    };

    // Empty: one empty paragraph in Arial 10 pt black; font table {Arial}; the 16-colour
    // palette.
    RichText();
    RichText(const RichText &other);
    RichText &operator=(const RichText &other);
    RichText(RichText &&other) noexcept;
    RichText &operator=(RichText &&other) noexcept;
    ~RichText();

    // A text holding the plain string (line feeds start paragraphs) in one font and colour.
    static RichText fromPlainText(const QString &text, const QFont &font = defaultFont(),
                                  const QColor &colour = Qt::black);
    // Arial 10 pt: the editor's own font.
    static QFont defaultFont();

    // True when the text holds no character (a single empty paragraph).
    bool isEmpty() const;
    // The characters, paragraphs joined with "\n".
    QString plainText() const;
    // Back to the empty text; the tables keep their entries.
    void clear();

    QTextDocument &document();
    const QTextDocument &document() const;

    // Font table. fontNumberForName compares the first 31 characters without regard to
    // case and adds the face when missing. The stored name is the face name as given
    // ("Arial" stays "Arial"), whatever font the system draws it with.
    int fontNumberForName(const QString &name);
    // Adds a face with an explicit symbol flag (RTF \fcharset2) unless already present.
    int addFont(const QString &name, bool symbol);
    QString fontName(int number) const;     // empty when out of range
    bool isSymbolFont(int number) const;
    int fontCount() const;

    // Colour table: starts with the 16 classic VGA colours, entry 0 black.
    QColor paletteColour(int number) const; // black when out of range
    int colourCount() const;
    // The number of the colour, added at the end when missing.
    int colourNumber(const QColor &colour);

    // The character format that gives these attributes (numbers clamped into the
    // tables), and the attributes a format stands for.
    QTextCharFormat charFormat(const CharAttributes &attributes) const;
    CharAttributes attributes(const QTextCharFormat &format) const;
    // The format of an empty text: Arial 10 pt black, as CharAttributes{}.
    QTextCharFormat defaultCharFormat() const;

    // Lays the text out to a width in layout units (LayoutDpi per inch) and returns the
    // bottom of the last line in layout units (0 when empty). The layout is a cache, so
    // this is const. A new text or a copy is laid out first here, not while it is built.
    qreal layOut(qreal widthUnits) const;

    // Changes whenever the characters or their formatting change; a new text and every
    // copy get a number no other text ever had. Pictures of the text keyed on it stay
    // valid exactly as long as it is unchanged.
    quint64 revision() const { return m_revision ? *m_revision : 0; }

    // True when the face is a symbol font whose characters are byte codes in that font.
    static bool isSymbolFace(const QString &name);

    // Puts the document back on the layout device with the layout settings; needed after
    // anything replaces the document's layout (a text item adopting the document).
    void prepareDocument() const;

private:
    // Before the document: its change signal writes the number until it is gone.
    void trackRevision();
    // The empty text's paragraph and character formats.
    void resetFormats();
    std::unique_ptr<quint64> m_revision;
    std::unique_ptr<QTextDocument> m_document;
    struct FontEntry {
        QString name;
        bool symbol = false;
        QString key; // what names are compared by
    };
    QList<FontEntry> m_fonts;
    QList<QColor> m_colours;
};
