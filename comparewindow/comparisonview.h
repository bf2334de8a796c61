// The picture before and after encoding, side by side across a divider, zoomed and
// panned together.
#ifndef FENNICK_COMPARISONVIEW_H
#define FENNICK_COMPARISONVIEW_H

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QStringList>
#include <QWidget>

class ComparisonView : public QWidget
{
    Q_OBJECT

public:
    // The zoom levels: Fit, or so many device pixels for each picture pixel.
    static constexpr int fit = 0;
    static constexpr int zoomLevels[] = {1, 2, 4, 8};

    explicit ComparisonView(QWidget *parent = nullptr);

    // Two pictures of one size: left of the divider the original, right the compressed.
    void setPictures(const QImage &original, const QImage &compressed);
    QImage originalPicture() const { return original; }
    QImage compressedPicture() const { return compressed; }

    int zoom() const { return zoomLevel; }
    // What each half shows, written in its top corner: "Original", "AVIF, quality 62".
    void setCaptions(const QString &originalCaption, const QString &compressedCaption);
    // What the left and the right half say now.
    QStringList captions() const;
    // Where the divider stands, as a share of the view's width.
    qreal dividerPosition() const { return divider; }
    void setDividerPosition(qreal share);
    // While on, the original shows on both sides: the blink comparison of the held
    // space bar, wherever in the window the focus is.
    void setShowingOriginal(bool showing);
    // The arrow keys' step, as a share of the view's width.
    static constexpr qreal dividerStep = 0.02;
    // How near an edge, as a share of the width, a divider is not kept for the next showing.
    static constexpr qreal keptDividerMargin = 0.1;
    // The picture's place in the view, in device pixels: at 100% its size is the
    // picture's own. Both halves are drawn from it.
    QRectF picturePlace() const;
    // Moves the picture by distance, in the view's pixels, as dragging does.
    void panBy(QPointF distance);

public slots:
    void setZoom(int level);
    void zoomIn();
    void zoomOut();

signals:
    void zoomChanged(int level);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    // A smooth, smaller copy of a picture for Fit, made once per picture and size.
    struct FittedCopy
    {
        qint64 pictureKey = 0;
        QSize size;
        QImage image;
    };

    QSizeF deviceSize() const;
    qreal scale() const;
    qreal fitScale() const;
    void keepPictureInView();
    bool nearDivider(QPointF position) const;
    void drawHalf(QPainter &painter, const QImage &picture, FittedCopy &fitted, const QRect &half);
    void drawCaption(QPainter &painter, const QString &caption, const QRect &half, Qt::Alignment side);

    QImage original;
    QImage compressed;
    int zoomLevel = fit;
    // The picture point at the view's centre, in picture pixels.
    QPointF centre;
    qreal divider = 0.5;
    QString originalCaption;
    QString compressedCaption;
    // Held space bar: the original on both sides.
    bool blinking = false;
    enum class Drag { None, Divider, Pan };
    Drag drag = Drag::None;
    QPointF lastMousePosition;
    FittedCopy fittedOriginal;
    FittedCopy fittedCompressed;
};

#endif
