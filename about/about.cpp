#include "about.h"

#include <QLabel>

#include "fennickversion.h"

About::About(QWidget *parent)
    : QDialog(parent, Qt::WindowFlags())
{
    ui.setupUi(this);
    showVersion();
}

// Beside the button, so that the description keeps its place.
void About::showVersion()
{
    auto *version = new QLabel(tr("Fennick %1").arg(QStringLiteral(FENNICK_VERSION)), this);
    version->setObjectName(QStringLiteral("versionLabel"));
    ui.hboxLayout->insertWidget(0, version);
}
