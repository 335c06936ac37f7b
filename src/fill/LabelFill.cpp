/*
 * Turns a model label into one filled label per record. The constructor finds text fields and
 * barcodes whose data hold fields, and matches every field to a list column in label order. It
 * also keeps the character format each replacement will take. fill makes one Place per field and
 * barcode from the record, removes lines left with nothing but blanks, and lets an empty field on
 * a kept line take one blank beside it. It then applies all edits from the end backwards, and can
 * report characters the fields' fonts lack and barcodes that were left out.
 */
#include "fill/LabelFill.h"

#include <QHash>
#include <QLocale>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <limits>

#include "barcode/BarcodeEncoder.h"
#include "fill/AddressList.h"
#include "platform/QuillaneError.h"
#include "richtext/LabelBarcode.h"

namespace {

// U+2028 breaks a line inside a paragraph. Lines are found at it as well as at paragraph ends.
const QChar lineSeparator(QChar::LineSeparator);

// «Name», «{Name}» or {{Name}} inside one line. A name never holds an object (a picture
// or a barcode), so a field and an object never overlap.
const QRegularExpression &fieldPattern()
{
    // Group 1 holds the name of a guillemet field and group 2 that of a double-brace field. The
    // lazy match and the excluded characters keep a field from running across another field's
    // marks, a line separator or an object character.
    static const QRegularExpression pattern(
        QStringLiteral("\u00ab\\{?([^\u00ab\u00bb{}\u2028\ufffc]*?)\\}?\u00bb|\\{\\{([^{}\u2028\ufffc]*?)\\}\\}"));
    return pattern;
}

struct Edit
{
    int start = 0;
    int end = 0;
    QString text;
    QTextCharFormat format;
    // Carried through to the unshowable check, which only looks at text fields.
    int column = -1; // of a text field; -1 for a removed line or a barcode
};

// What one record puts in place of a text field or a barcode with fields.
struct Place
{
    int position = 0;
    int length = 0;
    QString text;        // empty: nothing (an empty value, a barcode left out)
    QTextCharFormat format;
    int column = -1;
};

// A column the record lacks reads as empty. CR LF and lone CR become LF, and blanks are trimmed at
// both ends, so a value of only blanks counts as empty.
QString valueOf(const LabelFill::Field &field, const QStringList &values)
{
    QString value = values.value(field.column);
    value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    value.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return value.trimmed();
}

// The column a field names, -1 for none.
int columnOf(const QString &name, const QStringList &columns)
{
    // Names are compared trimmed and without regard to case. Blank header cells never match, and
    // the first matching column wins.
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (!columns[i].trimmed().isEmpty() && columns[i].trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

void matchColumn(LabelFill::Field &field, const QStringList &columns, const QStringList &repeatedColumns)
{
    field.column = columnOf(field.name, columns);
    if (field.column >= 0)
        return;
    // A name that only a repeated column holds gets its own error, before the general one.
    if (const int repeated = columnOf(field.name, repeatedColumns); repeated >= 0) {
        throw QuillaneError(QStringLiteral("the field \u00ab%1\u00bb of the model label names the column \"%2\", "
                                           "which appears more than once in the header row of the list")
                                .arg(field.name, AddressList::oneLine(repeatedColumns[repeated].trimmed())));
    }
    // The error lists the list's named columns, trimmed, with blank ones left out.
    QStringList named;
    for (const QString &column : columns) {
        if (!column.trimmed().isEmpty())
            named.append(column.trimmed());
    }
    throw QuillaneError(QStringLiteral("the field \u00ab%1\u00bb of the model label names no column of "
                                       "the list (its columns: %2)")
                            .arg(field.name, named.join(QStringLiteral(", "))));
}

QList<char32_t> characters(const QString &text)
{
    QList<char32_t> characters;
    // toUcs4 joins surrogate pairs, so each element is one whole character.
    for (const uint c : text.toUcs4())
        characters.append(char32_t(c));
    return characters;
}

// A length in the units the locale measures in: "2.40 in" or "61.0 mm".
QString lengthText(double inches)
{
    // Metric locales get millimetres at 25.4 to the inch, with one decimal. All others get inches
    // with two.
    if (QLocale().measurementSystem() == QLocale::MetricSystem)
        return QString::number(inches * 25.4, 'f', 1) + QStringLiteral(" mm");
    return QString::number(inches, 'f', 2) + QStringLiteral(" in");
}

void addOnce(QString &list, char32_t character)
{
    // The character is kept in the text only once.
    const QString text = QString::fromUcs4(&character, 1);
    if (!list.contains(text))
        list += text;
}

} // namespace

const QRawFont &LabelFill::rawFont(const QFont &font) const
{
    // A font's key is slow to make; the fields of a label mostly share one font.
    if (m_lastFont && *m_lastFont == font)
        return m_lastRawFont;
    const QString key = font.key();
    auto it = m_fonts.find(key);
    if (it == m_fonts.end())
        it = m_fonts.insert(key, QRawFont::fromFont(font));
    m_lastFont = font;
    m_lastRawFont = *it;
    return m_lastRawFont;
}

QList<LabelFill::Field> LabelFill::findFields(const QString &data)
{
    QList<Field> fields;
    auto it = fieldPattern().globalMatch(data);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // Only one of the pattern's two groups captures in a match. A start of -1 for group 1
        // means the double-brace form matched.
        const int group = match.capturedStart(1) >= 0 ? 1 : 2;
        Field field;
        field.name = match.captured(group).trimmed();
        // position and length cover the whole field with its marks. namePosition is where the name
        // starts, and the name's format is read from there.
        field.position = int(match.capturedStart(0));
        field.length = int(match.capturedLength(0));
        field.namePosition = int(match.capturedStart(group));
        fields.append(field);
    }
    return fields;
}

QList<LabelFill::Field> LabelFill::findFields(const RichText &text)
{
    QList<Field> fields;
    const QTextDocument &document = text.document();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (Field field : findFields(block.text())) {
            // Positions within the block's text become positions in the document.
            field.position += block.position();
            field.namePosition += block.position();
            fields.append(field);
        }
    }
    return fields;
}

