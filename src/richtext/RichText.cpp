/*
 * Implements RichText: a QTextDocument set up for one fixed layout, plus the text's own font and
 * colour tables, whose indices travel inside character formats as user properties. charFormat
 * turns CharAttributes numbers into a Qt format, and attributes reads them back. It prefers the
 * stored properties and falls back to matching family and colour. Each text holds its revision in
 * a heap counter that the document's contentsChange handler writes, drawing from a process-wide
 * sequence. Building and copying keep the page size at 0 x 0 so no layout happens. layOut later
 * sets the real width on the 720-dpi image device that prepareDocument installs.
 */
#include "richtext/RichText.h"

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QHash>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <atomic>
#include <cmath>

#include "richtext/InlineObjects.h"

namespace {

// The classic 16 VGA colours; entry 0 black.
const QList<QColor> &vgaPalette()
{
    // Built once; each text copies it into m_colours, so colours a text adds never reach other
    // texts.
    static const QList<QColor> palette = {
        QColor(0, 0, 0),       QColor(0, 0, 128),     QColor(0, 128, 0),
        QColor(0, 128, 128),   QColor(128, 0, 0),     QColor(128, 0, 128),
        QColor(128, 128, 0),   QColor(192, 192, 192), QColor(128, 128, 128),
        QColor(0, 0, 255),     QColor(0, 255, 0),     QColor(0, 255, 255),
        QColor(255, 0, 0),     QColor(255, 0, 255),   QColor(255, 255, 0),
        QColor(255, 255, 255)};
    return palette;
}

// The paint device every text is laid out on: LayoutDpi pixels per inch.
QPaintDevice *layoutDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        // 720 / 0.0254 = 28346.46, stored as 28346 dots per metre, which is about 720 dots per
        // inch again.
        const int dotsPerMeter = qRound(RichText::LayoutDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

// A face is known by its first 31 characters; the spaces a cut leaves at the end are no
// part of the name (the RTF reader trims them, so the name must not depend on them).
QString storedFaceName(const QString &name)
{
    // For example, a 40-character name whose 31st character is a space is cut to 31 characters,
    // and that space is dropped, leaving 30.
    return name.left(31).trimmed();
}

QString fontKey(const QString &name)
{
    // Case folding lets "ARIAL" and "arial" share one font table entry.
    return storedFaceName(name).toCaseFolded();
}

quint64 nextRevision()
{
    // Atomic, so texts made on different threads still get distinct numbers; the first number is
    // 1, leaving 0 for a text with no counter.
    static std::atomic<quint64> last{0};
    return ++last;
}

// A page size of 0 x 0 keeps the document layout idle while a text is built or copied:
// every edit would otherwise lay the whole text out again, at a width nobody asked for.
// layOut sets the real width, so a copy (which would otherwise keep the layout Qt made
// on its default device) is laid out afresh on ours.
void unlaid(QTextDocument &document)
{
    document.setPageSize(QSizeF(0, 0));
}

} // namespace

RichText::RichText()
    : m_revision(std::make_unique<quint64>(nextRevision()))
    , m_document(std::make_unique<QTextDocument>())
    , m_fonts{FontEntry{QStringLiteral("Arial"), false, fontKey(QStringLiteral("Arial"))}}
    , m_colours(vgaPalette())
{
    unlaid(*m_document);
    prepareDocument();
    resetFormats(); // a new document is empty already
    // Connected only now, so setting up the empty text's formats keeps the number given in the
    // initializer.
    trackRevision();
}

// The clone has no parent and is owned by m_document. The copy gets a fresh revision and keeps the
// cloned formats, so resetFormats is not called.
RichText::RichText(const RichText &other)
    : m_revision(std::make_unique<quint64>(nextRevision()))
    , m_document(other.m_document->clone(nullptr))
    , m_fonts(other.m_fonts)
    , m_colours(other.m_colours)
{
    unlaid(*m_document);
    prepareDocument();
    trackRevision();
}

void RichText::trackRevision()
{
    // The handler captures the heap counter, not this. Moving a RichText moves the pointer, so the
    // handler still writes the right number. The document is the connection's context, so the
    // connection ends with it.
    quint64 *revision = m_revision.get();
    QObject::connect(m_document.get(), &QTextDocument::contentsChange, m_document.get(),
                     [revision] { *revision = nextRevision(); });
}

RichText &RichText::operator=(const RichText &other)
{
    if (this != &other) {
        // The copy is built in full before anything of this text is replaced.
        RichText copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// Moves both unique_ptrs as they are, so the counter the document's handler writes stays the one
// revision() reads.
RichText::RichText(RichText &&other) noexcept = default;

RichText &RichText::operator=(RichText &&other) noexcept
{
    if (this != &other) {
        // The old document goes before the revision number its change signal writes.
        m_document = std::move(other.m_document);
        m_revision = std::move(other.m_revision);
        m_fonts = std::move(other.m_fonts);
        m_colours = std::move(other.m_colours);
    }
    return *this;
}
RichText::~RichText() = default;

void RichText::prepareDocument() const
{
    QTextDocument &document = *m_document;
    // No undo history: texts are built and edited through code, and a history would only hold
    // memory.
    document.setUndoRedoEnabled(false);
    // Margin 0 puts the first line at the origin, so the bottom returned by layOut is the text's
    // height.
    document.setDocumentMargin(0);
    document.setUseDesignMetrics(true);
    QFont font = defaultFont();
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    document.setDefaultFont(font);
    QTextOption option = document.defaultTextOption();
    // A word wider than the width still breaks, anywhere in it, instead of running past the edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    // With this device, font metrics and widths come out in layout units of LayoutDpi per inch.
    document.documentLayout()->setPaintDevice(layoutDevice());
    InlineObjects::registerHandler(document);
}

RichText RichText::fromPlainText(const QString &text, const QFont &font, const QColor &colour)
{
    RichText result;
    CharAttributes attributes;
    attributes.fontNumber = result.fontNumberForName(font.family());
    attributes.textColor = result.colourNumber(colour);
    // QFont::pointSize() is -1 for a font sized in pixels; such a font then gets 10 pt.
    attributes.pointSize = font.pointSize() > 0 ? font.pointSize() : 10;
    attributes.styles = (font.bold() ? CharAttributes::Bold : 0)
        | (font.italic() ? CharAttributes::Italic : 0)
        | (font.underline() ? CharAttributes::Underline : 0)
        | (font.strikeOut() ? CharAttributes::StrikeOut : 0);
    const QTextCharFormat format = result.charFormat(attributes);
    QTextCursor cursor(result.m_document.get());
    // Formats the first paragraph itself, so an empty string still carries the font and colour.
    cursor.setBlockCharFormat(format);
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        if (i > 0)
            cursor.insertBlock(QTextBlockFormat(), format);
        QString paragraph = paragraphs[i];
        // Line endings of "\r\n" become one paragraph break: "a\r\nb" splits into "a\r" and "b",
        // giving "a" and "b".
        paragraph.remove(QLatin1Char('\r'));
        cursor.insertText(paragraph, format);
    }
    return result;
}

QFont RichText::defaultFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    return font;
}

bool RichText::isEmpty() const
{
    // characterCount includes the closing paragraph separator, so an empty document counts 1.
    return m_document->characterCount() <= 1;
}

QString RichText::plainText() const
{
    QString text = m_document->toRawText();
    // Paragraph separators and line separators both become "\n", so plainText does not tell them
    // apart.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

void RichText::clear()
{
    if (m_revision)
        *m_revision = nextRevision();
    m_document->clear();
    resetFormats();
}

void RichText::resetFormats()
{
    QTextCursor cursor(m_document.get());
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.setBlockCharFormat(defaultCharFormat());
    cursor.setCharFormat(defaultCharFormat());
}

QTextDocument &RichText::document()
{
    return *m_document;
}

const QTextDocument &RichText::document() const
{
    return *m_document;
}

int RichText::fontNumberForName(const QString &name)
{
    return addFont(name, isSymbolFace(name));
}

int RichText::addFont(const QString &name, bool symbol)
{
    // Lookup is linear by key and returns the first match. When a face is already present, its
    // stored symbol flag stays as it was, and the flag given here is ignored.
    const QString key = fontKey(name);
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        if (m_fonts[i].key == key)
            return int(i);
    }
    m_fonts.append(FontEntry{storedFaceName(name), symbol, key});
    return int(m_fonts.size() - 1);
}

QString RichText::fontName(int number) const
{
    return number >= 0 && number < m_fonts.size() ? m_fonts[number].name : QString();
}

bool RichText::isSymbolFont(int number) const
{
    return number >= 0 && number < m_fonts.size() && m_fonts[number].symbol;
}

int RichText::fontCount() const
{
    return int(m_fonts.size());
}

QColor RichText::paletteColour(int number) const
{
    return number >= 0 && number < m_colours.size() ? m_colours[number] : QColor(Qt::black);
}

int RichText::colourCount() const
{
    return int(m_colours.size());
}

int RichText::colourNumber(const QColor &colour)
{
    // rgb() forces full alpha, so QColor(255, 0, 0, 128) finds entry 12, and colours are added
    // opaque.
    const QRgb wanted = colour.rgb();
    for (qsizetype i = 0; i < m_colours.size(); ++i) {
        if (m_colours[i].rgb() == wanted)
            return int(i);
    }
    m_colours.append(QColor(wanted));
    return int(m_colours.size() - 1);
}

QTextCharFormat RichText::charFormat(const CharAttributes &attributes) const
{
    QTextCharFormat format;
    // An out-of-range number falls back to entry 0. The constructor always puts a font in the
    // table, and clear keeps the tables, so entry 0 exists.
    const int fontNumber =
        attributes.fontNumber >= 0 && attributes.fontNumber < m_fonts.size() ? attributes.fontNumber : 0;
    format.setFontFamilies(QStringList{m_fonts[fontNumber].name});
    format.setProperty(FontNumberProperty, fontNumber);
    // Point sizes are clamped to 1 through 1638.
    format.setFontPointSize(qBound(1, attributes.pointSize, 1638));
    format.setFontWeight((attributes.styles & CharAttributes::Bold) ? QFont::Bold : QFont::Normal);
    format.setFontItalic((attributes.styles & CharAttributes::Italic) != 0);
    format.setFontUnderline((attributes.styles & CharAttributes::Underline) != 0);
    format.setFontStrikeOut((attributes.styles & CharAttributes::StrikeOut) != 0);
    const int textColour =
        attributes.textColor >= 0 && attributes.textColor < m_colours.size() ? attributes.textColor : 0;
    format.setForeground(m_colours[textColour]);
    format.setProperty(TextColourProperty, textColour);
    // Background 0 means none: palette black cannot be a background, and no brush is set for it.
    const int background = attributes.backgroundColor > 0 && attributes.backgroundColor < m_colours.size()
        ? attributes.backgroundColor
        : 0;
    if (background > 0)
        format.setBackground(m_colours[background]);
    format.setProperty(BackgroundColourProperty, background);
    return format;
}

CharAttributes RichText::attributes(const QTextCharFormat &format) const
{
    CharAttributes attributes;
    // The property wins. Without it, the first family's key is matched against the table, and the
    // fontNumber default of CharAttributes stays when nothing matches.
    if (format.hasProperty(FontNumberProperty)) {
        attributes.fontNumber = format.intProperty(FontNumberProperty);
    } else {
        const QStringList families = format.fontFamilies().toStringList();
        const QString key = fontKey(families.value(0));
        for (qsizetype i = 0; i < m_fonts.size(); ++i) {
            if (m_fonts[i].key == key)
                attributes.fontNumber = int(i);
        }
    }
    if (format.hasProperty(TextColourProperty)) {
        attributes.textColor = format.intProperty(TextColourProperty);
    } else if (format.hasProperty(QTextFormat::ForegroundBrush)) {
        const QRgb wanted = format.foreground().color().rgb();
        // Searching from the end down leaves the lowest matching index; black found without a
        // property gives 0.
        for (qsizetype i = m_colours.size() - 1; i >= 0; --i) {
            if (m_colours[i].rgb() == wanted)
                attributes.textColor = int(i);
        }
    }
    attributes.backgroundColor =
        format.hasProperty(BackgroundColourProperty) ? format.intProperty(BackgroundColourProperty) : 0;
    // Any weight from DemiBold (600) up reads as bold; charFormat itself writes only Bold or
    // Normal.
    attributes.styles = (format.fontWeight() >= QFont::DemiBold ? CharAttributes::Bold : 0)
        | (format.fontItalic() ? CharAttributes::Italic : 0)
        | (format.fontUnderline() ? CharAttributes::Underline : 0)
        | (format.fontStrikeOut() ? CharAttributes::StrikeOut : 0);
    const qreal points = format.fontPointSize();
    // Fractional sizes are cut down: 10.5 pt reads as 10.
    attributes.pointSize = points > 0 ? int(std::floor(points)) : 10;
    return attributes;
}

QTextCharFormat RichText::defaultCharFormat() const
{
    return charFormat(CharAttributes{});
}

qreal RichText::layOut(qreal widthUnits) const
{
    QTextDocument &document = *m_document;
    // Re-layout happens only when the width changes; calling again with the same width reuses the
    // lines.
    if (document.textWidth() != widthUnits) {
        // Keep the shaped glyphs with the lines: painting would otherwise shape every
        // line a second time.
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            block.layout()->setCacheEnabled(true);
        document.setTextWidth(widthUnits);
    }
    if (isEmpty())
        return 0;
    // The call is made for its side effect, since the layout may still be unfinished.
    document.documentLayout()->documentSize(); // completes the layout
    const QTextBlock last = document.lastBlock();
    const QTextLayout *layout = last.layout();
    if (layout == nullptr || layout->lineCount() == 0)
        return document.documentLayout()->documentSize().height();
    const QTextLine line = layout->lineAt(layout->lineCount() - 1);
    // The block's top, plus the line's offset within the block, plus the line's height. Any space
    // below the last line does not count.
    return document.documentLayout()->blockBoundingRect(last).top() + line.y() + line.height();
}

bool RichText::isSymbolFace(const QString &name)
{
    // The names are stored case-folded, because they are compared with fontKey.
    static const QStringList known = {QStringLiteral("symbol"), QStringLiteral("wingdings"),
                                      QStringLiteral("wingdings 2"), QStringLiteral("wingdings 3"),
                                      QStringLiteral("webdings"), QStringLiteral("marlett"),
                                      QStringLiteral("ms outlook"), QStringLiteral("bookshelf symbol 7")};
    const QString key = fontKey(name);
    if (known.contains(key))
        return true;
    // Asking the font database is slow, and the answer for a face does not change while
    // the program runs.
    thread_local QHash<QString, bool> answers;
    if (const auto it = answers.constFind(key); it != answers.constEnd())
        return *it;
    bool symbol = false;
    if (QFontDatabase::families().contains(name, Qt::CaseInsensitive)) {
        // A face counts as a symbol font only when Symbol is its single writing system. Faces that
        // are not installed answer false, and that answer is cached too.
        const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(name);
        symbol = systems.size() == 1 && systems.front() == QFontDatabase::Symbol;
    }
    answers.insert(key, symbol);
    return symbol;
}
