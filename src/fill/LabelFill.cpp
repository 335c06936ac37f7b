#include "fill/LabelFill.h"

#include <QHash>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

#include "platform/QuillaneError.h"

namespace {

const QChar lineSeparator(QChar::LineSeparator);

// «Name», «{Name}» or {{Name}} inside one line.
const QRegularExpression &fieldPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("\u00ab\\{?([^\u00ab\u00bb{}\u2028]*?)\\}?\u00bb|\\{\\{([^{}\u2028]*?)\\}\\}"));
    return pattern;
}

struct Edit
{
    int start = 0;
    int end = 0;
    QString text;
    QTextCharFormat format;
    int column = -1;
};

QList<char32_t> characters(const QString &text)
{
    QList<char32_t> characters;
    for (const uint c : text.toUcs4())
        characters.append(char32_t(c));
    return characters;
}

void addOnce(QString &list, char32_t character)
{
    const QString text = QString::fromUcs4(&character, 1);
    if (!list.contains(text))
        list += text;
}

} // namespace

bool LabelFill::shows(const QFont &font, char32_t character) const
{
    const QString key = font.key();
    auto it = m_fonts.find(key);
    if (it == m_fonts.end())
        it = m_fonts.insert(key, QRawFont::fromFont(font));
    return it->isValid() && it->supportsCharacter(character);
}

QList<LabelFill::Field> LabelFill::findFields(const RichText &text)
{
    QList<Field> fields;
    const QTextDocument &document = text.document();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        auto it = fieldPattern().globalMatch(block.text());
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            const int group = match.capturedStart(1) >= 0 ? 1 : 2;
            Field field;
            field.name = match.captured(group).trimmed();
            field.position = block.position() + int(match.capturedStart(0));
            field.length = int(match.capturedLength(0));
            field.namePosition = block.position() + int(match.capturedStart(group));
            fields.append(field);
        }
    }
    return fields;
}

LabelFill::LabelFill(const RichText &model, const QStringList &columns)
    : m_model(model)
    , m_columns(columns)
    , m_fields(findFields(model))
{
    if (m_fields.isEmpty())
        throw QuillaneError(QStringLiteral("the model label holds no field to fill, such as \u00abName\u00bb "
                                           "or {{Name}}"));
    QTextCursor cursor(&m_model.document());
    for (Field &field : m_fields) {
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (!columns[i].trimmed().isEmpty() && columns[i].trimmed().compare(field.name, Qt::CaseInsensitive) == 0) {
                field.column = int(i);
                break;
            }
        }
        if (field.column < 0) {
            QStringList named;
            for (const QString &column : columns) {
                if (!column.trimmed().isEmpty())
                    named.append(column.trimmed());
            }
            throw QuillaneError(QStringLiteral("the field \u00ab%1\u00bb of the model label names no column of "
                                               "the list (its columns: %2)")
                                    .arg(field.name, named.join(QStringLiteral(", "))));
        }
        // The format of the name's first character: the character before position + 1.
        cursor.setPosition(field.namePosition + 1);
        m_formats.append(cursor.charFormat());
    }
}

