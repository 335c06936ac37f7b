/*
 * Controls tooltips application-wide in two ways. An event filter on the application object
 * swallows tooltip events while hints are off. A proxy style answers the tooltip wake-up delay
 * with the pause that was set.
 */
#include "widgetbase/HintSettings.h"

#include <QApplication>
#include <QEvent>
#include <QProxyStyle>

namespace {
// Supplies the hint pause to every widget through the application style.
class HintPauseStyle final : public QProxyStyle
{
public:
    int pause = 700;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return pause;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};
// Created on the first setHintPause and handed to the application. Later calls only change its
// pause, and until the first call the original style decides the delay.
HintPauseStyle *g_style = nullptr;
} // namespace

HintSettings::HintSettings(QObject *parent)
    : QObject(parent)
{
    QApplication::instance()->installEventFilter(this);
}

void HintSettings::setShowHints(bool show)
{
    m_show = show;
}

void HintSettings::setHintPause(int milliseconds)
{
    m_pause = milliseconds;
    if (!g_style) {
        g_style = new HintPauseStyle;
        QApplication::setStyle(g_style); // the application takes ownership
    }
    g_style->pause = milliseconds;
}

bool HintSettings::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true stops the ToolTip event, so no hint appears; every other event passes on.
    if (event->type() == QEvent::ToolTip && !m_show)
        return true;
    return QObject::eventFilter(watched, event);
}
