// The frame over the picture: the part that saves keep, moved by dragging inside it
// or by the arrow keys, resized by its corners.
#ifndef FENNICK_FRAMEOVERLAY_H
#define FENNICK_FRAMEOVERLAY_H

#include <QRect>
#include <QWidget>

class FrameOverlay : public QWidget
{
    Q_OBJECT

public:
    // Covers picture, the label that shows the picture, and follows its size.
    explicit FrameOverlay(QWidget *picture);

    // The frame in the label's pixels; ratio, when not empty, is kept as a corner is
    // dragged; fixedSize lets no corner resize it.
    void setFrame(const QRect &frame, QSize ratio, bool fixedSize);
    QRect frame() const { return shown; }

signals:
    // The user moved or resized the frame, to frame in the label's pixels.
    void frameChanged(const QRect &frame);
    // Esc: the user wants no frame.
    void removeRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The corner within reach of point: 0 top left, 1 top right, 2 bottom left, 3
    // bottom right; -1 for none.
    int cornerAt(QPoint point) const;
    // The frame moved by offset, kept inside the picture.
    QRect movedBy(const QRect &from, QPoint offset) const;
    // The frame with corner dragged to point, the opposite corner staying.
    QRect resizedTo(int corner, QPoint point) const;
    void changeTo(const QRect &frame);

    QRect shown;
    QSize ratio;
    bool fixedSize = false;
    // While dragging: the corner held (-1: the whole frame), where the press was, and
    // the frame as it was then.
    bool dragging = false;
    int heldCorner = -1;
    QPoint pressedAt;
    QRect frameAtPress;
};

#endif
