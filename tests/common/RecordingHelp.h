#pragma once

#include <QList>

#include "widgetbase/Help.h"

// The program's help viewer while it lives: it shows nothing and records the context of
// every topic asked for, in order.
class RecordingHelp final : public HelpViewer
{
public:
    RecordingHelp();
    ~RecordingHelp() override;
    RecordingHelp(const RecordingHelp &) = delete;
    RecordingHelp &operator=(const RecordingHelp &) = delete;

    void show(const QString &helpFile, int context) override;

    QList<int> contexts;
};
