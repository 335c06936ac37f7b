#pragma once

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <memory>
#include <vector>

#include "page/LabelPage.h"

class QUndoCommand;

// Where the user was when a step was taken: the selected label, and whether the editor
// was open over it.
struct PagePlace
{
    int cell = 0;
    bool editing = false;
};

// The page's undo history: a QUndoStack of steps on one LabelPage. A step is a command on
// the page (labels' texts replaced, a layout applied) or a visit of the editor to one
// label, which stays open while the user goes on changing that label and ends when the
// editor leaves it or another step is taken. Steps swap the texts they hold with the
// page's, so that undo and redo copy nothing and put back the very texts that were there.
//
// The history keeps at most stepLimit steps and, beyond the newest step, which always
// stays, no more than byteLimit bytes of text as the texts take them in memory (some 15 KB
// a text for its document, a little more a paragraph, two bytes a character, each
// picture's bytes once per step); older steps are dropped.
class PageHistory final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageHistory)

public:
    static constexpr int StepLimit = 100;
    static constexpr qint64 ByteLimit = 50'000'000;

    explicit PageHistory(LabelPage &page, QObject *parent = nullptr, int stepLimit = StepLimit,
                         qint64 byteLimit = ByteLimit);
    ~PageHistory() override;

    // --- steps; each first ends the edit of a label that is open
    // Replaces the cells' texts by the ones given (cells the page lacks are skipped), as
    // one step named name.
    void replaceCellTexts(const QString &name, std::vector<CellText> texts, PagePlace before,
                          PagePlace after);
    // Applies the layout as LabelPage::applyLayout does, as one step. A layout the page
    // cannot hold throws QuillaneError, and nothing changes.
    void applyLayout(const QString &name, const LabelLayout &layout, bool keepContents,
                     PagePlace before, PagePlace after);

    // --- the editor's visit to a label
    // The user changed the label: the page holds its new text already, before is the text
    // it replaced. The step, "Edit of Label <cell>", stays open: later changes of the label
    // belong to it.
    void beginLabelEdit(int cell, RichText before, PagePlace place);
    // True while a step of the label is open (and so the newest step).
    bool isEditingLabel(int cell) const;
    // Before the editor steps back through its own changes: keeps the label's newest text,
    // so that undoing the open step as a whole puts it up for Redo rather than the text the
    // editor stepped back to.
    void keepLabelEditTip();
    // The label is back at its newest text, or newer: the kept text is no longer needed.
    void dropLabelEditTip();
    // The step of the label is complete (the editor left it).
    void endLabelEdit();

    // --- undo and redo
    bool canUndo() const;
    bool canRedo() const;
    // The name of the step Undo or Redo would take ("Copy to All Labels"); empty if none.
    QString undoText() const;
    QString redoText() const;
    // Undoes the newest step (ending the open edit of a label) and returns where the user
    // was before it; nothing when there is none.
    PagePlace undo();
    // Redoes the step undone last and returns where the user was after it.
    PagePlace redo();

    // True at the step the page was last saved at.
    bool isClean() const { return m_stack.isClean(); }
    void setClean();
    // Forgets every step (a page opened or started); the page is then clean.
    void clear();
    // Forgets every step of a page that differs from its file (a recovered page): no step
    // is the saved one, so the page stays modified whatever Undo and Redo do.
    void clearUnsaved();

    // The steps Undo can still take, and the bytes of text the history holds.
    int undoSteps() const { return m_stack.index() - m_floor; }
    qint64 byteCount();

Q_SIGNALS:
    // What Undo and Redo can do, or the clean state, changed.
    void changed();

private:
    class Step;
    class CellTextsStep;
    class LayoutStep;
    class LabelEditStep;

    Step *stepAt(int index) const;
    void push(std::unique_ptr<Step> step);
    // Drops the oldest steps, never the newest, while the steps hold more than the limit.
    void keepWithinBytes();

    LabelPage &m_page;
    QUndoStack m_stack;
    qint64 m_byteLimit;
    // Steps below this index were dropped for the byte limit: they hold nothing and are
    // never undone (the stack's own limit removes them in time).
    int m_floor = 0;
    LabelEditStep *m_openEdit = nullptr;
};
