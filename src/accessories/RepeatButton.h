#pragma once

#include <QToolButton>

// A flat tool button that repeats its click while held: a first repeat 400 ms after the
// press, then one every 100 ms while the pointer stays on the button (moving off pauses
// the repeats); the release fires the last click.
class RepeatButton final : public QToolButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RepeatButton)

public:
    static constexpr int InitialPause = 400;
    static constexpr int RepeatPause = 100;

    explicit RepeatButton(QWidget *parent = nullptr);
};

// A flat tool button that may carry a popup menu; without one it is a plain button.
class PopupButton final : public QToolButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PopupButton)

public:
    explicit PopupButton(QWidget *parent = nullptr);
};
