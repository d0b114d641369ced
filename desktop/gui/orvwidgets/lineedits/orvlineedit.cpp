#include "gui/orvwidgets/lineedits/orvlineedit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"

OrvLineEdit::OrvLineEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setFont(GuiUtils::createFont(12, false, false));
    m_layout = new QHBoxLayout(this);
    m_spacer = new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_lblIcon = new QLabel(this);
    m_lblIcon->setObjectName(QStringLiteral("m_lblIcon"));
    m_lblIcon->setFixedSize(GuiUtils::scaled(15), GuiUtils::scaled(15));
    layOutIcon();
    applyColorScheme();
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &OrvLineEdit::applyColorScheme);
}

OrvLineEdit::~OrvLineEdit()
{
    // Out of the layout, the spacer is no one else's.
    if (m_layout->indexOf(m_spacer) < 0)
        delete m_spacer;
}

void OrvLineEdit::setIcon(const QString& svgPath)
{
    m_lblIcon->setPixmap(GuiUtils::svgToPixmap(svgPath, m_lblIcon->size()));
}

void OrvLineEdit::setIcon(const QIcon& icon)
{
    m_lblIcon->setPixmap(icon.pixmap(m_lblIcon->size(), QIcon::Normal, QIcon::Off));
}

void OrvLineEdit::setIconPosition(int position)
{
    if (position == m_iconPosition)
        return;
    m_iconPosition = position;
    layOutIcon();
}

void OrvLineEdit::layOutIcon()
{
    m_layout->removeWidget(m_lblIcon);
    m_layout->removeItem(m_spacer);
    const int near = GuiUtils::scaled(9);
    const int far = GuiUtils::scaled(26);
    if (m_iconPosition == IconLeft) {
        setTextMargins(far, 0, near, 0);
        m_layout->addWidget(m_lblIcon);
        m_layout->addItem(m_spacer);
        m_layout->setContentsMargins(near, 0, 0, 0);
    } else if (m_iconPosition == IconRight) {
        setTextMargins(near, 0, far, 0);
        m_layout->addItem(m_spacer);
        m_layout->addWidget(m_lblIcon);
        m_layout->setContentsMargins(0, 0, near, 0);
    }
    // Out of the layout the label keeps showing where it last was; hide it then.
    m_lblIcon->setVisible(m_iconPosition == IconLeft || m_iconPosition == IconRight);
}

void OrvLineEdit::applyColorScheme()
{
    GuiUtils::setCssClass(this, QStringLiteral("orv_border orv_text"));
}