RichText LabelFill::fill(const QStringList &values, QList<Unshowable> *unshowable) const
{
    const auto valueOf = [&values](const Field &field) {
        QString value = values.value(field.column);
        value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        value.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        return value.trimmed();
    };

    // Lines to remove: every field empty, nothing else but blanks.
    std::vector<Edit> edits;
    std::vector<bool> removed(std::size_t(m_fields.size()), false);
    const QTextDocument &model = m_model.document();
    const int documentEnd = model.characterCount() - 1; // the final paragraph end excluded
    for (QTextBlock block = model.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        qsizetype from = 0;
        for (;;) {
            qsizetype to = text.indexOf(lineSeparator, from);
            if (to < 0)
                to = text.size();
            const int start = block.position() + int(from);
            const int end = block.position() + int(to);
            bool anyField = false;
            bool allEmpty = true;
            QString rest = text.mid(from, to - from);
            for (qsizetype f = m_fields.size() - 1; f >= 0; --f) {
                const Field &field = m_fields[f];
                if (field.position < start || field.position >= end)
                    continue;
                anyField = true;
                allEmpty = allEmpty && valueOf(field).isEmpty();
                rest.remove(field.position - start, field.length);
            }
            if (anyField && allEmpty && rest.trimmed().isEmpty()) {
                for (qsizetype f = 0; f < m_fields.size(); ++f) {
                    if (m_fields[f].position >= start && m_fields[f].position < end)
                        removed[std::size_t(f)] = true;
                }
                // With the line break before it, so the line above keeps its paragraph;
                // the first line goes with the break after it.
                if (start > 0)
                    edits.push_back(Edit{start - 1, end, QString(), QTextCharFormat(), -1});
                else
                    edits.push_back(Edit{start, std::min(end + 1, documentEnd), QString(), QTextCharFormat(), -1});
            }
            if (to >= text.size())
                break;
            from = to + 1;
        }
    }
    // The first line goes with the break after it, the next with the break before it:
    // when both go, their ranges share that break.
    for (std::size_t i = 1; i < edits.size(); ++i) {
        Edit &previous = edits[i - 1];
        if (edits[i].start < previous.end) {
            previous.end = std::max(previous.end, edits[i].end);
            edits.erase(edits.begin() + std::ptrdiff_t(i));
            --i;
        }
    }

    // An empty field on a line that stays takes one blank beside it along, so that
    // "«Zip» «City»" gives "City" and "«First» «Middle» «Last»" gives "First Last".
    std::vector<int> eaten;
    const auto isFreeBlank = [&](int position) {
        return position >= 0 && position < documentEnd && model.characterAt(position) == QLatin1Char(' ')
            && std::find(eaten.begin(), eaten.end(), position) == eaten.end();
    };
    const auto isLineBreak = [&](int position) {
        if (position < 0 || position >= documentEnd)
            return true;
        const QChar c = model.characterAt(position);
        return c == QChar(QChar::ParagraphSeparator) || c == lineSeparator;
    };
    for (qsizetype f = 0; f < m_fields.size(); ++f) {
        if (removed[std::size_t(f)])
            continue;
        const Field &field = m_fields[f];
        Edit edit{field.position, field.position + field.length, valueOf(field), m_formats[f], field.column};
        if (edit.text.isEmpty()) {
            const bool lineStart = isLineBreak(edit.start - 1);
            if ((lineStart || isFreeBlank(edit.start - 1)) && isFreeBlank(edit.end)) {
                eaten.push_back(edit.end);
                ++edit.end;
            } else if (isLineBreak(edit.end) && isFreeBlank(edit.start - 1)) {
                --edit.start;
                eaten.push_back(edit.start);
            }
        }
        edits.push_back(edit);
    }
    std::sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) { return a.start > b.start; });

    RichText result(m_model);
    QTextCursor cursor(&result.document());
    for (const Edit &edit : edits) {
        cursor.setPosition(edit.start);
        cursor.setPosition(edit.end, QTextCursor::KeepAnchor);
        if (edit.text.isEmpty())
            cursor.removeSelectedText();
        else
            cursor.insertText(edit.text, edit.format);
    }

    if (unshowable) {
        // In the order of the label, each column once per font.
        for (auto it = edits.rbegin(); it != edits.rend(); ++it) {
            if (it->text.isEmpty())
                continue;
            const QFont font = it->format.font();
            QString missing;
            for (const char32_t character : characters(it->text)) {
                if (QChar::isSpace(character) || QChar::category(character) == QChar::Other_Control)
                    continue;
                if (!shows(font, character))
                    addOnce(missing, character);
            }
            if (missing.isEmpty())
                continue;
            const QString family = font.families().value(0, font.family());
            const QString column = m_columns.value(it->column).trimmed();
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
