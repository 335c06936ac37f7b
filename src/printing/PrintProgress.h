#pragma once

#include <QString>

#include <functional>

// Told after each sheet a print run has drawn: how many sheets are done and how many the
// document has. Returns whether to go on; false cancels the run, which then ends as
// PrintOutcome::Cancelled with nothing put on paper or in the file.
using PrintProgress = std::function<bool(int done, int total)>;

enum class PrintOutcome { Finished, Cancelled };

// What is left of a run that did done of total sheets in elapsedMs, said for a person:
// "about 2 min left", "less than a minute left"; empty until a few sheets and a moment
// have passed, the rate before that saying little.
QString timeLeftText(int done, int total, qint64 elapsedMs);

// "Sheet 120 of 3,334" (the numbers in the locale's format), with "— about 2 min left"
// once timeLeftText has something to say.
QString sheetProgressText(int done, int total, qint64 elapsedMs);
// The same for other things counted: "Address 120 of 50,000 — about 1 min left".
QString progressText(const QString &thing, int done, int total, qint64 elapsedMs);
