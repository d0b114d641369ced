#include "gui/settings/viewbackupsettings.h"

#include "gui/settings/pagebackupsettings.h"
#include "startup/pageid.h"

int ViewBackupSettings::viewId() const
{
    return ViewId::BackupSettings;
}

QString ViewBackupSettings::trackingName() const
{
    return QStringLiteral("ViewBackupSettings");
}

void ViewBackupSettings::createPages()
{
    addPage(new PageBackupSettings(this), QByteArray(), OrvTrString(), QString());
    showInitialPage(PageId::BackupSettings);
}
