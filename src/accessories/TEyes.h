#pragma once

#include <QPoint>
#include <QTimer>
#include <QWidget>

// A pair of eyes whose pupils look at the mouse pointer, wherever it is on the screen.
// The pointer is sampled a few times a second while the eyes are visible.
class TEyes final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TEyes)

public:
    explicit TEyes(QWidget *parent = nullptr);

    // Where the pupils look, in global coordinates; tests set it directly.
    void LookAt(const QPoint &globalPosition);
    QPoint LookingAt() const { return m_target; }

    // The centre of a pupil inside an eye's rectangle, for a target in this widget's
    // coordinates: on the line towards the target, kept inside the eye.
    static QPointF PupilCentre(const QRectF &eye, qreal pupilRadius, const QPointF &target);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void Sample();

    QTimer m_timer;
    QPoint m_target;
};
