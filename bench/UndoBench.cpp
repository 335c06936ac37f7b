#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "BenchPages.h"
#include "BenchSupport.h"
#include "app/MainWindow.h"
#include "platform/Identity.h"
#include "widgetbase/Prompts.h"
#include "page/LabelPage.h"
#include "page/PageHistory.h"
#include "pageeditor/PagePanel.h"

namespace {

// The real main window in a program folder of its own, with the page of that many
// addresses open and the editor over label 1.
class OpenPage
{
public:
    explicit OpenPage(int labels)
    {
        setProgramDirectory(m_folder.path());
        QFile::copy(BenchPages::shippedLayoutFile(), m_folder.filePath(LayoutFileName));
        const QString page = m_folder.filePath(QStringLiteral("page.QLN"));
        QFile file(page);
        if (file.open(QIODevice::WriteOnly))
            file.write(BenchPages::pageBytes(BenchPages::layoutFor(labels)));
        file.close();
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        QApplication::processEvents();
        QApplication::processEvents();
        m_window->pagePanel()->setScreenPixelsPerInch(96);
        m_window->openPageFile(page);
        QApplication::processEvents();
    }
    ~OpenPage()
    {
        m_window->document().markClean(); // no question on closing
        m_window->close();
        m_window.reset();
        setProgramDirectory(QString());
    }
    MainWindow &form() { return *m_window; }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<MainWindow> m_window;
};

// Edit, Undo after Clear All Cell Contents on the 200-label page: every label's text back
// from the history, the editor over the label it was on, the page's repaint requested (the
// repaint itself, every label drawn anew, runs afterwards, outside the figure). Redo
// clears the page again between the iterations.
void UndoClearAll(benchmark::State &state)
{
    const int labels = int(state.range(0));
    OpenPage session(labels);
    MainWindow &form = session.form();
    const QString first = form.page().cellText(1)->plainText();
    auto &prompts = dynamic_cast<BenchSupport::QuietPrompts &>(Prompts::current());
    prompts.agree = true;
    form.clearAllLabels();
    prompts.agree = false;
    QApplication::processEvents();
    if (!form.page().cellText(1)->isEmpty())
        state.SkipWithError("the page was not cleared");
    for (auto _ : state) {
        form.undo();
        state.PauseTiming();
        QApplication::processEvents();
        form.redo();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    form.undo();
    if (form.page().cellText(1)->plainText() != first || !form.isEditorOpen())
        state.SkipWithError("the undo did not bring the page back");
    BenchSupport::timeBudget(state, 16.0);
}
BENCHMARK(UndoClearAll)->ArgNames({"labels"})->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with the repaint it causes: what the user waits for.
void UndoClearAllWithRepaint(benchmark::State &state)
{
    OpenPage session(int(state.range(0)));
    MainWindow &form = session.form();
    auto &prompts = dynamic_cast<BenchSupport::QuietPrompts &>(Prompts::current());
    prompts.agree = true;
    form.clearAllLabels();
    prompts.agree = false;
    QApplication::processEvents();
    for (auto _ : state) {
        form.undo();
        QApplication::processEvents();
        state.PauseTiming();
        form.redo();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(UndoClearAllWithRepaint)->ArgNames({"labels"})->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
