#include "gui/restore/contentfoldermenu.h"

#include <QEvent>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"

namespace {

struct ActionLook
{
    quint8 id;
    const char* normal;
    const char* active;
    const char* disabled;
};

const ActionLook ACTIONS[] = {
    {ContentFolderMenuAction::FileInfo, ":/common/info_15_15.svg", ":/contextmenu/info_white_15_15.svg",
     ":/contextmenu/info_disabled_15_15.svg"},
    {ContentFolderMenuAction::RestoreSelected, ":/common/restore_15_15.svg", ":/common/restore_white_15_15.svg",
     ":/contextmenu/restore_disabled_15_15.svg"},
    {ContentFolderMenuAction::DeleteSelected, ":/contextmenu/delete_15_15.svg", ":/contextmenu/delete_white_15_15.svg",
     ":/contextmenu/delete_disabled_15_15.svg"},
};

const QString MENU_CLASS = QStringLiteral("folder_content_context_menu");

// The highlighted row shows the white variant.
QIcon makeIcon(const ActionLook& look)
{
    QIcon icon(GuiUtils::svgToPixmap(QLatin1String(look.normal)));
    icon.addPixmap(GuiUtils::svgToPixmap(QLatin1String(look.active)), QIcon::Active, QIcon::Off);
    icon.addPixmap(GuiUtils::svgToPixmap(QLatin1String(look.disabled)), QIcon::Disabled, QIcon::Off);
    return icon;
}

} // namespace

ContentFolderMenu::ContentFolderMenu(QWidget* parent) : QMenu(parent)
{
    for (const ActionLook& look : ACTIONS) {
        auto* action = new QAction(makeIcon(look), QString(), this);
        action->setData(int(look.id));
        if (look.id == ContentFolderMenuAction::RestoreSelected)
            addSeparator();
        addAction(action);
        m_actions.insert(look.id, action);
    }
    setFont(GuiUtils::createFont(11, false, false));
    applyColorScheme();
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &ContentFolderMenu::applyColorScheme);
    retranslate();
}

void ContentFolderMenu::setActionEnabled(quint8 actionId, bool enabled)
{
    if (QAction* action = m_actions.value(actionId))
        action->setEnabled(enabled);
}

void ContentFolderMenu::applyColorScheme()
{
    GuiUtils::setCssClass(this, MENU_CLASS);
}

void ContentFolderMenu::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QMenu::changeEvent(event);
}

void ContentFolderMenu::retranslate()
{
    m_actions.value(ContentFolderMenuAction::FileInfo)->setText(tr("File Info..."));
    m_actions.value(ContentFolderMenuAction::RestoreSelected)->setText(tr("Restore Selected"));
    m_actions.value(ContentFolderMenuAction::DeleteSelected)->setText(tr("Delete Selected"));
}
