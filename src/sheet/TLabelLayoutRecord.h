#pragma once

#include <QString>

#include <array>
#include <cstdint>

class FilerReader;
class FilerWriter;

// One label sheet layout: a name and 22 signed integers, lengths in thousandths of an
// inch. A plain value: copies are whole, nothing is validated on reading.
struct TLabelLayoutRecord
{
    static constexpr int IntegerCount = 22;
    // The most cells a page can hold.
    static constexpr int MaxCells = 200;

    QString LayoutName;
    std::int32_t LabelWidth = 0;
    std::int32_t LabelHeight = 0;
    std::int32_t HorizontalPitch = 0;
    std::int32_t VerticalPitch = 0;
    std::int32_t LeftMargin = 0;
    std::int32_t TopMargin = 0;
    std::int32_t PaperSize = 0;
    std::int32_t PageWidth = 0;
    std::int32_t PageHeight = 0;
    std::int32_t TextTop = 0;
    std::int32_t TextLeft = 0;
    std::int32_t TextBottom = 0;
    std::int32_t TextRight = 0;
    std::int32_t NumberAcross = 0;
    std::int32_t NumberDown = 0;
    std::int32_t Reserved16 = 0;
    std::int32_t DecorationKind = 0;
    std::int32_t Reserved18 = 0;
    std::int32_t ColumnGap = 0;
    std::int32_t RowGap = 0;
    std::int32_t Reserved21 = 0;
    std::int32_t Reserved22 = 0;

    // Fields 1 to 22 in file order, for loops over the record.
    using IntegerField = std::int32_t TLabelLayoutRecord::*;
    static const std::array<IntegerField, IntegerCount> &IntegerFields();
    static const std::array<const char *, IntegerCount> &IntegerFieldNames();
    std::int32_t &Integer(int index) { return this->*IntegerFields()[index]; }
    std::int32_t Integer(int index) const { return this->*IntegerFields()[index]; }

    // NumberAcross × NumberDown, without overflow.
    qint64 CellCount() const { return qint64(NumberAcross) * qint64(NumberDown); }
    // True when the page panel can hold the layout's cells: neither count negative and
    // at most MaxCells cells.
    bool FitsOnPanel() const;
    // Throws QuillaneError naming the layout and its cell count unless FitsOnPanel().
    void CheckFitsOnPanel() const;

    bool operator==(const TLabelLayoutRecord &) const = default;
};

// Reads the name and the 22 integers, assigning each field as soon as it is read; a
// failure leaves the fields read so far assigned. No list begin or end.
void ReadLayoutRecord(FilerReader &reader, TLabelLayoutRecord &record);
// Writes the name and the 22 integers in their shortest forms. No list begin or end.
void WriteLayoutRecord(FilerWriter &writer, const TLabelLayoutRecord &record);

// Layout names compare after converting both to upper case, letters a to z only.
bool SameLayoutName(const QString &a, const QString &b);
