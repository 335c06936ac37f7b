#pragma once

#include <QObject>

// The application-wide hint (tooltip) switch and the pause before a hint appears.
class HintSettings final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HintSettings)

public:
    static HintSettings &Instance();

    void SetShowHints(bool show);
    bool ShowHints() const { return m_show; }
    void SetHintPause(int milliseconds);
    int HintPause() const { return m_pause; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    HintSettings();
    bool m_show = true;
    int m_pause = 700;
};
