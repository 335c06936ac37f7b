#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <array>
#include <memory>
#include <vector>

#include "richtext/RichText.h"
#include "page/LabelLayout.h"

class LayoutTable;

// A label's text handed to the page or taken from it whole, for cell number cell.
struct CellText
{
    int cell = 0;
    RichText text;
};

// The page being edited, apart from any view of it: the current layout, one rich-text
// holder per cell (slots 1 to labelsPerPage), the empty text and the label page file.
// Views follow it through its signals; a print run is handed its choice of labels, copies
// and nudges apart from the page.
class LabelPage final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LabelPage)

public:
    static constexpr int MaxCells = LabelLayout::MaxCells;

    explicit LabelPage(QObject *parent = nullptr);
    ~LabelPage() override;

    // --- layout ----------------------------------------------------------------------
    const LabelLayout &layout() const { return m_layout; }
    QString layoutDescription() const { return m_layout.name; }
    // Makes the layout current and fits the cells to it. Keeping contents, cells 1 to the
    // smaller count keep their text and the others start empty; otherwise every cell
    // starts empty. A layout with more cells than a page holds is refused with a
    // QuillaneError naming it, and nothing changes.
    void applyLayout(const LabelLayout &layout, bool keepContents);
    // As applyLayout with the table's last entry of that name (upper case a-z
    // comparison); an unknown name keeps the current layout (the cells are fitted all
    // the same).
    void applyLayoutNamed(const LayoutTable &table, const QString &name, bool keepContents);

    // --- cells -----------------------------------------------------------------------
    int labelsPerPage() const { return m_labelsPerPage; }
    // Cell k's holder for 1 <= k <= labelsPerPage, otherwise null. Only the page's owner
    // (PageDocument, and the fill and the tests' pages of their own) writes through it;
    // views see the page const.
    RichText *cellText(int k);
    const RichText *cellText(int k) const;
    const RichText &emptyText() const { return *m_emptyText; }
    // Cell k's text becomes a copy of text (nothing for a cell the page lacks).
    void setCellText(int k, const RichText &text);
    // Clears every cell k to 200 that has a holder.
    void resetCellsFrom(int k);
    // Clears cells 1 to labelsPerPage.
    void resetAllCells();
    // Swaps each cell's text with the one given, without copying either: afterwards the
    // entries hold what the cells held. Entries for cells the page lacks are left alone.
    // Signals cellChanged for every cell swapped.
    void exchangeCellTexts(std::vector<CellText> &texts);
    // Swaps the layout and the cells' texts with the ones given (cells[k - 1] for cell k,
    // one per cell of the layout): afterwards they hold the page's previous layout and
    // texts, and the page has the layout's number of cells. A layout with more cells than
    // a page holds, or a count of texts that does not match it, is refused with a
    // QuillaneError and nothing changes. Signals layoutChanged.
    void exchangeContents(LabelLayout &layout, std::vector<RichText> &cells);

    // --- the label page file ---------------------------------------------------------
    QByteArray writeBytes() const;
    // Replaces the layout and every cell by the page's. Transactional: a page that cannot
    // be read throws QuillaneError and leaves layout and cells exactly as they were.
    void readBytes(const QByteArray &bytes);
    // Through a temporary file beside the target; throws "Cannot create file <path>".
    void writeFile(const QString &path) const;
    // Throws "Cannot open file <path>" and the reading errors of readBytes.
    void readFile(const QString &path);

Q_SIGNALS:
    // Cell k's text changed.
    void cellChanged(int k);
    // The layout, the number of cells or every cell's text changed (a layout applied, a
    // page read).
    void layoutChanged();
    // Cells were cleared (resetCellsFrom, resetAllCells).
    void cellsCleared();

private:
    void clearCell(int k);

    LabelLayout m_layout;
    int m_labelsPerPage = 0;
    std::array<std::unique_ptr<RichText>, MaxCells + 1> m_cells; // slot 0 unused
    std::unique_ptr<RichText> m_emptyText;
};