QList<LabelFill::BarcodeFields> LabelFill::findBarcodeFields(const RichText &text)
{
    QList<BarcodeFields> barcodes;
    const QTextDocument &document = text.document();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // Only characters whose format holds a barcode are taken; a barcode without fields in
            // its data is left as it is.
            const std::optional<Barcode> barcode = LabelBarcodes::fromFormat(it.fragment().charFormat());
            if (!barcode)
                continue;
            const QList<Field> fields = findFields(barcode->data);
            if (fields.isEmpty())
                continue;
            // Equal barcodes side by side share a fragment.
            for (int i = 0; i < it.fragment().length(); ++i)
                barcodes.append(BarcodeFields{it.fragment().position() + i, *barcode, fields});
        }
    }
    return barcodes;
}

QString LabelFill::barcodeError(const Barcode &barcode)
{
    // A barcode that gets a size fits, and there is no error.
    if (LabelBarcodes::sizeTwips(barcode))
        return QString();
    // Only data that do not fit are encoded a second time, for zint's words.
    const QString error = encodeBarcode(barcode).error;
    // When the encoder gives no words of its own, the barcode is taken to be too large.
    return error.isEmpty() ? QStringLiteral("the barcode is larger than a label can be") : error;
}

QString LabelFill::widthError(const Barcode &barcode, int textWidth)
{
    const std::optional<QSize> size = LabelBarcodes::sizeTwips(barcode);
    constexpr int TwipsPerInch = 1440;
    // The size is in twips and textWidth in thousandths of an inch. Comparing size * 1000 with
    // textWidth * 1440 in qint64 needs no division. For example, a 2 in barcode of 2880 twips fits
    // a 2.4 in label, since 2,880,000 <= 3,456,000. With no width or no size there is no error.
    if (textWidth <= 0 || !size || qint64(size->width()) * 1000 <= qint64(textWidth) * TwipsPerInch)
        return QString();
    return QStringLiteral("the barcode is wider than the label (%1, the label takes %2)")
        .arg(lengthText(double(size->width()) / TwipsPerInch), lengthText(textWidth / 1000.0));
}

LabelFill::LabelFill(const RichText &model, const QStringList &columns, int textWidth,
                     const QStringList &repeatedColumns)
    : m_model(model)
    , m_columns(columns)
    , m_textWidth(textWidth)
    , m_fields(findFields(model))
    , m_barcodes(findBarcodeFields(model))
{
    // A model with neither text fields nor barcode fields has nothing to fill.
    if (m_fields.isEmpty() && m_barcodes.isEmpty())
        throw QuillaneError(QStringLiteral("the model label holds no field to fill, such as \u00abName\u00bb "
                                           "or {{Name}}"));
    // In the order of the label, so that the error names the first field without a column.
    qsizetype nextBarcode = 0;
    // Barcodes that lie before a text field are matched before it, so matching walks both kinds
    // together in position order.
    const auto matchBarcodesBefore = [&](int position) {
        for (; nextBarcode < m_barcodes.size() && m_barcodes[nextBarcode].position < position; ++nextBarcode) {
            for (Field &field : m_barcodes[nextBarcode].fields)
                matchColumn(field, columns, repeatedColumns);
        }
    };
    for (Field &field : m_fields) {
        matchBarcodesBefore(field.position);
        matchColumn(field, columns, repeatedColumns);
    }
    // Matches the barcodes after the last text field.
    matchBarcodesBefore(std::numeric_limits<int>::max());

    QTextCursor cursor(&m_model.document());
    // The format of the name's first character: the character before position + 1.
    for (const Field &field : std::as_const(m_fields)) {
        // charFormat gives the format of the character before the cursor, so the + 1 reads the
        // name's first character.
        cursor.setPosition(field.namePosition + 1);
        m_formats.append(cursor.charFormat());
    }
    for (const BarcodeFields &barcode : std::as_const(m_barcodes)) {
        // The barcode object's own format, which fill copies and gives the filled data.
        cursor.setPosition(barcode.position + 1);
        m_barcodeFormats.append(cursor.charFormat());
    }
}

