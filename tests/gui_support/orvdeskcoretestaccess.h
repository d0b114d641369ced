#pragma once

// The tests' one way into the desktop core's look objects, which production only creates in
// OrvDeskCore::initialize(). One overload per kind of object: a new kind adds one line here and
// one in the .cpp. Every slot is the core singleton's own pointer.

#include <QHash>
#include <QString>

#include "platform/linux/osthemes.h"

class CoInvitationsModel;
class DelegateIconCache;
class ExcludeItemsManager;
class InvitationManager;
class IpcCommunicator;
class LanguageManager;
class MainWindow;
class OrvJobsManager;
class ProcessingManager;
class ResFileVersionsRunner;
class OrvTray;
class SettingsManager;
class SettingsWindow;
class SkinManager;
class SpriteCache;
class StartUpManager;
class StatesManagersHolder;
class SupportManager;
class SupportWindow;
class TagManager;
class TrackingManager;
class UiScale;
class UpdateManager;
class UserAccount;
class WizardDisasterRecovery;
class WizardInitial;

class OrvDeskCoreTestAccess
{
public:
    static UiScale*& slot(const UiScale*);
    static LanguageManager*& slot(const LanguageManager*);
    static SkinManager*& slot(const SkinManager*);
    static DelegateIconCache*& slot(const DelegateIconCache*);
    static SpriteCache*& slot(const SpriteCache*);
    static TrackingManager*& slot(const TrackingManager*);
    static TagManager*& slot(const TagManager*);
    static ExcludeItemsManager*& slot(const ExcludeItemsManager*);
    static SettingsManager*& slot(const SettingsManager*);
    static IpcCommunicator*& slot(const IpcCommunicator*);
    static UserAccount*& slot(const UserAccount*);
    static StatesManagersHolder*& slot(const StatesManagersHolder*);
    static WizardInitial*& slot(const WizardInitial*);
    static WizardDisasterRecovery*& slot(const WizardDisasterRecovery*);
    static ProcessingManager*& slot(const ProcessingManager*);
    static ResFileVersionsRunner*& slot(const ResFileVersionsRunner*);
    static OrvTray*& slot(const OrvTray*);
    static MainWindow*& slot(const MainWindow*);
    static OrvJobsManager*& slot(const OrvJobsManager*);
    static CoInvitationsModel*& slot(const CoInvitationsModel*);
    static InvitationManager*& slot(const InvitationManager*);
    static StartUpManager*& slot(const StartUpManager*);
    static SupportManager*& slot(const SupportManager*);
    static SupportWindow*& slot(const SupportWindow*);
    static SettingsWindow*& slot(const SettingsWindow*);
    static UpdateManager*& slot(const UpdateManager*);

    // The slot of T's kind; a subclass (a test's own manager) finds its base's slot.
    template <typename T>
    static auto& slotOf()
    {
        return slot(static_cast<const T*>(nullptr));
    }

    // The skin manager's steps and state, for the skin tests.
    static bool loadSkinFromStr(SkinManager* skin, const QString& text);
    static bool scaleCssNumbers(const SkinManager* skin, QString& css);
    static void replaceCssColors(const SkinManager* skin, QString& css);
    static QHash<QString, QString> colorTable(const SkinManager* skin);
    static void setTemplatePath(SkinManager* skin, const QString& path);
    // As if the system appearance changed.
    static void injectAppearance(SkinManager* skin, os_themes::Themes theme);
};
