#pragma once

#include <QHash>
#include <QList>
#include <QRawFont>
#include <QString>
#include <QStringList>
#include <QTextCharFormat>

#include "richtext/RichText.h"

// Fills a model label with the values of one record. The model's text holds fields
// written «Column» (also «{Column}») or {{Column}}, each inside one paragraph; a field
// is replaced by its column's value in the character format of the field's place (the
// format of the first character of its name), so a bold field gives a bold value. A
// line break inside a value starts a new paragraph. A line (a paragraph, or a part of
// one between manual line breaks) that holds fields which are all empty, and nothing
// else but blanks, disappears with its line break: a missing second address line
// leaves no gap.
class LabelFill
{
public:
    struct Field
    {
        QString name;       // as written, blanks around it removed
        int position = 0;   // of the opening marker in the model document
        int length = 0;     // markers included
        int namePosition = 0; // of the name's first character (the closing marker when empty)
        int column = -1;    // index into the columns
    };

    // A character of a value that the font at its place has no sign for.
    struct Unshowable
    {
        QString column;
        QString characters; // each once, in order of appearance
        QString font;       // the family the label asks for
    };

    // Finds the model's fields and matches each to a column (compared without regard to
    // case and to surrounding blanks). Throws QuillaneError naming the first field whose
    // column the list lacks, and when the model holds no field at all.
    LabelFill(const RichText &model, const QStringList &columns);

    const QList<Field> &fields() const { return m_fields; }

    // The model with one record's values (values[i] for columns[i]; missing entries are
    // empty). The model is unchanged. Characters the label's fonts cannot show are
    // added to unshowable when it is given.
    RichText fill(const QStringList &values, QList<Unshowable> *unshowable = nullptr) const;

    // The fields of a text, in order, without matching them to columns.
    static QList<Field> findFields(const RichText &text);

private:
    bool shows(const QFont &font, char32_t character) const;

    RichText m_model;
    QStringList m_columns;
    QList<Field> m_fields;
    QList<QTextCharFormat> m_formats; // per field
    // The fonts asked about, each opened once: opening one is slow. Kept with the fill,
    // not for the whole run, so none outlives the application's font system.
    mutable QHash<QString, QRawFont> m_fonts;
};
