#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "BenchPages.h"
#include "BenchSupport.h"
#include "app/MainWindow.h"
#include "platform/Identity.h"
#include "richtext/RichText.h"
#include "richtexteditor/RichTextEditor.h"
#include "page/LabelPageFile.h"
#include "page/LabelPage.h"
#include "pageeditor/PagePanel.h"
#include "page/PageRecovery.h"

namespace {

// The real main window in a program folder of its own (with the shipped layout file),
// through its first activation, with a page open and the editor over cell 1 holding
// firstCell, the caret at its start.
class EditingSession
{
public:
    EditingSession(const LabelLayout &layout, const RichText &firstCell)
    {
        setProgramDirectory(m_folder.path());
        QFile::copy(BenchPages::shippedLayoutFile(), m_folder.filePath(LayoutFileName));
        std::vector<RichText> cells;
        cells.push_back(firstCell);
        for (int k = 1; k < int(layout.cellCount()); ++k)
            cells.push_back(BenchPages::address(k));
        std::vector<const RichText *> pointers;
        for (const RichText &cell : cells)
            pointers.push_back(&cell);
        const QString page = m_folder.filePath(QStringLiteral("page.QLN"));
        LabelPageFile::saveBytes(page, LabelPageFile::write(layout, pointers));

        m_window = std::make_unique<MainWindow>();
        m_window->show();
        QApplication::processEvents();
        QApplication::processEvents();
        m_window->pagePanel()->setScreenPixelsPerInch(96);
        m_window->openPageFile(page);
        QApplication::processEvents();
    }
    ~EditingSession()
    {
        m_window->document().markClean(); // no question on closing
        m_window->close();
        m_window.reset();
        setProgramDirectory(QString());
    }
    MainWindow &form() { return *m_window; }
    RichTextEditor &editor() { return *m_window->editor(); }
    QString cell1() const { return m_window->page().cellText(1)->plainText(); }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<MainWindow> m_window;
};

// One key typed into the editor over a five-line label and accepted: the editor's own
// insertion and the change handler (height check, copy into the cell's holder, page marked
// modified, repaint request). The repaint itself runs afterwards, outside the figure.
// Iterations alternate a letter and Backspace, so the label stays five lines.
// recovery:1 is the program as it runs: each change noted for the recovery copy, whose
// timer is armed throughout (its delays set beyond the run, so no copy is written inside
// the figure); recovery:0 cuts the page off from the copy keeper, the keystroke as it was
// before there were copies.
void KeystrokeAccepted(benchmark::State &state)
{
    EditingSession session(BenchPages::thirtyLabelLayout(), BenchPages::fiveLineAddress());
    const bool recovery = state.range(0) != 0;
    session.form().recovery().setDelays(3600 * 1000, 3600 * 1000);
    if (!recovery)
        QObject::disconnect(&session.form().page(), nullptr, &session.form().recovery(), nullptr);
    const QString original = session.cell1();
    int n = 0;
    for (auto _ : state) {
        QTest::keyClick(&session.editor(), ++n % 2 ? Qt::Key_X : Qt::Key_Backspace);
        state.PauseTiming();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    if (session.form().recovery().isPending() != recovery)
        state.SkipWithError("the recovery timer is not as the case says");
    if (n % 2)
        QTest::keyClick(&session.editor(), Qt::Key_Backspace);
    if (session.cell1() != original || !session.form().isModified())
        state.SkipWithError("the keystrokes did not reach the cell");
    BenchSupport::timeBudget(state, 1.0);
}
BENCHMARK(KeystrokeAccepted)->ArgNames({"recovery"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Return at the end of the five-line label: a sixth line is taller than the label, so
// the change handler puts the last accepted text back (with the caret and attributes)
// and beeps.
void KeystrokeRefused(benchmark::State &state)
{
    EditingSession session(BenchPages::thirtyLabelLayout(), BenchPages::fiveLineAddress());
    const QString original = session.cell1();
    QTest::keyClick(&session.editor(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&session.editor(), Qt::Key_Left); // a caret position that stays valid
    session.form().onEditorClicked();
    const quint64 before = session.editor().currentText().revision();
    for (auto _ : state) {
        QTest::keyClick(&session.editor(), Qt::Key_Return);
        state.PauseTiming();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    // Refused: the text is the last accepted one, put back (a new revision); a key the
    // editor ignored would leave the revision alone.
    if (session.cell1() != original || session.editor().text().plainText() != original
        || session.editor().currentText().revision() == before)
        state.SkipWithError("the keystroke was not refused");
    BenchSupport::timeBudget(state, 1.0);
}
BENCHMARK(KeystrokeRefused)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What the user waits for: the keystroke and the repaint of the page and the editor it
// causes. The 200-label page's first cell holds one short line.
void KeystrokeWithRepaint(benchmark::State &state)
{
    const int labels = int(state.range(0));
    const RichText first = labels == 200
        ? RichText::fromPlainText(QStringLiteral("J. Appleseed"), QFont(QStringLiteral("Liberation Sans"), 8))
        : BenchPages::fiveLineAddress();
    EditingSession session(BenchPages::layoutFor(labels), first);
    const QString original = session.cell1();
    int n = 0;
    for (auto _ : state) {
        QTest::keyClick(&session.editor(), ++n % 2 ? Qt::Key_X : Qt::Key_Backspace);
        QApplication::processEvents();
    }
    if (n % 2)
        QTest::keyClick(&session.editor(), Qt::Key_Backspace);
    if (session.cell1() != original)
        state.SkipWithError("the keystrokes did not reach the cell");
}
BENCHMARK(KeystrokeWithRepaint)->ArgNames({"labels"})->Arg(30)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
