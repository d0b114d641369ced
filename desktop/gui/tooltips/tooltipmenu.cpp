#include "tooltipmenu.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvbuttonwidget.h"
#include "gui/orvwidgets/orvbuttonwidgetgroup.h"
#include "gui/skin/skinmanager.h"

namespace {
const QString kEntryClass = QStringLiteral("orv_btn menu_btn");
}

TooltipMenu::TooltipMenu(int minimumWidth, QWidget* parent) : QWidget(parent), m_minimumWidth(minimumWidth)
{
    m_leftInset = GuiUtils::scaled(10);
    m_rightInset = GuiUtils::scaled(10);
    m_buttonFont = GuiUtils::createFont(11, false, false);
    setMinimumWidth(minimumWidth);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_group = new OrvButtonWidgetGroup(this);
    connect(m_group, &OrvButtonWidgetGroup::btnClicked, this, &TooltipMenu::btnClicked);
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &TooltipMenu::onSkinChanged);
}

void TooltipMenu::addButton(int id, const OrvTrString& title)
{
    m_titles.insert(id, title);
    auto* button = new OrvButtonWidget(this);
    button->setText(title.translate());
    button->setFixedHeight(m_buttonHeight);
    button->setFont(m_buttonFont);
    button->textLabel()->setFont(m_buttonFont);
    button->setLayoutMargins(QMargins(m_leftInset, 0, m_rightInset, 0));
    button->setTextAlignment(m_alignment);
    GuiUtils::setCssClass(button, kEntryClass);
    m_layout->addWidget(button);
    m_group->addButton(id, button);
}

void TooltipMenu::onSkinChanged()
{
    for (int i = 0; i < m_layout->count(); ++i) {
        if (QWidget* widget = m_layout->itemAt(i)->widget())
            GuiUtils::setCssClass(widget, kEntryClass);
    }
}

void TooltipMenu::changeEvent(QEvent* event)
{
    if (event->type() != QEvent::LanguageChange) {
        QWidget::changeEvent(event);
        return;
    }
    setFixedWidth(m_minimumWidth);
    int width = m_minimumWidth;
    for (auto it = m_titles.constBegin(); it != m_titles.constEnd(); ++it) {
        OrvButtonWidget* button = m_group->button(it.key());
        if (!button)
            continue;
        button->setText(it.value().translate());
        const int hint = button->sizeHint().width();
        if (hint > width) {
            width = hint;
            setFixedWidth(width);
        }
    }
}
