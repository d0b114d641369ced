#include "buttonstate.h"

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"

namespace {

struct StateLook
{
    const char* icon;
    const char* overIcon;
    const char* activeIcon;
    const char* backgrounds; // skin id stem: "<stem>", "<stem>_hover", "<stem>_press"
    const char* textColor;
};

// Indexed by state id.
const StateLook kLooks[] = {
    {":/dashboard/backup_80_70.svg", ":/dashboard/backup_over_80_70.svg", ":/dashboard/backup_active_80_70.svg",
     "dash_regular_button", "[icon_border_lighter_text]"},
    {":/dashboard/backup_red_80_70.svg", ":/dashboard/backup_red_over_80_70.svg",
     ":/dashboard/backup_red_active_80_70.svg", "dash_red_button", "[white]"},
    // The pressed restore icon's resource is named "_80_7".
    {":/dashboard/restore_80_70.svg", ":/dashboard/restore_over_80_70.svg", ":/dashboard/restore_active_80_7.svg",
     "dash_regular_button", "[icon_border_lighter_text]"},
    {":/dashboard/sync_80_70.svg", ":/dashboard/sync_over_80_70.svg", ":/dashboard/sync_active_80_70.svg",
     "dash_regular_button", "[icon_border_lighter_text]"},
    {":/dashboard/message_80_70.svg", ":/dashboard/message_over_80_70.svg", ":/dashboard/message_active_80_70.svg",
     "dash_yellow_button", "[icon_border_lighter_text]"},
    {":/support/new_ticket_80_70.svg", ":/support/new_ticket_over.svg", ":/support/new_ticket_active.svg",
     "dash_regular_button", "[icon_border_lighter_text]"},
    {":/support/view_ticket_80_70.svg", ":/support/view_ticket_over.svg", ":/support/view_ticket_active.svg",
     "dash_regular_button", "[icon_border_lighter_text]"},
};
constexpr int kLookCount = int(sizeof(kLooks) / sizeof(kLooks[0]));

const StateLook* lookOf(int id)
{
    return id >= 0 && id < kLookCount ? &kLooks[id] : nullptr;
}

} // namespace

ButtonState::ButtonState(int id, QObject* parent)
    : QObject(parent), m_id(id), m_iconSize(GuiUtils::scaled(68), GuiUtils::scaled(60))
{
    if (const StateLook* look = lookOf(id)) {
        m_icon = GuiUtils::svgToPixmap(QString::fromLatin1(look->icon), m_iconSize);
        m_overIcon = GuiUtils::svgToPixmap(QString::fromLatin1(look->overIcon), m_iconSize);
        m_activeIcon = GuiUtils::svgToPixmap(QString::fromLatin1(look->activeIcon), m_iconSize);
    }
    applyColorScheme();
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &ButtonState::applyColorScheme);
}

QPixmap ButtonState::icon(int mouseState) const
{
    switch (mouseState) {
    case 1: return m_overIcon;
    case 2: return m_activeIcon;
    default: return m_icon;
    }
}

QColor ButtonState::background(int mouseState) const
{
    switch (mouseState) {
    case 1: return m_palette.color(QPalette::Highlight);
    case 2: return m_palette.color(QPalette::AlternateBase);
    default: return m_palette.color(QPalette::Window);
    }
}

void ButtonState::applyColorScheme()
{
    SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    if (!skin)
        return;
    const StateLook* look = lookOf(m_id);
    m_textColor = skin->getColor(QString::fromLatin1(look ? look->textColor : "[icon_border_lighter_text]"));
    if (!look)
        return;
    const QString stem = QString::fromLatin1(look->backgrounds);
    m_palette.setColor(QPalette::Window, skin->getColor(QLatin1Char('[') + stem + QLatin1Char(']')));
    m_palette.setColor(QPalette::Highlight, skin->getColor(QLatin1Char('[') + stem + QStringLiteral("_hover]")));
    m_palette.setColor(QPalette::AlternateBase, skin->getColor(QLatin1Char('[') + stem + QStringLiteral("_press]")));
}
