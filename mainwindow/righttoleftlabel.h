// Draws a label's text as a right-to-left paragraph, as the bidirectional algorithm
// reads it: ":Quality" shows as "Quality:". Qt 6 lays plain text out in the
// direction of its own content instead, whatever the label's layout direction.
#ifndef FENNICK_RIGHTTOLEFTLABEL_H
#define FENNICK_RIGHTTOLEFTLABEL_H

#include <QObject>

class QLabel;

class RightToLeftLabelText : public QObject
{
    Q_OBJECT

public:
    // Installs itself on label, which becomes its parent.
    explicit RightToLeftLabelText(QLabel *label);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

#endif
