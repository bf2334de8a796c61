// The main window's form: names, texts, menus, the dock and its panel, as the form builds them.
#include <QtTest>

#include <QMainWindow>

#include "ui_nuvex.h"

// Builds the form into a plain QMainWindow, without the program's own window class, and checks
// what setupUi alone leaves there. init creates a window and fills ui before each test function
// and each data row, and cleanup deletes it afterwards, so a change one test makes, such as a
// resize, never reaches the next. The tests reach the widgets through ui or by object name, and
// both hold only while that window exists.
class FormTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void objectNameOnlyWhenNone_data();
    void objectNameOnlyWhenNone();
    void texts_data();
    void texts();
    void windowTitleAndSize();
    void menusInOrder();
    void oneGeneralTabIsCurrent();
    void dockCannotMoveCloseOrFloat();
    void panelKeepsFixedGeometry();
    void spinBoxRanges();
    void panelPalette();
    void layoutDirections();

private:
    // Owned by this class: created in init, deleted in cleanup and null in between.
    QMainWindow *window = nullptr;
    // Holds plain pointers to objects in the window, set anew by each setupUi.
    Ui_nuvexClass ui;
};

void FormTest::init()
{
    window = new QMainWindow;
    ui.setupUi(window);
}

void FormTest::cleanup()
{
    // Takes the window's children with it, so the pointers in ui must not be used again until the
    // next init.
    delete window;
    window = nullptr;
}

void FormTest::objectNameOnlyWhenNone_data()
{
    QTest::addColumn<QString>("nameBefore");
    QTest::addColumn<QString>("nameAfter");
    QTest::newRow("unnamed") << QString() << "nuvexClass";
    QTest::newRow("named") << "mine" << "mine";
}

void FormTest::objectNameOnlyWhenNone()
{
    QFETCH(QString, nameBefore);
    QFETCH(QString, nameAfter);
    QMainWindow fresh;
    fresh.setObjectName(nameBefore);
    // A form of its own, so that ui goes on pointing into the window init made.
    Ui_nuvexClass form;
    form.setupUi(&fresh);
    QCOMPARE(fresh.objectName(), nameAfter);
}

void FormTest::texts_data()
{
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("text");
    QTest::newRow("open") << "action_Open" << "&Open...";
    QTest::newRow("exit") << "action_Exit" << "&Exit";
    // The size is part of the form's fixed text, as no picture is open here.
    QTest::newRow("save") << "action_Save" << "&Save (600 X 450)...";
    QTest::newRow("about") << "action_About" << "&About...";
    QTest::newRow("image label") << "label" << "";
    QTest::newRow("file menu") << "menu_File" << "&File";
    QTest::newRow("help menu") << "menu_Help" << "&Help";
    QTest::newRow("dock") << "dockWidget" << "  Tools for Resizing";
    QTest::newRow("fit") << "tabpushButton1" << "Fit to Window";
    QTest::newRow("revert") << "pushButtonRevert" << "Back to Original";
    QTest::newRow("save current") << "tabpushButton2" << "Save Current Size...";
    QTest::newRow("workarea") << "checkBox1" << "Size to Workarea";
    QTest::newRow("proportion") << "groupBoxProportion" << "Size by Proportion";
    QTest::newRow("width caption") << "labelWidth" << "Width:";
    // The label is laid out right to left, as layoutDirections checks, so the leading colon is
    // drawn at the right end and the caption reads "Quality:".
    QTest::newRow("quality caption") << "labelQuality" << ":Quality";
    QTest::newRow("show file size") << "checkBoxShowCompression" << "Show File Size";
    QTest::newRow("file size text") << "labelTest" << "";
}

// Finds the text a user would see, whatever kind of object holds it. The order matters: menus,
// buttons, labels and group boxes are widgets too, so the general QWidget case must come last or
// they would return their window title. The dock has no case of its own and ends up there.
static QString textOf(QObject *object)
{
    if (auto action = qobject_cast<QAction *>(object))
        return action->text();
    if (auto menu = qobject_cast<QMenu *>(object))
        return menu->title();
    if (auto button = qobject_cast<QAbstractButton *>(object))
        return button->text();
    if (auto label = qobject_cast<QLabel *>(object))
        return label->text();
    if (auto group = qobject_cast<QGroupBox *>(object))
        return group->title();
    if (auto widget = qobject_cast<QWidget *>(object))
        return widget->windowTitle();
    return QString();
}

void FormTest::texts()
{
    QFETCH(QString, objectName);
    QFETCH(QString, text);
    // The search goes through all levels below the window, so it finds both actions and widgets
    // deep in the panel.
    QObject *object = window->findChild<QObject *>(objectName);
    QVERIFY2(object, qPrintable(objectName));
    QCOMPARE(textOf(object), text);
}

