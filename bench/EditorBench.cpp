#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "BenchPages.h"
#include "BenchSupport.h"
#include "app/TMainForm.h"
#include "platform/Identity.h"
#include "richtext/RichText.h"
#include "richtext/RichTextEditor.h"
#include "sheet/LabelPageFile.h"
#include "sheet/TQLNPagePanel.h"

namespace {

// The real main window in a program folder of its own (with the shipped layout file),
// through its first activation, with a page open and the editor over cell 1 holding
// firstCell, the caret at its start.
class EditingSession
{
public:
    EditingSession(const TLabelLayoutRecord &layout, const RichText &firstCell)
    {
        SetProgramDirectory(m_folder.path());
        QFile::copy(BenchPages::ShippedLayoutFile(), m_folder.filePath(GlobalLayoutFileName));
        std::vector<RichText> cells;
        cells.push_back(firstCell);
        for (int k = 1; k < int(layout.CellCount()); ++k)
            cells.push_back(BenchPages::Address(k));
        std::vector<const RichText *> pointers;
        for (const RichText &cell : cells)
            pointers.push_back(&cell);
        const QString page = m_folder.filePath(QStringLiteral("page.QLN"));
        LabelPageFile::SaveBytes(page, LabelPageFile::Write(layout, pointers));

        m_form = std::make_unique<TMainForm>();
        m_form->show();
        QApplication::processEvents();
        QApplication::processEvents();
        m_form->QuillanePanel->SetScreenPixelsPerInch(96);
        m_form->OpenQuillaneFile(page);
        QApplication::processEvents();
    }
    ~EditingSession()
    {
        m_form->Modified = false; // no question on closing
        m_form->close();
        m_form.reset();
        SetProgramDirectory(QString());
    }
    TMainForm &Form() { return *m_form; }
    RichTextEditor &Editor() { return *m_form->WPRichText1; }
    QString Cell1() const { return m_form->QuillanePanel->CellText(1)->PlainText(); }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<TMainForm> m_form;
};

// One key typed into the editor over a five-line label and accepted: the editor's own
// insertion and the change handler (height check, copy into the cell's holder, page marked
// modified, repaint request). The repaint itself runs afterwards, outside the figure.
// Iterations alternate a letter and Backspace, so the label stays five lines.
void KeystrokeAccepted(benchmark::State &state)
{
    EditingSession session(BenchPages::ThirtyLabelLayout(), BenchPages::FiveLineAddress());
    const QString original = session.Cell1();
    int n = 0;
    for (auto _ : state) {
        QTest::keyClick(&session.Editor(), ++n % 2 ? Qt::Key_X : Qt::Key_Backspace);
        state.PauseTiming();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    if (n % 2)
        QTest::keyClick(&session.Editor(), Qt::Key_Backspace);
    if (session.Cell1() != original || !session.Form().Modified)
        state.SkipWithError("the keystrokes did not reach the cell");
    BenchSupport::TimeBudget(state, 1.0);
}
BENCHMARK(KeystrokeAccepted)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Return at the end of the five-line label: a sixth line is taller than the label, so
// the change handler puts the last accepted text back (with the caret and attributes)
// and beeps.
void KeystrokeRefused(benchmark::State &state)
{
    EditingSession session(BenchPages::ThirtyLabelLayout(), BenchPages::FiveLineAddress());
    const QString original = session.Cell1();
    QTest::keyClick(&session.Editor(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&session.Editor(), Qt::Key_Left); // a caret position that stays valid
    session.Form().WPRichText1Click();
    const quint64 before = session.Editor().CurrentText().Revision();
    for (auto _ : state) {
        QTest::keyClick(&session.Editor(), Qt::Key_Return);
        state.PauseTiming();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    // Refused: the text is the last accepted one, put back (a new revision); a key the
    // editor ignored would leave the revision alone.
    if (session.Cell1() != original || session.Editor().Text().PlainText() != original
        || session.Editor().CurrentText().Revision() == before)
        state.SkipWithError("the keystroke was not refused");
    BenchSupport::TimeBudget(state, 1.0);
}
BENCHMARK(KeystrokeRefused)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What the user waits for: the keystroke and the repaint of the page and the editor it
// causes. The 200-label page's first cell holds one short line.
void KeystrokeWithRepaint(benchmark::State &state)
{
    const int labels = int(state.range(0));
    const RichText first = labels == 200
        ? RichText::FromPlainText(QStringLiteral("J. Appleseed"), QFont(QStringLiteral("Liberation Sans"), 8))
        : BenchPages::FiveLineAddress();
    EditingSession session(BenchPages::LayoutFor(labels), first);
    const QString original = session.Cell1();
    int n = 0;
    for (auto _ : state) {
        QTest::keyClick(&session.Editor(), ++n % 2 ? Qt::Key_X : Qt::Key_Backspace);
        QApplication::processEvents();
    }
    if (n % 2)
        QTest::keyClick(&session.Editor(), Qt::Key_Backspace);
    if (session.Cell1() != original)
        state.SkipWithError("the keystrokes did not reach the cell");
}
BENCHMARK(KeystrokeWithRepaint)->ArgNames({"labels"})->Arg(30)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
