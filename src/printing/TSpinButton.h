#pragma once

#include <QWidget>

#include <memory>

#include "printing/AutoRepeatClock.h"

class QToolButton;

// Two stacked arrow buttons. Each press and release of an arrow fires its click once;
// while an arrow is held, a further click comes 400 ms after the press and then one
// every 100 ms until it is released.
class TSpinButton final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSpinButton)

public:
    static constexpr int FirstRepeatDelay = 400;
    static constexpr int RepeatInterval = 100;

    explicit TSpinButton(QWidget *parent = nullptr);
    ~TSpinButton() override;

    QToolButton *UpButton() const { return m_up; }
    QToolButton *DownButton() const { return m_down; }
    void SetClock(std::unique_ptr<AutoRepeatClock> clock);

Q_SIGNALS:
    void OnUpClick();
    void OnDownClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Press(QToolButton *button);
    void Release(bool inside);
    void Repeat();
    void Fire(QToolButton *button);

    QToolButton *m_up = nullptr;
    QToolButton *m_down = nullptr;
    QToolButton *m_held = nullptr;
    std::unique_ptr<AutoRepeatClock> m_clock;
};
