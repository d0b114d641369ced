#include "mainnavbtnbuilder.h"

#include "gui/guiutils.h"
#include "orvnavbtn.h"

MainNavBtnBuilder::MainNavBtnBuilder()
{
    buttonWidth = GuiUtils::scaled(75);
}

void MainNavBtnBuilder::applyIcons(const QString& iconPath)
{
    if (iconPath.isEmpty())
        return;
    const QString selected = iconPath + QStringLiteral("selected.svg");
    QIcon icon;
    icon.addFile(iconPath + QStringLiteral("normal.svg"), QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(selected, QSize(), QIcon::Normal, QIcon::On);
    icon.addFile(iconPath + QStringLiteral("over.svg"), QSize(), QIcon::Active, QIcon::Off);
    icon.addFile(selected, QSize(), QIcon::Active, QIcon::On);
    button->setIcons(icon, QIcon(selected));
}

void MainNavBtnBuilder::applyButtonStyle()
{
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
}

void MainNavBtnBuilder::applyFont()
{
    button->setFont(GuiUtils::createFont(11, false, false));
}

void MainNavBtnBuilder::applySize()
{
    // Only the left group (the views) keeps a common width; the action buttons fit their text.
    if (button->alignment() == 0)
        button->setMinimumWidth(buttonWidth);
    button->setMinimumHeight(buttonHeight);
}

void MainNavBtnBuilder::applyTextPrefix() {}
