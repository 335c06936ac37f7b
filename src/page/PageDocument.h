#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

#include "page/LabelPage.h"
#include "page/PageHistory.h"

// The page being edited and everything that belongs to it: the LabelPage (layout, labels'
// texts, print flags), its undo history and the file it belongs to. It is the one owner of
// that state: every change of the page is an operation here that takes one step of the
// history (or, for the label being typed into, joins the open step of that label), and
// "modified" is read from the history, never set: the page is modified exactly when the
// history is not at the step the page was last saved, opened or started at. Views and
// commands read the page through a const reference and follow its signals.
class PageDocument final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageDocument)

public:
    explicit PageDocument(QObject *parent = nullptr);
    ~PageDocument() override;

    const LabelPage &page() const { return m_page; }
    const PageHistory &history() const { return *m_history; }
    // The page the print commands read; they set the print run's labels and nudges on it,
    // never a label's text.
    LabelPage &printRunPage() { return m_page; }

    // --- the file
    // Empty while the page has no file.
    const QString &fileName() const { return m_fileName; }
    bool isTitled() const { return !m_fileName.isEmpty(); }
    bool isModified() const { return !m_history->isClean(); }

    // --- pages as a whole; each leaves an empty history
    // A new, untitled page of that layout with every label empty. A layout the page cannot
    // hold throws QuillaneError and nothing changes.
    void startNew(const LabelLayout &layout);
    // Reads the file; throws (as LabelPage::readFile) and leaves the page as it was when it
    // cannot be read. The page then belongs to the file and is not modified.
    void open(const QString &path);
    // Writes the file (through a temporary file beside it) and marks the present step as
    // the saved one. Throws when it cannot be written, and nothing changes.
    void save(const QString &path);
    // A page read from a recovery copy, owned by that file (empty: untitled). No step is
    // the saved one: the page stays modified until it is saved or given up. Throws as
    // LabelPage::readBytes, and nothing changes.
    void recover(const QByteArray &bytes, const QString &owner);
    // The present step becomes the saved one (the page was written elsewhere, or its
    // changes are given up by the caller).
    void markClean();

    // --- changes, each one step of the history
    // The text of the label being edited, as the editor has it after the user's change.
    // The first change of a visit to the label opens the step "Edit of Label <cell>";
    // later ones join it until endLabelEdit or another step. fromEditorStep: the editor
    // walked through its own steps (undo or redo inside the label); otherwise a change
    // after such an undo drops what was undone there.
    void commitLabelText(int cell, const RichText &text, PagePlace place, bool fromEditorStep = false);
    // Replaces the cells' texts (cells the page lacks are skipped), as one step named name.
    void replaceCellTexts(const QString &name, std::vector<CellText> texts, PagePlace before, PagePlace after);
    // Every label emptied, as the step "Clear All Cell Contents".
    void clearAllLabels(PagePlace before, PagePlace after);
    // The layout applied keeping the labels' texts, as the step "Change Layout". A layout
    // the page cannot hold throws QuillaneError and nothing changes.
    void changeLayout(const LabelLayout &layout, PagePlace before, PagePlace after);

    // --- the visit of the editor to a label
    bool isEditingLabel(int cell) const { return m_history->isEditingLabel(cell); }
    void keepLabelEditTip() { m_history->keepLabelEditTip(); }
    void dropLabelEditTip() { m_history->dropLabelEditTip(); }
    void endLabelEdit() { m_history->endLabelEdit(); }

    // --- undo and redo: where the user was before the step undone or after the one redone
    PagePlace undo() { return m_history->undo(); }
    PagePlace redo() { return m_history->redo(); }

Q_SIGNALS:
    // The page's contents changed (any label, the layout, a page read).
    void pageChanged();
    // What Undo and Redo can do, or whether the page is modified, changed.
    void historyChanged();
    // The page was saved, started, opened or its changes given up: no copy of it is due.
    void cleaned();
    // The file the page belongs to changed.
    void fileNameChanged();

private:
    void setFileName(const QString &path);

    LabelPage m_page;
    std::unique_ptr<PageHistory> m_history; // goes before the page it swaps texts with
    QString m_fileName;
};
