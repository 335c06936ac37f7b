#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCursor>

#include <random>
#include <string>
#include <vector>

#include "barcode/Barcode.h"
#include "richtext/LabelBarcode.h"
#include "richtext/LabelPicture.h"
#include "richtext/RichText.h"
#include "page/PageDocument.h"
#include "SheetTestLayouts.h"

namespace {

LabelPicture smallPicture(int shade)
{
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(QColor(shade, 90, 160));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return LabelPicture{png, LabelPicture::Encoding::Png, image.size(), 240, 120};
}

// A seeded run of page operations as the window makes them (typing in a label's visit,
// formatting, pictures and barcodes, the label commands, layouts, saves) mixed with Undo
// and Redo, against a record of the page's bytes at every step of the history.
class RandomRun
{
public:
    explicit RandomRun(unsigned seed)
        : m_random(seed)
    {
        m_document.startNew(tenUp());
        m_steps = {bytes()};
        m_saved = bytes(); // a new page is as good as saved: not modified
        m_clean = 0;
    }

    void run(int operations)
    {
        for (int n = 0; n < operations && !::testing::Test::HasFatalFailure(); ++n) {
            SCOPED_TRACE("operation " + std::to_string(n));
            const int choice = pick(0, 99);
            if (choice < 30)
                typeInLabel();
            else if (choice < 36)
                formatLabel();
            else if (choice < 40)
                insertObject();
            else if (choice < 44)
                copyToNext();
            else if (choice < 47)
                copyToAll();
            else if (choice < 50)
                clearLabel();
            else if (choice < 52)
                clearAll();
            else if (choice < 55)
                changeLayout();
            else if (choice < 58)
                save();
            else if (choice < 62)
                leaveLabel();
            else if (choice < 82)
                undo();
            else
                redo();
            checkPresent();
            if (pick(0, 39) == 0)
                checkWholeHistory();
        }
        checkWholeHistory();
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    QByteArray bytes() const { return m_document.page().writeBytes(); }
    PagePlace place() const { return PagePlace{m_cell, m_cell != 0}; }

    // The user comes to a label (or stays in the one they are in).
    int visit()
    {
        if (m_cell == 0 || pick(0, 3) == 0) {
            leaveLabel();
            m_cell = pick(1, m_document.page().labelsPerPage());
        }
        return m_cell;
    }
    void leaveLabel()
    {
        m_document.endLabelEdit();
        m_cell = 0;
    }

    // The label's text as the editor has it, changed, committed as the editor commits it.
    void commit(RichText text)
    {
        const bool opens = !m_document.isEditingLabel(m_cell);
        m_document.commitLabelText(m_cell, text, place());
        if (opens)
            pushed();
        else
            m_steps.back() = bytes(); // the label's open step takes the change
    }
    RichText labelText() const { return *m_document.page().cellText(m_cell); }

    void typeInLabel()
    {
        visit();
        // A few keystrokes, each committed on its own.
        for (int keys = pick(1, 4); keys > 0; --keys) {
            RichText text = labelText();
            QTextCursor cursor(&text.document());
            cursor.setPosition(pick(0, int(text.document().characterCount()) - 1));
            if (pick(0, 5) == 0)
                cursor.insertBlock();
            else
                cursor.insertText(QString(QChar(u'a' + pick(0, 25))));
            commit(std::move(text));
        }
    }
    void formatLabel()
    {
        visit();
        RichText text = labelText();
        QTextCursor cursor(&text.document());
        cursor.select(QTextCursor::Document);
        CharAttributes attributes;
        attributes.pointSize = 8 + pick(0, 8);
        attributes.styles = pick(0, 3);
        cursor.mergeCharFormat(text.charFormat(attributes));
        commit(std::move(text));
    }
    void insertObject()
    {
        visit();
        RichText text = labelText();
        QTextCursor cursor(&text.document());
        cursor.movePosition(QTextCursor::End);
        if (pick(0, 3) != 0) {
            LabelPictures::insert(cursor, smallPicture(pick(0, 255)));
        } else {
            Barcode barcode;
            barcode.data = QString::number(pick(10, 99));
            LabelBarcodes::insert(cursor, barcode);
        }
        commit(std::move(text));
    }

    void copyToNext()
    {
        const int cell = visit();
        if (cell >= m_document.page().labelsPerPage())
            return;
        m_document.endLabelEdit();
        std::vector<CellText> texts;
        texts.push_back(CellText{cell + 1, labelText()});
        m_document.replaceCellTexts(QStringLiteral("Copy to Next Label"), std::move(texts), place(), place());
        pushed();
    }
    void copyToAll()
    {
        const int cell = visit();
        m_document.endLabelEdit();
        std::vector<CellText> texts;
        for (int k = 1; k <= m_document.page().labelsPerPage(); ++k) {
            if (k != cell)
                texts.push_back(CellText{k, labelText()});
        }
        m_document.replaceCellTexts(QStringLiteral("Copy to All Labels"), std::move(texts), place(), place());
        pushed();
    }
    void clearLabel()
    {
        const int cell = visit();
        m_document.endLabelEdit();
        std::vector<CellText> texts;
        texts.push_back(CellText{cell, RichText()});
        m_document.replaceCellTexts(QStringLiteral("Clear Contents"), std::move(texts), place(), place());
        pushed();
    }
    void clearAll()
    {
        leaveLabel();
        m_document.clearAllLabels(place(), place());
        pushed();
    }
    void changeLayout()
    {
        leaveLabel();
        const bool ten = m_document.page().labelsPerPage() != 10;
        m_document.changeLayout(ten ? tenUp() : thirtyUp(), place(), place());
        pushed();
    }
    void save()
    {
        leaveLabel();
        const QString path = m_folder.filePath(QStringLiteral("page.QLN"));
        m_document.save(path);
        m_saved = bytes();
        m_clean = m_position;
        ASSERT_FALSE(m_document.isModified());
    }

    void undo()
    {
        leaveLabel();
        if (!m_document.history().canUndo()) {
            EXPECT_EQ(m_position, 0);
            return;
        }
        m_document.undo();
        --m_position;
    }
    void redo()
    {
        leaveLabel();
        if (!m_document.history().canRedo()) {
            EXPECT_EQ(m_position + 1, int(m_steps.size()));
            return;
        }
        m_document.redo();
        ++m_position;
    }

    // A new step: what was undone is gone, and the history keeps at most its limit.
    void pushed()
    {
        m_steps.resize(std::size_t(m_position) + 1);
        if (m_clean > m_position)
            m_clean = -1;
        m_steps.push_back(bytes());
        ++m_position;
        if (int(m_steps.size()) > PageHistory::StepLimit + 1) {
            m_steps.erase(m_steps.begin());
            --m_position;
            m_clean = m_clean > 0 ? m_clean - 1 : -1;
        }
    }

    // The page is the one recorded for the present step, and modified unless that is the
    // step it was saved at.
    void checkPresent()
    {
        ASSERT_EQ(bytes(), m_steps[std::size_t(m_position)]);
        ASSERT_EQ(m_document.isModified(), m_position != m_clean);
        ASSERT_EQ(m_document.history().undoSteps(), m_position);
    }

    // Undo to the saved step gives the saved page, byte for byte, not modified; Undo to
    // the oldest step and Redo to the newest give each recorded page on the way; then back
    // to where the run was.
    void checkWholeHistory()
    {
        leaveLabel();
        const int here = m_position;
        while (m_document.history().canUndo()) {
            m_document.undo();
            --m_position;
            ASSERT_EQ(bytes(), m_steps[std::size_t(m_position)]) << "undone to step " << m_position;
            if (m_position == m_clean) {
                ASSERT_FALSE(m_document.isModified());
                ASSERT_EQ(bytes(), m_saved);
            }
        }
        ASSERT_EQ(m_position, 0);
        while (m_document.history().canRedo()) {
            m_document.redo();
            ++m_position;
            ASSERT_EQ(bytes(), m_steps[std::size_t(m_position)]) << "redone to step " << m_position;
            ASSERT_EQ(m_document.isModified(), m_position != m_clean);
        }
        ASSERT_EQ(m_position + 1, int(m_steps.size()));
        while (m_position > here) {
            m_document.undo();
            --m_position;
        }
        checkPresent();
    }

    std::mt19937 m_random;
    QTemporaryDir m_folder;
    PageDocument m_document;
    int m_cell = 0; // the label being edited; 0: none
    std::vector<QByteArray> m_steps; // the page at each step the history can reach
    int m_position = 0;              // the present step
    int m_clean = 0;                 // the step the page was saved at; -1: none left
    QByteArray m_saved;
};

// Seeds that once found a fault stay in the list.
TEST(PageDocument, UndoAndRedoRetraceEveryStepOfARandomRun)
{
    for (const unsigned seed : {1U, 29U, 4711U}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomRun(seed).run(300);
    }
}

// Modified is the history's word: a change makes the page modified, undoing it makes it
// saved again, and saving, opening or starting a page says so to the recovery keeper.
TEST(PageDocument, ModifiedFollowsTheHistoryAndCleanStatesAreAnnounced)
{
    QTemporaryDir folder;
    PageDocument document;
    QSignalSpy cleaned(&document, &PageDocument::cleaned);
    QSignalSpy changed(&document, &PageDocument::pageChanged);
    document.startNew(tenUp());
    EXPECT_EQ(cleaned.count(), 1);
    EXPECT_FALSE(document.isModified());
    EXPECT_FALSE(document.isTitled());

    document.commitLabelText(2, RichText::fromPlainText(QStringLiteral("Acme")), PagePlace{2, true});
    EXPECT_TRUE(document.isModified());
    EXPECT_GT(changed.count(), 0);
    document.undo();
    EXPECT_FALSE(document.isModified());
    document.redo();
    EXPECT_TRUE(document.isModified());

    const QString path = folder.filePath(QStringLiteral("a.QLN"));
    document.save(path);
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(document.fileName(), path);
    EXPECT_EQ(cleaned.count(), 2);
    EXPECT_EQ(document.history().undoSteps(), 1) << "saving keeps the history";

    // A recovered page is modified whatever Undo and Redo do, until it is saved.
    const QByteArray saved = document.page().writeBytes();
    document.recover(saved, QString());
    EXPECT_TRUE(document.isModified());
    EXPECT_FALSE(document.isTitled());
    EXPECT_FALSE(document.history().canUndo());

    document.open(path);
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(cleaned.count(), 3);
    EXPECT_EQ(document.page().cellText(2)->plainText(), QStringLiteral("Acme"));
}

// A page that cannot be read or written leaves the document as it was.
TEST(PageDocument, FailedFilesChangeNothing)
{
    QTemporaryDir folder;
    PageDocument document;
    document.startNew(tenUp());
    document.commitLabelText(1, RichText::fromPlainText(QStringLiteral("kept")), PagePlace{1, true});
    const QByteArray before = document.page().writeBytes();
    EXPECT_ANY_THROW(document.open(folder.filePath(QStringLiteral("missing.QLN"))));
    EXPECT_ANY_THROW(document.save(folder.filePath(QStringLiteral("no/such/folder/a.QLN"))));
    EXPECT_ANY_THROW(document.recover(QByteArray("not a page"), QString()));
    EXPECT_EQ(document.page().writeBytes(), before);
    EXPECT_TRUE(document.isModified());
    EXPECT_TRUE(document.fileName().isEmpty());
    EXPECT_TRUE(document.history().canUndo());
}

} // namespace
