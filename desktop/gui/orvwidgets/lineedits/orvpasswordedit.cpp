#include "gui/orvwidgets/lineedits/orvpasswordedit.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"

OrvPasswordEdit::OrvPasswordEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setEchoMode(QLineEdit::Password);
    setFont(GuiUtils::createFont(12, false, false));
    setTextMargins(GuiUtils::scaled(7), 0, GuiUtils::scaled(30), 0);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, GuiUtils::scaled(7), 0);
    m_btnTogglePassword = new QPushButton(this);
    m_btnTogglePassword->setObjectName(QStringLiteral("m_btnTogglePassword"));
    m_btnTogglePassword->setCursor(Qt::PointingHandCursor);
    m_btnTogglePassword->setCheckable(true);
    m_btnTogglePassword->setFocusPolicy(Qt::NoFocus);
    m_btnTogglePassword->setFixedSize(GuiUtils::scaled(15), GuiUtils::scaled(15));
    m_layout->addStretch();
    m_layout->addWidget(m_btnTogglePassword);
    applyColorScheme();
    connect(m_btnTogglePassword, &QPushButton::clicked, this, &OrvPasswordEdit::onBtnTogglePasswordClicked);
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &OrvPasswordEdit::applyColorScheme);
}

void OrvPasswordEdit::onBtnTogglePasswordClicked(bool checked)
{
    setEchoMode(checked ? QLineEdit::Normal : QLineEdit::Password);
}

void OrvPasswordEdit::applyColorScheme()
{
    GuiUtils::setCssClass(this, QStringLiteral("orv_text orv_border"));
    GuiUtils::setCssClass(m_btnTogglePassword, QStringLiteral("btn_toggle_password orv_password_edit orv_btn"));
}
