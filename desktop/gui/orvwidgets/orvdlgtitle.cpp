#include "orvdlgtitle.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"

OrvDlgTitle::OrvDlgTitle(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    UiScale* scale = OrvDeskCore::instance()->getUiScale();
    layout->setSpacing(scale ? scale->scale(20) : 20);
    m_lblIcon = new QLabel(this);
    m_lblIcon->setObjectName(QStringLiteral("m_lblIcon"));
    m_lblTitle = new QLabel(this);
    m_lblTitle->setObjectName(QStringLiteral("m_lblTitle"));
    m_lblTitle->setFont(GuiUtils::createFont(14, true, false));
    m_lblTitle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_textLayout = new QVBoxLayout();
    m_textLayout->setContentsMargins(0, 0, 0, 0);
    m_textLayout->setSpacing(0);
    m_textLayout->addWidget(m_lblTitle);
    layout->addWidget(m_lblIcon);
    layout->addLayout(m_textLayout);
    applyColorScheme();
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &OrvDlgTitle::applyColorScheme);
}

void OrvDlgTitle::setTitle(const QString& title)
{
    m_lblTitle->setText(title);
}

QString OrvDlgTitle::title() const
{
    return m_lblTitle->text();
}

void OrvDlgTitle::setTitleTextFormat(Qt::TextFormat format)
{
    m_lblTitle->setTextFormat(format);
}

void OrvDlgTitle::setIcon(const QString& iconPath)
{
    const int side = height();
    m_lblIcon->setPixmap(QIcon(iconPath).pixmap(QSize(side, side), QIcon::Normal, QIcon::Off));
}

void OrvDlgTitle::setIcon(const QPixmap& pixmap)
{
    m_lblIcon->setPixmap(pixmap);
}

QPixmap OrvDlgTitle::icon() const
{
    return m_lblIcon->pixmap(Qt::ReturnByValue);
}

void OrvDlgTitle::setSubtitle(const QString& text, const QFont& font, const QVariant& cssClass)
{
    if (!m_lblSubtitle) {
        m_lblSubtitle = new QLabel(this);
        m_lblSubtitle->setObjectName(QStringLiteral("m_lblSubtitle"));
        m_lblSubtitle->setAlignment(Qt::AlignTop);
        m_textLayout->addWidget(m_lblSubtitle);
    }
    m_lblSubtitle->setText(text);
    m_lblSubtitle->setFont(font);
    GuiUtils::setCssClass(m_lblSubtitle, cssClass);
}

void OrvDlgTitle::setSubtitleText(const QString& text)
{
    if (m_lblSubtitle)
        m_lblSubtitle->setText(text);
}

void OrvDlgTitle::setSubtitleCssClass(const QVariant& cssClass)
{
    if (m_lblSubtitle)
        GuiUtils::setCssClass(m_lblSubtitle, cssClass);
}

void OrvDlgTitle::applyColorScheme()
{
    GuiUtils::setCssClass(m_lblTitle, QStringLiteral("orv_text"));
}