RichText LabelFill::fill(const QStringList &values, QList<Unshowable> *unshowable, QList<UnfitBarcode> *unfit) const
{
    // What takes the place of each field and barcode, in the order of the label.
    std::vector<Place> places;
    for (qsizetype f = 0; f < m_fields.size(); ++f) {
        const Field &field = m_fields[f];
        // m_formats follows the order of m_fields, so index f gives this field's format.
        places.push_back(Place{field.position, field.length, valueOf(field, values), m_formats[f], field.column});
    }
    for (qsizetype b = 0; b < m_barcodes.size(); ++b) {
        const BarcodeFields &model = m_barcodes[b];
        Barcode barcode = model.barcode;
        // Fields are replaced from last to first, so the positions of those before stay valid
        // within the data.
        for (auto field = model.fields.rbegin(); field != model.fields.rend(); ++field)
            barcode.data.replace(field->position, field->length, valueOf(*field, values));
        // The place covers the one object character. Its text stays empty when the barcode is left
        // out.
        Place place{model.position, 1, QString(), QTextCharFormat(), -1};
        // The size check comes first, and the width check only when that passes.
        QString error = barcodeError(barcode);
        if (error.isEmpty())
            error = widthError(barcode, m_textWidth);
        if (error.isEmpty()) {
            place.text = QString(QChar::ObjectReplacementCharacter);
            place.format = m_barcodeFormats[b];
            // The object keeps the model's format with the filled data set in DataProperty.
            place.format.setProperty(LabelBarcodes::DataProperty, barcode.data);
        } else if (unfit) {
            unfit->append(UnfitBarcode{barcode.kind, barcode.data, error});
        }
        places.push_back(place);
    }
    // Text fields and barcodes are brought into the order of the label.
    std::stable_sort(places.begin(), places.end(),
                     [](const Place &a, const Place &b) { return a.position < b.position; });

    // Lines to remove: every field empty, every barcode with fields left out, nothing
    // else but blanks.
    std::vector<Edit> edits;
    std::vector<bool> removed(places.size(), false);
    const QTextDocument &model = m_model.document();
    // characterCount counts the final paragraph end, which no edit may remove.
    const int documentEnd = model.characterCount() - 1; // the final paragraph end excluded
    for (QTextBlock block = model.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        qsizetype from = 0;
        for (;;) {
            // A line ends at a line separator or at the end of the block's text.
            qsizetype to = text.indexOf(lineSeparator, from);
            if (to < 0)
                to = text.size();
            const int start = block.position() + int(from);
            const int end = block.position() + int(to);
            bool anyField = false;
            bool allEmpty = true;
            QString rest = text.mid(from, to - from);
            // Places are taken from last to first, so removing each from rest does not shift the
            // ones before it.
            for (auto place = places.rbegin(); place != places.rend(); ++place) {
                if (place->position < start || place->position >= end)
                    continue;
                anyField = true;
                allEmpty = allEmpty && place->text.isEmpty();
                rest.remove(place->position - start, place->length);
            }
            // A line goes only when it holds at least one place, every place on it is empty, and
            // what is left besides them is blank. For example, "«Company»" with no company goes,
            // while "Attn: «Name»" stays.
            if (anyField && allEmpty && rest.trimmed().isEmpty()) {
                for (std::size_t p = 0; p < places.size(); ++p) {
                    if (places[p].position >= start && places[p].position < end)
                        removed[p] = true;
                }
                // With the line break before it, so the line above keeps its paragraph;
                // the first line goes with the break after it.
                if (start > 0)
                    edits.push_back(Edit{start - 1, end, QString(), QTextCharFormat(), -1});
                else
                    edits.push_back(Edit{start, std::min(end + 1, documentEnd), QString(), QTextCharFormat(), -1});
            }
            // The block's last line has been looked at, and the next block starts afresh.
            if (to >= text.size())
                break;
            from = to + 1;
        }
    }
    // The first line goes with the break after it, the next with the break before it:
    // when both go, their ranges share that break.
    for (std::size_t i = 1; i < edits.size(); ++i) {
        Edit &previous = edits[i - 1];
        // Line edits come in document order, so overlaps are only with the edit before. For
        // example, a first line at 0–5 removes 0 to 6, and the next line at 6–10 removes 5 to 10.
        // The two merge into 0 to 10.
        if (edits[i].start < previous.end) {
            previous.end = std::max(previous.end, edits[i].end);
            edits.erase(edits.begin() + std::ptrdiff_t(i));
            --i;
        }
    }

    // An empty field (or a barcode left out) on a line that stays takes one blank beside
    // it along, so that "«Zip» «City»" gives "City" and "«First» «Middle» «Last»" gives
    // "First Last".
    std::vector<int> eaten;
    // A blank inside the document that no other empty place has taken already.
    const auto isFreeBlank = [&](int position) {
        return position >= 0 && position < documentEnd && model.characterAt(position) == QLatin1Char(' ')
            && std::find(eaten.begin(), eaten.end(), position) == eaten.end();
    };
    // Positions outside the document count as line breaks, so the label's start and end act as
    // line edges.
    const auto isLineBreak = [&](int position) {
        if (position < 0 || position >= documentEnd)
            return true;
        const QChar c = model.characterAt(position);
        return c == QChar(QChar::ParagraphSeparator) || c == lineSeparator;
    };
    for (std::size_t p = 0; p < places.size(); ++p) {
        // Places on removed lines went with the line edit, and a second edit would overlap it.
        if (removed[p])
            continue;
        const Place &place = places[p];
        Edit edit{place.position, place.position + place.length, place.text, place.format, place.column};
        if (edit.text.isEmpty()) {
            const bool lineStart = isLineBreak(edit.start - 1);
            // An empty place at a line start, or after a free blank, takes the blank after it.
            // Otherwise one at a line end takes the blank before it. For example, "«Zip» «City»"
            // with no zip loses "«Zip» " and keeps "City".
            if ((lineStart || isFreeBlank(edit.start - 1)) && isFreeBlank(edit.end)) {
                // Recorded so that a second empty place cannot take the same blank.
                eaten.push_back(edit.end);
                ++edit.end;
            } else if (isLineBreak(edit.end) && isFreeBlank(edit.start - 1)) {
                --edit.start;
                eaten.push_back(edit.start);
            }
        }
        edits.push_back(edit);
    }
    // Edits run from the last start to the first, so each one leaves the positions of those still
    // to come unchanged.
    std::sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) { return a.start > b.start; });

    // Edits go into a copy, so the model stays as it is for the next record.
    RichText result(m_model);
    QTextCursor cursor(&result.document());
    for (const Edit &edit : edits) {
        cursor.setPosition(edit.start);
        cursor.setPosition(edit.end, QTextCursor::KeepAnchor);
        // A non-empty edit replaces the field and its marks with the value, in the name's format.
        if (edit.text.isEmpty())
            cursor.removeSelectedText();
        else
            cursor.insertText(edit.text, edit.format);
    }

    if (unshowable) {
        // In the order of the label, each column once per font.
        for (auto it = edits.rbegin(); it != edits.rend(); ++it) {
            // Only text fields that got a value are checked; barcodes and removed lines have no
            // column.
            if (it->text.isEmpty() || it->column < 0)
                continue;
            const QFont font = it->format.font();
            const QRawFont &raw = rawFont(font);
            QString missing;
            for (const char32_t character : characters(it->text)) {
                // Blanks and control characters are not checked.
                if (QChar::isSpace(character) || QChar::category(character) == QChar::Other_Control)
                    continue;
                // A raw font that is not valid counts every character as missing.
                if (!raw.isValid() || !raw.supportsCharacter(character))
                    addOnce(missing, character);
            }
            if (missing.isEmpty())
                continue;
            // The warning names the font's first family, or its family when it has none listed.
            const QString family = font.families().value(0, font.family());
            const QString column = m_columns.value(it->column).trimmed();
            // Warnings for the same column and font family are merged, each character once.
            auto same = std::find_if(unshowable->begin(), unshowable->end(), [&](const Unshowable &u) {
                return u.column == column && u.font == family;
            });
            if (same == unshowable->end()) {
                unshowable->append(Unshowable{column, missing, family});
            } else {
                for (const char32_t character : characters(missing))
                    addOnce(same->characters, character);
            }
        }
    }
    return result;
}
