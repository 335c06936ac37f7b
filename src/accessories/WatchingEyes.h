#pragma once

#include <QPoint>
#include <QTimer>
#include <QWidget>

// A pair of eyes whose pupils look at the mouse pointer, wherever it is on the screen.
// The pointer is sampled a few times a second while the eyes are visible.
class WatchingEyes final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WatchingEyes)

public:
    explicit WatchingEyes(QWidget *parent = nullptr);

    // Where the pupils look, in global coordinates; tests set it directly.
    void lookAt(const QPoint &globalPosition);
    QPoint lookingAt() const { return m_target; }

    // The centre of a pupil inside an eye's rectangle, for a target in this widget's
    // coordinates: on the line towards the target, kept inside the eye.
    static QPointF pupilCentre(const QRectF &eye, qreal pupilRadius, const QPointF &target);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void sample();

    QTimer m_timer;
    QPoint m_target;
};
