/*
 * Lays a layout record's 22 integers out in one fixed, file-ordered list of member pointers and
 * names. Reading, writing and Integer(i) loop over that list by index. The fit check and the name
 * comparison decide which layouts a page takes and how names match.
 */
#include "sheet/TLabelLayoutRecord.h"

#include "platform/QuillaneError.h"
#include "sheet/AnsiText.h"
#include "sheet/FilerReader.h"
#include "sheet/FilerWriter.h"

using R = TLabelLayoutRecord;

const std::array<R::IntegerField, R::IntegerCount> &R::IntegerFields()
{
    // This order is the file order: the read and write loops walk it by index, so moving an entry
    // changes the format, and IntegerFieldNames must stay aligned with it.
    static const std::array<IntegerField, IntegerCount> fields = {
        &R::LabelWidth, &R::LabelHeight, &R::HorizontalPitch, &R::VerticalPitch,
        &R::LeftMargin, &R::TopMargin, &R::PaperSize, &R::PageWidth, &R::PageHeight,
        &R::TextTop, &R::TextLeft, &R::TextBottom, &R::TextRight, &R::NumberAcross,
        &R::NumberDown, &R::Reserved16, &R::DecorationKind, &R::Reserved18,
        &R::ColumnGap, &R::RowGap, &R::Reserved21, &R::Reserved22};
    return fields;
}

const std::array<const char *, R::IntegerCount> &R::IntegerFieldNames()
{
    static const std::array<const char *, IntegerCount> names = {
        "LabelWidth", "LabelHeight", "HorizontalPitch", "VerticalPitch",
        "LeftMargin", "TopMargin", "PaperSize", "PageWidth", "PageHeight",
        "TextTop", "TextLeft", "TextBottom", "TextRight", "NumberAcross",
        "NumberDown", "Reserved16", "DecorationKind", "Reserved18",
        "ColumnGap", "RowGap", "Reserved21", "Reserved22"};
    return names;
}

bool R::FitsOnPanel() const
{
    // Both signs are checked because two negative counts give a positive product, e.g. -2 x -3 = 6
    // would pass; the 64-bit product makes 100000 x 100000 fail instead of wrapping.
    return NumberAcross >= 0 && NumberDown >= 0 && CellCount() <= MaxCells;
}

void R::CheckFitsOnPanel() const
{
    if (FitsOnPanel())
        return;
    throw QuillaneError(QStringLiteral("The layout \"") + LayoutName
                        + QStringLiteral("\" has ") + QString::number(NumberAcross)
                        + QStringLiteral(" x ") + QString::number(NumberDown)
                        + QStringLiteral(" = ") + QString::number(CellCount())
                        + QStringLiteral(" labels; a page can hold 0 to ")
                        + QString::number(MaxCells) + QStringLiteral(" labels."));
}

void ReadLayoutRecord(FilerReader &reader, TLabelLayoutRecord &record)
{
    // Each field is assigned as soon as it is read, so a throw part way leaves the name and
    // earlier integers changed.
    record.LayoutName = AnsiToString(reader.ReadString());
    for (int i = 0; i < R::IntegerCount; ++i)
        record.Integer(i) = reader.ReadInteger();
}

void WriteLayoutRecord(FilerWriter &writer, const TLabelLayoutRecord &record)
{
    writer.WriteString(StringToAnsi(record.LayoutName));
    for (int i = 0; i < R::IntegerCount; ++i)
        writer.WriteInteger(record.Integer(i));
}

namespace {
QString UpperAsciiLetters(const QString &text)
{
    QString upper = text;
    for (QChar &c : upper) {
        // Only a to z shift by 32; other letters such as é are left alone, so "é" and "É" never
        // match.
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    }
    return upper;
}
} // namespace

bool SameLayoutName(const QString &a, const QString &b)
{
    return UpperAsciiLetters(a) == UpperAsciiLetters(b);
}
