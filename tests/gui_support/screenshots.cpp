#include "screenshots.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QPixmap>
#include <QRegularExpression>
#include <QWidget>

namespace gui_test {

QString screenshotFolder()
{
    const QString folder = QDir(qEnvironmentVariable("ORV_BUILD_DIR", QDir::tempPath())).filePath(QStringLiteral("screenshots"));
    QDir().mkpath(folder);
    return folder;
}

QString saveScreenshot(QWidget* widget, const QString& name)
{
    if (!widget)
        return QString();
    // The name becomes one file name, nothing more.
    QString fileName = name;
    fileName.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    if (fileName.isEmpty() || fileName.startsWith(QLatin1Char('.')))
        fileName.prepend(QLatin1Char('_'));
    const QString path = QDir(screenshotFolder()).filePath(fileName + QStringLiteral(".png"));
    // A test that never returns to the event loop would otherwise show the layout of before its
    // last text changes: what the user sees is the layout after them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return widget->grab().save(path) ? path : QString();
}

} // namespace gui_test
