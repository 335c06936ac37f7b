/*
 * Gives LabelLayout's 22 integer fields a fixed file order through two parallel static tables, one
 * of member pointers and one of display names. readLayoutRecord and writeLayoutRecord loop over
 * the record by index with them instead of naming each field. The file also maps decorationKind to
 * Decoration, checks the cell count against MaxCells with a message naming the layout, and
 * compares layout names in ASCII upper case.
 */
#include "page/LabelLayout.h"

#include "platform/QuillaneError.h"
#include "page/AnsiText.h"
#include "page/FilerReader.h"
#include "page/FilerWriter.h"

using R = LabelLayout;

const std::array<R::IntegerField, R::IntegerCount> &R::integerFields()
{
    // This order is the file order, and integerFieldNames must list the names at the same indexes.
    // Both tables are built once, on their first use.
    static const std::array<IntegerField, IntegerCount> fields = {
        &R::labelWidth, &R::labelHeight, &R::horizontalPitch, &R::verticalPitch,
        &R::leftMargin, &R::topMargin, &R::paperSize, &R::pageWidth, &R::pageHeight,
        &R::textTop, &R::textLeft, &R::textBottom, &R::textRight, &R::numberAcross,
        &R::numberDown, &R::shape, &R::decorationKind, &R::cornerRadius,
        &R::columnGap, &R::rowGap, &R::reserved21, &R::reserved22};
    return fields;
}

const std::array<const char *, R::IntegerCount> &R::integerFieldNames()
{
    static const std::array<const char *, IntegerCount> names = {
        "LabelWidth", "LabelHeight", "HorizontalPitch", "VerticalPitch",
        "LeftMargin", "TopMargin", "PaperSize", "PageWidth", "PageHeight",
        "TextTop", "TextLeft", "TextBottom", "TextRight", "NumberAcross",
        "NumberDown", "Shape", "DecorationKind", "CornerRadius",
        "ColumnGap", "RowGap", "Reserved21", "Reserved22"};
    return names;
}

R::Decoration R::decoration() const
{
    // Only 1 and 2 convert. 0 and any other value, such as 7, give None, so the result never holds
    // an unnamed enum value.
    if (decorationKind == std::int32_t(Decoration::Tabs) || decorationKind == std::int32_t(Decoration::Bar))
        return Decoration(decorationKind);
    return Decoration::None;
}

bool R::withinCellLimit() const
{
    // The signs are tested apart from the product, since -2 x -3 = 6 would pass the cell count
    // test alone.
    return numberAcross >= 0 && numberDown >= 0 && cellCount() <= MaxCells;
}

void R::checkCellLimit() const
{
    if (withinCellLimit())
        return;
    // For 20 across and 11 down the message reads: The layout "name" has 20 x 11 = 220 labels; a
    // page can hold 0 to 200 labels.
    throw QuillaneError(QStringLiteral("The layout \"") + name
                        + QStringLiteral("\" has ") + QString::number(numberAcross)
                        + QStringLiteral(" x ") + QString::number(numberDown)
                        + QStringLiteral(" = ") + QString::number(cellCount())
                        + QStringLiteral(" labels; a page can hold 0 to ")
                        + QString::number(MaxCells) + QStringLiteral(" labels."));
}

void readLayoutRecord(FilerReader &reader, LabelLayout &record)
{
    record.name = ansiToString(reader.readString());
    // The name comes first, then the integers in integerFields order. Each value's tag is checked
    // only by the reader.
    for (int i = 0; i < R::IntegerCount; ++i)
        record.integer(i) = reader.readInteger();
}

void writeLayoutRecord(FilerWriter &writer, const LabelLayout &record)
{
    writer.writeString(stringToAnsi(record.name));
    for (int i = 0; i < R::IntegerCount; ++i)
        writer.writeInteger(record.integer(i));
}

namespace {
// Only a to z are shifted by 32, the ASCII distance to A to Z; other letters keep their case, so é
// and É stay different.
QString upperAsciiLetters(const QString &text)
{
    QString upper = text;
    for (QChar &c : upper) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    }
    return upper;
}
} // namespace

bool sameLayoutName(const QString &a, const QString &b)
{
    // "Avery 5160" and "AVERY 5160" compare equal.
    return upperAsciiLetters(a) == upperAsciiLetters(b);
}
