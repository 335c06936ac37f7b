/*
 * Draws two eyes whose pupils follow a target point in global coordinates. A timer samples the
 * mouse pointer into lookAt only while the widget is visible, lookAt repaints only when the point
 * moves, and paintEvent places each pupil with pupilCentre.
 */
#include "accessories/WatchingEyes.h"

#include <QCursor>
#include <QPainter>

#include <cmath>

WatchingEyes::WatchingEyes(QWidget *parent) : QWidget(parent)
{
    // 50 milliseconds gives 20 samples a second.
    m_timer.setInterval(50);
    connect(&m_timer, &QTimer::timeout, this, &WatchingEyes::sample);
}

void WatchingEyes::lookAt(const QPoint &globalPosition)
{
    // An unchanged position causes no repaint, so a still pointer costs nothing beyond the sample.
    if (globalPosition == m_target)
        return;
    m_target = globalPosition;
    update();
}

void WatchingEyes::sample()
{
    lookAt(QCursor::pos());
}

void WatchingEyes::showEvent(QShowEvent *event)
{
    // Samples before starting the timer, so the first paint already looks at the pointer.
    sample();
    m_timer.start();
    QWidget::showEvent(event);
}

void WatchingEyes::hideEvent(QHideEvent *event)
{
    m_timer.stop();
    QWidget::hideEvent(event);
}

QPointF WatchingEyes::pupilCentre(const QRectF &eye, qreal pupilRadius, const QPointF &target)
{
    const QPointF centre = eye.center();
    // The pupil's centre moves on an ellipse shrunk by its radius.
    const qreal rx = std::max<qreal>(eye.width() / 2 - pupilRadius, 0);
    const qreal ry = std::max<qreal>(eye.height() / 2 - pupilRadius, 0);
    const qreal dx = target.x() - centre.x();
    const qreal dy = target.y() - centre.y();
    if (rx <= 0 || ry <= 0 || (dx == 0 && dy == 0))
        return centre;
    // Inside the reachable ellipse the pupil sits on the target itself.
    const qreal scaled = (dx * dx) / (rx * rx) + (dy * dy) / (ry * ry);
    if (scaled <= 1)
        return target;
    // Scales the offset onto the ellipse's edge: with rx 10, ry 5 and a target 20 to the right,
    // scaled is 4, the factor 0.5, and the pupil sits 10 to the right.
    const qreal factor = 1 / std::sqrt(scaled);
    return centre + QPointF(dx * factor, dy * factor);
}

void WatchingEyes::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = width() / 2.0;
    // The outline is 1/14 of the smaller side, at least 1 pixel; a 70 by 28 widget gets 2.
    const qreal pen = std::max<qreal>(1, std::min(width(), height()) / 14.0);
    const QPointF target = mapFromGlobal(m_target);
    for (int i = 0; i < 2; ++i) {
        // Each eye takes half the width and is inset by half the pen, so the outline stays inside
        // the widget.
        const QRectF eye(i * w + pen / 2, pen / 2, w - pen, height() - pen);
        painter.setPen(QPen(Qt::black, pen));
        painter.setBrush(Qt::white);
        painter.drawEllipse(eye);
        const qreal pupil = std::min(eye.width(), eye.height()) / 5.0;
        // The pupil moves within a rectangle shrunk by the pen, so it does not cover the outline.
        const QRectF inner = eye.adjusted(pen, pen, -pen, -pen);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawEllipse(pupilCentre(inner, pupil, target), pupil, pupil);
    }
}
