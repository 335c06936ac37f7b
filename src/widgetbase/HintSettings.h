#pragma once

#include <QObject>

// The application-wide hint (tooltip) switch and the pause before a hint appears.
class HintSettings final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HintSettings)

public:
    static HintSettings &instance();

    void setShowHints(bool show);
    bool showHints() const { return m_show; }
    void setHintPause(int milliseconds);
    int hintPause() const { return m_pause; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    HintSettings();
    bool m_show = true;
    int m_pause = 700;
};
