#pragma once

#include <QString>

#include <array>
#include <cstdint>

class FilerReader;
class FilerWriter;

// One label sheet layout: a name and 22 signed integers, lengths in thousandths of an
// inch. A plain value: copies are whole, nothing is validated on reading.
struct LabelLayout
{
    static constexpr int IntegerCount = 22;
    // The most cells a page can hold.
    static constexpr int MaxCells = 200;
    // Values of shape.
    static constexpr std::int32_t ShapeRectangle = 0;
    static constexpr std::int32_t ShapeEllipse = 1;
    // What decorationKind draws on every label on screen: nothing, file-folder tabs along
    // the top, or one bar along the top.
    enum class Decoration : std::int32_t { None = 0, Tabs = 1, Bar = 2 };

    QString name;
    std::int32_t labelWidth = 0;
    std::int32_t labelHeight = 0;
    std::int32_t horizontalPitch = 0;
    std::int32_t verticalPitch = 0;
    std::int32_t leftMargin = 0;
    std::int32_t topMargin = 0;
    std::int32_t paperSize = 0;
    std::int32_t pageWidth = 0;
    std::int32_t pageHeight = 0;
    std::int32_t textTop = 0;
    std::int32_t textLeft = 0;
    std::int32_t textBottom = 0;
    std::int32_t textRight = 0;
    std::int32_t numberAcross = 0;
    std::int32_t numberDown = 0;
    // The label's outline: ShapeRectangle (corners rounded by cornerRadius) or
    // ShapeEllipse (round and elliptical labels, inscribed in the label's rectangle).
    // Older files hold 0 here. Any other value is drawn as a rectangle.
    std::int32_t shape = ShapeRectangle;
    std::int32_t decorationKind = 0;
    // Radius of a rectangular label's corners, 1/1000 in; drawn only, never clips text.
    std::int32_t cornerRadius = 0;
    std::int32_t columnGap = 0;
    std::int32_t rowGap = 0;
    std::int32_t reserved21 = 0;
    std::int32_t reserved22 = 0;

    // Fields 1 to 22 in file order, for loops over the record.
    using IntegerField = std::int32_t LabelLayout::*;
    static const std::array<IntegerField, IntegerCount> &integerFields();
    static const std::array<const char *, IntegerCount> &integerFieldNames();
    std::int32_t &integer(int index) { return this->*integerFields()[index]; }
    std::int32_t integer(int index) const { return this->*integerFields()[index]; }

    // numberAcross × numberDown, without overflow.
    qint64 cellCount() const { return qint64(numberAcross) * qint64(numberDown); }
    // True when a page can hold the layout's cells: neither count negative and
    // at most MaxCells cells.
    bool withinCellLimit() const;
    // Throws QuillaneError naming the layout and its cell count unless withinCellLimit().
    void checkCellLimit() const;

    bool isEllipse() const { return shape == ShapeEllipse; }
    // decorationKind as a Decoration; values it has no name for draw nothing.
    Decoration decoration() const;

    bool operator==(const LabelLayout &) const = default;
};

// Reads the name and the 22 integers, assigning each field as soon as it is read; a
// failure leaves the fields read so far assigned. No list begin or end.
void readLayoutRecord(FilerReader &reader, LabelLayout &record);
// Writes the name and the 22 integers in their shortest forms. No list begin or end.
void writeLayoutRecord(FilerWriter &writer, const LabelLayout &record);

// Layout names compare after converting both to upper case, letters a to z only.
bool sameLayoutName(const QString &a, const QString &b);
