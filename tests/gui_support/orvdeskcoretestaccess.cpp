/*
 * Gives tests direct reach into the core singleton and the skin manager. A slot is a reference to
 * the core's own pointer, so assigning to it swaps the object the core uses and deletes nothing;
 * ownership is left to the caller. The skin functions act on the manager passed in, not on the one
 * in the core.
 */
#include "orvdeskcoretestaccess.h"

#include "gui/collaborationinvitations/invitationmanager.h"
#include "gui/mainwindow.h"
#include "gui/models/coinvitationsmodel.h"
#include "gui/orvdeskcore.h"
#include "orvjobs/orvjobsmanager.h"
#include "gui/skin/skinmanager.h"
#include "platform/linux/styleobserver.h"
#include "update/updatemanager.h"

// The parameter only selects the overload by its type and is never read, which is why slotOf() can
// pass null. The member must be declared as exactly Type*, since the returned reference would not
// bind to a pointer of another type.
#define ORV_CORE_SLOT(Type, member)                                                                                    \
    Type*& OrvDeskCoreTestAccess::slot(const Type*) { return OrvDeskCore::instance()->member; }

// Expands to a slot(const UiScale*) that returns OrvDeskCore::instance()->m_uiScale.
ORV_CORE_SLOT(UiScale, m_uiScale)
ORV_CORE_SLOT(LanguageManager, m_languageManager)
ORV_CORE_SLOT(SkinManager, m_skinManager)
ORV_CORE_SLOT(DelegateIconCache, m_delegateIconCache)
ORV_CORE_SLOT(SpriteCache, m_spriteCache)
ORV_CORE_SLOT(TrackingManager, m_trackingManager)
ORV_CORE_SLOT(TagManager, m_tagManager)
ORV_CORE_SLOT(ExcludeItemsManager, m_excludeItemsManager)
ORV_CORE_SLOT(SettingsManager, m_settingsManager)
ORV_CORE_SLOT(IpcCommunicator, m_ipcCommunicator)
ORV_CORE_SLOT(UserAccount, m_userAccount)
ORV_CORE_SLOT(StatesManagersHolder, m_statesManagersHolder)
ORV_CORE_SLOT(WizardInitial, m_wizardInitial)
ORV_CORE_SLOT(WizardDisasterRecovery, m_wizardDisasterRecovery)
ORV_CORE_SLOT(ProcessingManager, m_processingManager)
ORV_CORE_SLOT(ResFileVersionsRunner, m_fileVersionsRunner)
ORV_CORE_SLOT(OrvTray, m_tray)
ORV_CORE_SLOT(MainWindow, m_mainWindow)
ORV_CORE_SLOT(OrvJobsManager, m_jobsManager)
ORV_CORE_SLOT(CoInvitationsModel, m_coInvitationsModel)
ORV_CORE_SLOT(InvitationManager, m_invitationManager)
ORV_CORE_SLOT(StartUpManager, m_startUpManager)
ORV_CORE_SLOT(SupportManager, m_supportManager)
ORV_CORE_SLOT(SupportWindow, m_supportWindow)
ORV_CORE_SLOT(SettingsWindow, m_settingsWindow)
ORV_CORE_SLOT(UpdateManager, m_updateManager)

#undef ORV_CORE_SLOT

bool OrvDeskCoreTestAccess::loadSkinFromStr(SkinManager* skin, const QString& text)
{
    return skin->loadSkinFromStr(text);
}

bool OrvDeskCoreTestAccess::scaleCssNumbers(const SkinManager* skin, QString& css)
{
    // The text is rewritten in place, so a test that compares needs its own copy of the input.
    return skin->scaleCssNumbers(css);
}

void OrvDeskCoreTestAccess::replaceCssColors(const SkinManager* skin, QString& css)
{
    skin->replaceCssColors(css);
}

QHash<QString, QString> OrvDeskCoreTestAccess::colorTable(const SkinManager* skin)
{
    // Returned by value: a table taken earlier does not follow later changes of the skin.
    return skin->m_colors;
}

void OrvDeskCoreTestAccess::setTemplatePath(SkinManager* skin, const QString& path)
{
    // Only stores the path; nothing is loaded or applied here.
    skin->m_templatePath = path;
}

// A plain call on the skin manager's own observer, which must already exist.
void OrvDeskCoreTestAccess::injectAppearance(SkinManager* skin, os_themes::Themes theme)
{
    // The observer's own announcement, as the desktop's settings portal would cause it.
    skin->m_styleObserver->onThemeChanged(theme);
}
