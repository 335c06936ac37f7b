#pragma once

#include <QWidget>

#include <memory>

#include "printdialogs/AutoRepeatClock.h"

class QToolButton;

// Two stacked arrow buttons. Each press and release of an arrow fires its click once;
// while an arrow is held, a further click comes 400 ms after the press and then one
// every 100 ms until it is released.
class SpinButtonPair final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SpinButtonPair)

public:
    static constexpr int FirstRepeatDelay = 400;
    static constexpr int RepeatInterval = 100;

    explicit SpinButtonPair(QWidget *parent = nullptr);
    ~SpinButtonPair() override;

    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }
    void setClock(std::unique_ptr<AutoRepeatClock> clock);

Q_SIGNALS:
    void upClicked();
    void downClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void press(QToolButton *button);
    void release(bool inside);
    void repeat();
    void fire(QToolButton *button);

    QToolButton *m_up = nullptr;
    QToolButton *m_down = nullptr;
    QToolButton *m_held = nullptr;
    std::unique_ptr<AutoRepeatClock> m_clock;
};
