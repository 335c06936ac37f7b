/*
 * Turns budgets into benchmark counters and adds a summary table. timeBudget and memoryFigure
 * store budget_ms, peak_MB and budget_MB in a run's counters. BudgetReporter prints the usual
 * console table, then gathers each budgeted run in ReportRuns, keyed by run name in first-seen
 * order, and Finalize prints each figure against its budget. QuietPrompts installs itself as the
 * prompt handler for its lifetime and answers every question without a window.
 */
#include "BenchSupport.h"

#include <QDialog>

#include <cstdio>
#include <iomanip>
#include <iostream>
#include <sstream>

namespace BenchSupport {

void timeBudget(benchmark::State &state, double milliseconds)
{
    state.counters["budget_ms"] = milliseconds;
}

void memoryFigure(benchmark::State &state, double megabytes, double budgetMegabytes)
{
    state.counters["peak_MB"] = megabytes;
    // With a budget of 0 or less no budget_MB is stored, and ReportRuns then drops the memory
    // figure unless the run also has budget_ms.
    if (budgetMegabytes > 0)
        state.counters["budget_MB"] = budgetMegabytes;
}

std::string buildDescription()
{
    return std::string(QUILLANE_BUILD_TYPE) + ", " + QUILLANE_BUILD_FLAGS;
}

BudgetReporter::BudgetReporter()
    : benchmark::ConsoleReporter(OO_Tabular)
{
}

void BudgetReporter::ReportRuns(const std::vector<benchmark::BenchmarkReporter::Run> &reports)
{
    benchmark::ConsoleReporter::ReportRuns(reports);
    for (const benchmark::BenchmarkReporter::Run &run : reports) {
        // Runs with an error are left out of the summary.
        if (run.error_occurred)
            continue;
        const bool aggregate = run.run_type == benchmark::BenchmarkReporter::Run::RT_Aggregate;
        // Aggregates other than the median, such as the mean or the standard deviation, are
        // skipped. Single repetitions are not aggregates and pass through.
        if (aggregate && run.aggregate_name != "median")
            continue;
        // run_name carries no aggregate suffix, so single repetitions and their median share one
        // key.
        const std::string name = run.run_name.str();
        Figure figure;
        figure.median = aggregate;
        const auto peak = run.counters.find("peak_MB");
        const auto peakBudget = run.counters.find("budget_MB");
        // Memory is checked first, so a run with both memory counters is a memory figure even if
        // it also has budget_ms.
        if (peak != run.counters.end() && peakBudget != run.counters.end()) {
            figure.measured = peak->second.value;
            figure.budget = peakBudget->second.value;
            figure.unit = "MB";
        } else if (const auto budget = run.counters.find("budget_ms"); budget != run.counters.end()) {
            // Real time per iteration in milliseconds, whatever unit the run shows.
            figure.measured = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
            // The multiplier is units per second. A run in microseconds with 800 gives 800 / 1e6 x
            // 1e3 = 0.8 ms.
            figure.cpu = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
            figure.budget = budget->second.value;
            figure.unit = "ms";
        } else {
            continue;
        }
        // A first sighting fixes the name's place in the table.
        const auto existing = m_figures.find(name);
        if (existing == m_figures.end()) {
            m_order.push_back(name);
            m_figures[name] = figure;
        } else if (figure.median || !existing->second.median) {
            m_figures[name] = figure; // the median of repetitions wins over single runs
        }
    }
}

void BudgetReporter::Finalize()
{
    if (m_order.empty())
        return;
    std::ostream &out = GetOutputStream();
    // The first column is at least 6 wide, the length of its heading "figure".
    std::size_t width = 6;
    for (const std::string &name : m_order)
        width = std::max(width, name.size());
    out << "\nBudgets: the figure (real time per iteration, the median with repetitions) against its\n"
           "budget; ratio = figure / budget, met when at most 1. CPU time for comparison: on a\n"
           "machine shared with other work the real time is the larger.\n";
    out << std::left << std::setw(int(width)) << "figure" << std::right << std::setw(12) << "measured"
        << std::setw(12) << "cpu" << std::setw(11) << "budget" << std::setw(8) << "ratio" << "  verdict\n";
    int missed = 0;
    const auto number = [](double value, const std::string &unit) {
        std::ostringstream text;
        // Values under 10 get three decimals and others one: 2.5 prints as "2.500 ms" and 16.7 as
        // "16.7 ms".
        text << std::fixed << std::setprecision(value < 10 ? 3 : 1) << value << ' ' << unit;
        return text.str();
    };
    for (const std::string &name : m_order) {
        const Figure &f = m_figures.at(name);
        // A budget of 0 gives a ratio of 0, which counts as met.
        const double ratio = f.budget > 0 ? f.measured / f.budget : 0;
        const bool met = ratio <= 1.0;
        missed += met ? 0 : 1;
        // Memory figures keep cpu at -1, so their cpu column shows "-".
        out << std::left << std::setw(int(width)) << name << std::right << std::setw(12) << number(f.measured, f.unit)
            << std::setw(12) << (f.cpu >= 0 ? number(f.cpu, f.unit) : std::string("-")) << std::setw(11)
            << number(f.budget, f.unit) << std::setw(8) << std::fixed << std::setprecision(2) << ratio << "  "
            << (met ? "met" : "MISSED") << '\n';
    }
    out << (missed == 0 ? "Every budget met.\n" : std::to_string(missed) + " budget(s) missed.\n");
    out.flush();
}

QuietPrompts::QuietPrompts()
{
    // The constructor installs this object and the destructor removes it, so prompts reach it only
    // while it lives.
    Prompts::install(this);
}

QuietPrompts::~QuietPrompts()
{
    Prompts::install(nullptr);
}

void QuietPrompts::inform(QWidget *, const QString &text)
{
    std::fprintf(stderr, "message: %s\n", qPrintable(text));
}

bool QuietPrompts::confirm(QWidget *, const QString &, const QString &)
{
    // Confirm answers with agree, false unless a benchmark sets it.
    return agree;
}

void QuietPrompts::error(QWidget *, const QString &text)
{
    std::fprintf(stderr, "error: %s\n", qPrintable(text));
}

int QuietPrompts::yesNoCancel(QWidget *, const QString &, const QString &)
{
    return 0; // No: nothing is saved behind the benchmark's back
}

std::optional<QString> QuietPrompts::openFileName(QWidget *, const FileDialogRequest &)
{
    return std::nullopt;
}

std::optional<QString> QuietPrompts::saveFileName(QWidget *, const FileDialogRequest &)
{
    return std::nullopt;
}

std::optional<FontChoice> QuietPrompts::chooseFont(QWidget *, const FontChoice &)
{
    return std::nullopt;
}

int QuietPrompts::runDialog(QDialog &)
{
    // The dialog is reported rejected without being shown.
    return QDialog::Rejected;
}

} // namespace BenchSupport
