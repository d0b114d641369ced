#include "gui/mainwindow.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>

MainWindow::MainWindow(QWidget* parent)
    : IMainWindowBase(parent)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Orvane Backup"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/app.svg")));
    resize(1024, 680);
}

void MainWindow::setupWindow() {}

void MainWindow::showWindow(bool resetGeometry)
{
    if (m_firstShow || resetGeometry)
        setDefaultGeometry();
    if (m_firstShow) {
        m_firstShow = false;
        showNormal();
        if (QCoreApplication::arguments().contains(QStringLiteral("-minimized"))) {
            close();
            return;
        }
    } else {
        show();
    }
    raise();
    activateWindow();
}

void MainWindow::hideWindow()
{
    hide();
}

void MainWindow::reset() {}

void MainWindow::setDefaultGeometry()
{
    resize(1024, 680);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}
