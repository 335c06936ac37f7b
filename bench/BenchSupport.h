#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "widgetbase/Prompts.h"

namespace BenchSupport {

// Puts a time budget next to a figure: the console shows it as a counter and the summary
// at the end compares the figure (real time per iteration) with it.
void timeBudget(benchmark::State &state, double milliseconds);
// A memory figure and its budget (none when 0), both in MB (10^6 bytes), for the summary.
void memoryFigure(benchmark::State &state, double megabytes, double budgetMegabytes);

// "RelWithDebInfo, -O2 ..." as compiled.
std::string buildDescription();

// The console report, then a table of every budgeted figure: measured, budget, ratio and
// whether it is met. With repetitions the median counts.
class BudgetReporter final : public benchmark::ConsoleReporter
{
public:
    BudgetReporter();
    void ReportRuns(const std::vector<benchmark::BenchmarkReporter::Run> &reports) override;
    void Finalize() override;

private:
    struct Figure
    {
        double measured = 0;
        double cpu = -1; // CPU time per iteration, ms (time figures only)
        double budget = 0;
        std::string unit;
        bool median = false;
    };
    std::vector<std::string> m_order;
    std::map<std::string, Figure> m_figures;
};

// Answers every modal question without showing it (a message goes to stderr), so that a
// main window never blocks a benchmark. Questions are answered No unless agree is set.
class QuietPrompts final : public Prompts
{
public:
    bool agree = false;
    QuietPrompts();
    ~QuietPrompts() override;
    void inform(QWidget *parent, const QString &text) override;
    bool confirm(QWidget *parent, const QString &question, const QString &caption) override;
    void error(QWidget *parent, const QString &text) override;
    int yesNoCancel(QWidget *parent, const QString &question, const QString &caption) override;
    std::optional<QString> openFileName(QWidget *parent, const FileDialogRequest &request) override;
    std::optional<QString> saveFileName(QWidget *parent, const FileDialogRequest &request) override;
    std::optional<FontChoice> chooseFont(QWidget *parent, const FontChoice &initial) override;
    int runDialog(QDialog &dialog) override;
};

} // namespace BenchSupport
