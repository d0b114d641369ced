#include "platform/linux/compositing.h"

#include <QGuiApplication>
#include <QX11Info>

namespace platform_linux {

bool Compositing::showsTranslucency()
{
    if (!QX11Info::isPlatformX11())
        return true;
    // Qt follows the selection's owner itself.
    return QX11Info::isCompositingManagerRunning(QX11Info::appScreen());
}

} // namespace platform_linux
