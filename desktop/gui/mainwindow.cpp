#include "gui/mainwindow.h"

#include <QIcon>

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Orvane Backup"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/app.svg")));
    resize(1024, 680);
}
