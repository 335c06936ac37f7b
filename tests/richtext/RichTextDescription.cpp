/*
 * Turns a RichText into one comparable string by walking its blocks in order: each paragraph gets
 * an alignment tag, an indent tag when any margin or indent is non-zero, then every fragment as a
 * bracketed run of font name, point size, style letters and colours followed by its text.
 * Character attributes and colours are looked up through the text's own tables, so runs are
 * described by font name and colour value rather than by number.
 */
#include "RichTextDescription.h"

#include <QTextBlock>
#include <QTextDocument>

#include "richtext/RichText.h"

QString describe(const RichText &text)
{
    QStringList paragraphs;
    for (QTextBlock block = text.document().begin(); block.isValid(); block = block.next()) {
        // Masking keeps only the horizontal bits; left, absolute or no alignment all fall to the
        // last choice, <l>.
        const Qt::Alignment alignment = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        QString paragraph = alignment == Qt::AlignHCenter ? QStringLiteral("<c>")
            : alignment == Qt::AlignRight                ? QStringLiteral("<r>")
            : alignment == Qt::AlignJustify              ? QStringLiteral("<j>")
                                                          : QStringLiteral("<l>");
        const QTextBlockFormat format = block.blockFormat();
        // Written only when some value is non-zero, each doubled: a left margin of 50 prints as
        // "<indent 100 0 0>".
        if (format.leftMargin() != 0 || format.rightMargin() != 0 || format.textIndent() != 0)
            paragraph += QStringLiteral("<indent %1 %2 %3>")
                             .arg(format.leftMargin() * 2)
                             .arg(format.rightMargin() * 2)
                             .arg(format.textIndent() * 2);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const CharAttributes a = text.attributes(fragment.charFormat());
            QString styles;
            if (a.styles & CharAttributes::Bold)
                styles += QLatin1Char('b');
            if (a.styles & CharAttributes::Italic)
                styles += QLatin1Char('i');
            if (a.styles & CharAttributes::Underline)
                styles += QLatin1Char('u');
            if (a.styles & CharAttributes::StrikeOut)
                styles += QLatin1Char('s');
            // The point size goes through arg(double), which prints 10.0 as "10". A colour number
            // of 0 prints nothing; any other is replaced by its palette colour's name, as in "
            // c#ff0000".
            paragraph += QStringLiteral("[%1 %2%3%4%5]")
                             .arg(text.fontName(a.fontNumber))
                             .arg(fragment.charFormat().fontPointSize())
                             .arg(styles.isEmpty() ? QString() : QLatin1Char(' ') + styles)
                             .arg(a.textColor != 0 ? QStringLiteral(" c") + text.paletteColour(a.textColor).name()
                                                   : QString())
                             .arg(a.backgroundColor != 0
                                      ? QStringLiteral(" b") + text.paletteColour(a.backgroundColor).name()
                                      : QString());
            paragraph += fragment.text();
        }
        paragraphs << paragraph;
    }
    return paragraphs.join(QStringLiteral(" | "));
}
