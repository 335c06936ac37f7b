#pragma once

#include <QHash>
#include <QList>
#include <QRawFont>
#include <QString>
#include <QStringList>
#include <QTextCharFormat>

#include <optional>

#include "barcode/Barcode.h"
#include "richtext/RichText.h"

// Fills a model label with the values of one record. The model's text holds fields
// written «Column» (also «{Column}») or {{Column}}, each inside one paragraph; a field
// is replaced by its column's value in the character format of the field's place (the
// format of the first character of its name), so a bold field gives a bold value. A
// line break inside a value starts a new paragraph. A line (a paragraph, or a part of
// one between manual line breaks) that holds fields which are all empty, and nothing
// else but blanks, disappears with its line break: a missing second address line
// leaves no gap.
//
// A barcode's data may hold fields written the same way («Tracking»«Zip»): each filled
// label gets its own barcode with the record's values in its data. When those data do
// not fit the barcode's kind, or make it wider than the label's text, the label goes
// without it, and a line left with nothing else disappears as an empty one does. A barcode
// without fields is copied as it is.
class LabelFill
{
public:
    struct Field
    {
        QString name;       // as written, blanks around it removed
        int position = 0;   // of the opening marker in the model document (in a barcode's data)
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

    // A barcode of the model whose data hold fields.
    struct BarcodeFields
    {
        int position = 0;        // of its object character in the model document
        Barcode barcode;         // as the model has it, the fields in its data
        QList<Field> fields;     // positions in the data
    };

    // A barcode whose data, with one record's values, do not fit its kind or the label.
    struct UnfitBarcode
    {
        BarcodeKind kind = BarcodeKind::Code128;
        QString data;
        QString error;           // zint's words: "Invalid character in data (digits only)", or
                                 // "the barcode is wider than the label (...)"
    };

    // Finds the model's fields, those of the text and those in barcode data, and matches
    // each to a column (compared without regard to case and to surrounding blanks).
    // Throws QuillaneError naming the first field whose column the list lacks (or has more
    // than once: a name of repeatedColumns, AddressList::repeatedColumns), and when the
    // model holds no field at all. A filled barcode wider than textWidth (thousandths of an
    // inch, the width of the label's text; 0 for no limit) is left out as unfit: it would
    // print over the next label.
    LabelFill(const RichText &model, const QStringList &columns, int textWidth = 0,
              const QStringList &repeatedColumns = {});

    const QList<Field> &fields() const { return m_fields; }
    const QList<BarcodeFields> &barcodes() const { return m_barcodes; }

    // The model with one record's values (values[i] for columns[i]; missing entries are
    // empty). The model is unchanged. Characters the label's fonts cannot show are
    // added to unshowable, barcodes left out because their data do not fit to unfit,
    // when they are given.
    RichText fill(const QStringList &values, QList<Unshowable> *unshowable = nullptr,
                  QList<UnfitBarcode> *unfit = nullptr) const;

    // The fields of a text, in order, without matching them to columns; those of a
    // barcode's data.
    static QList<Field> findFields(const RichText &text);
    static QList<Field> findFields(const QString &data);
    // The model's barcodes whose data hold fields, in order.
    static QList<BarcodeFields> findBarcodeFields(const RichText &text);

    // Why a barcode cannot stand on a label: zint's words when its data do not fit its
    // kind; empty when it can. Encoding goes through the shared cache of drawings, so the
    // label's layout and painting do not encode it again.
    static QString barcodeError(const Barcode &barcode);
    // Why a barcode that encodes cannot stand on a label textWidth (thousandths of an inch)
    // wide, with both widths in the units of the locale; empty when it fits.
    static QString widthError(const Barcode &barcode, int textWidth);

private:
    // The font as the font system opens it, each opened once.
    const QRawFont &rawFont(const QFont &font) const;

    RichText m_model;
    QStringList m_columns;
    int m_textWidth = 0;
    QList<Field> m_fields;
    QList<QTextCharFormat> m_formats; // per field
    QList<BarcodeFields> m_barcodes;
    QList<QTextCharFormat> m_barcodeFormats; // per barcode, of its object character
    // The fonts asked about, each opened once: opening one is slow. Kept with the fill,
    // not for the whole run, so none outlives the application's font system.
    mutable QHash<QString, QRawFont> m_fonts;
    mutable std::optional<QFont> m_lastFont;
    mutable QRawFont m_lastRawFont;
};