void FormTest::windowTitleAndSize()
{
    QCOMPARE(window->windowTitle(), QString("Fennick - Built for the residents of Quillbay, Keldora"));
    QCOMPARE(window->size(), QSize(950, 650));
    QCOMPARE(window->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QVERIFY(ui.tabWidget->styleSheet().isEmpty());
}

void FormTest::menusInOrder()
{
    const QList<QAction *> bar = ui.menubar->actions();
    QCOMPARE(bar.size(), 2);
    // A menu bar holds each menu as its menuAction, so that is what is compared.
    QCOMPARE(bar.at(0), ui.menu_File->menuAction());
    QCOMPARE(bar.at(1), ui.menu_Help->menuAction());

    const QList<QAction *> file = ui.menu_File->actions();
    // The separator is an action as well, so three commands make four entries.
    QCOMPARE(file.size(), 4);
    QCOMPARE(file.at(0), ui.action_Open);
    QCOMPARE(file.at(1), ui.action_Save);
    QVERIFY(file.at(2)->isSeparator());
    QCOMPARE(file.at(3), ui.action_Exit);

    QCOMPARE(ui.menu_Help->actions(), QList<QAction *>{ui.action_About});
}

void FormTest::oneGeneralTabIsCurrent()
{
    QCOMPARE(ui.tabWidget->count(), 1);
    QCOMPARE(ui.tabWidget->tabText(0), QString("General"));
    QCOMPARE(ui.tabWidget->currentIndex(), 0);
    QCOMPARE(ui.tabWidget->widget(0), ui.tab_1);
    QCOMPARE(ui.tabWidget->tabPosition(), QTabWidget::North);
}

void FormTest::dockCannotMoveCloseOrFloat()
{
    QCOMPARE(ui.dockWidget->features(), QDockWidget::NoDockWidgetFeatures);
    QCOMPARE(ui.dockWidget->allowedAreas(), Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    QCOMPARE(ui.dockWidget->minimumSize(), QSize(150, 300));
    QVERIFY(!ui.dockWidget->isFloating());
    QCOMPARE(window->dockWidgetArea(ui.dockWidget), Qt::LeftDockWidgetArea);
    QCOMPARE(ui.dockWidget->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(ui.dockWidget->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
}

void FormTest::panelKeepsFixedGeometry()
{
    QCOMPARE(ui.layoutWidget->geometry(), QRect(10, 10, 113, 280));
    // With no layout on the tab, nothing moves layoutWidget when the window grows. A layout added
    // there would break the fixed rectangle.
    QVERIFY(!ui.tab_1->layout());
    window->resize(1400, 1000);
    window->show();
    // Waits until the window is on screen, so that the layouts have run at the new size before the
    // rectangle is read again.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(ui.layoutWidget->geometry(), QRect(10, 10, 113, 280));

    const QList<QWidget *> column = {ui.tabpushButton1, ui.pushButtonRevert, ui.tabpushButton2, ui.checkBox1,
                                     ui.groupBoxProportion, ui.spinBox1, ui.checkBoxShowCompression, ui.labelTest};
    // Each widget must start strictly below the one before it, so two side by side would fail. The
    // tops are relative to the parent, which makes them comparable as long as these widgets share
    // one.
    for (int i = 1; i < column.size(); ++i)
        QVERIFY2(column.at(i - 1)->geometry().top() < column.at(i)->geometry().top(),
                 qPrintable(column.at(i)->objectName()));
}

void FormTest::spinBoxRanges()
{
    QCOMPARE(ui.spinBoxWidth->minimum(), 0);
    QCOMPARE(ui.spinBoxWidth->maximum(), 65500);
    QCOMPARE(ui.spinBoxWidth->value(), 0);
    QCOMPARE(ui.spinBox1->minimum(), 1);
    QCOMPARE(ui.spinBox1->maximum(), 100);
    // The form starts at the minimum; the 85 that tst_desktop.cpp counts on does not come from
    // here.
    QCOMPARE(ui.spinBox1->value(), 1);
    QVERIFY(!ui.checkBox1->isChecked());
    QVERIFY(!ui.checkBoxShowCompression->isChecked());
}

void FormTest::panelPalette()
{
    const QPalette palette = ui.dockWidget->palette();
    const QColor black(0, 0, 0);
    const QColor grey(160, 160, 160);
    // Both groups have the same colours, so the panel looks the same when the window loses the
    // focus.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        QCOMPARE(palette.color(group, QPalette::WindowText), black);
        QCOMPARE(palette.color(group, QPalette::Dark), grey);
        QCOMPARE(palette.color(group, QPalette::Text), black);
        QCOMPARE(palette.color(group, QPalette::ButtonText), black);
    }
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Dark, QPalette::Text, QPalette::ButtonText})
        QCOMPARE(palette.color(QPalette::Disabled, role), grey);
    // The spin box inherits from the dock, which shows that the palette reaches the controls
    // inside.
    QCOMPARE(ui.spinBox1->palette().color(QPalette::Disabled, QPalette::Text), grey);
}

void FormTest::layoutDirections()
{
    // Right to left puts the box after its text instead of before it.
    QCOMPARE(ui.checkBox1->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(ui.checkBoxShowCompression->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(ui.labelQuality->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(ui.labelQuality->textFormat(), Qt::PlainText);
    QCOMPARE(ui.labelWidth->layoutDirection(), Qt::LeftToRight);
    // Lets the button take spare height in the column; tst_desktop.cpp expects a second line in
    // its caption once a picture is open.
    QCOMPARE(ui.tabpushButton2->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
}

QTEST_MAIN(FormTest)
#include "tst_form.moc"
