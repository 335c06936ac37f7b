#pragma once

#include "FuzzSupport.h"

#include "fill/AddressList.h"
#include "platform/QuillaneError.h"

// What every address list reader promises: a list it returns is whole (named columns,
// every record as long as them, a line for each, lines in order, no column named by a
// name the header repeats), and a failure is one line of text.
inline void checkAddressList(const AddressList &list)
{
    FUZZ_CHECK(!list.columns.isEmpty());
    FUZZ_CHECK(!list.records.isEmpty());
    FUZZ_CHECK(list.recordLines.size() == list.records.size());
    int previousLine = 0;
    for (qsizetype i = 0; i < list.records.size(); ++i) {
        FUZZ_CHECK(list.records[i].size() == list.columns.size());
        FUZZ_CHECK(list.recordLines[i] > previousLine);
        previousLine = list.recordLines[i];
    }
    for (const QString &warning : list.warnings)
        FUZZ_CHECK(!warning.isEmpty() && !warning.contains(QLatin1Char('\n')));
    // A name the header gives several columns names none of them.
    for (const QString &name : list.repeatedColumns)
        FUZZ_CHECK(!name.isEmpty() && !list.columns.contains(name, Qt::CaseInsensitive));
}

inline void checkListError(const QuillaneError &error)
{
    FUZZ_CHECK(!error.message().isEmpty());
    FUZZ_CHECK(!error.message().contains(QLatin1Char('\n')));
}
