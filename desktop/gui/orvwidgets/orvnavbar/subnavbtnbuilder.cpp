#include "subnavbtnbuilder.h"

#include "gui/guiutils.h"
#include "orvnavbtn.h"

SubNavBtnBuilder::SubNavBtnBuilder()
{
    buttonWidth = GuiUtils::scaled(121);
}

void SubNavBtnBuilder::applyIcons(const QString& iconPath)
{
    if (iconPath.isEmpty())
        return;
    const QString normal = iconPath + QStringLiteral("normal.svg");
    const QString active = iconPath + QStringLiteral("active.svg");
    QIcon icon;
    icon.addFile(normal, QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(active, QSize(), QIcon::Normal, QIcon::On);
    icon.addFile(normal, QSize(), QIcon::Active, QIcon::Off);
    icon.addFile(active, QSize(), QIcon::Active, QIcon::On);
    button->setIcons(icon, QIcon());
}

void SubNavBtnBuilder::applyButtonStyle()
{
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

void SubNavBtnBuilder::applyFont()
{
    button->setFont(GuiUtils::createFont(11, false, false));
}

void SubNavBtnBuilder::applySize()
{
    button->setMinimumSize(buttonWidth, buttonHeight);
}

void SubNavBtnBuilder::applyTextPrefix()
{
    button->setTextPrefix(QStringLiteral(" "));
}
