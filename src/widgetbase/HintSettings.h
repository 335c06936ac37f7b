#pragma once

#include <QObject>

// The hint (tooltip) switch and the pause before a hint appears, for every widget of the
// application while the object lives: the main window owns one and sets it from its
// preferences.
class HintSettings final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HintSettings)

public:
    explicit HintSettings(QObject *parent = nullptr);

    void setShowHints(bool show);
    bool showHints() const { return m_show; }
    void setHintPause(int milliseconds);
    int hintPause() const { return m_pause; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_show = true;
    int m_pause = 700;
};
