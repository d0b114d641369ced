#include "gui/orvwidgets/lineedits/orvlinkfield.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"

OrvLinkField::OrvLinkField(QWidget* parent)
    : QLineEdit(parent)
{
    setFont(GuiUtils::createFont(12, false, false));
    setReadOnly(true);
    setTextMargins(GuiUtils::scaled(6), 0, GuiUtils::scaled(50), 0);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, GuiUtils::scaled(9), 0);
    m_btnCopy = new QPushButton(tr("COPY"), this);
    m_btnCopy->setObjectName(QStringLiteral("m_btnCopy"));
    m_btnCopy->setFont(GuiUtils::createFont(11, false, false));
    m_btnCopy->setCursor(Qt::PointingHandCursor);
    m_btnCopy->setFocusPolicy(Qt::NoFocus);
    m_layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding));
    m_layout->addWidget(m_btnCopy);
    applyColorScheme();
    connect(m_btnCopy, &QPushButton::clicked, this, &OrvLinkField::onBtnCopyClicked);
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &OrvLinkField::applyColorScheme);
}

void OrvLinkField::onBtnCopyClicked()
{
    QGuiApplication::clipboard()->setText(text(), QClipboard::Clipboard);
}

bool OrvLinkField::event(QEvent* event)
{
    const QEvent::Type type = event->type();
    // Queued, so that it runs after the line edit's own handling has placed the cursor.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::FocusIn
        || (type == QEvent::MouseMove && hasFocus()))
        QTimer::singleShot(0, this, &QLineEdit::selectAll);
    return QLineEdit::event(event);
}

void OrvLinkField::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_btnCopy->setText(tr("COPY"));
    else
        QLineEdit::changeEvent(event);
}

void OrvLinkField::applyColorScheme()
{
    GuiUtils::setCssClass(this, QStringLiteral("orv_text orv_border"));
    GuiUtils::setCssClass(m_btnCopy, QStringLiteral("orv_blue_text btn_copy orv_link_field"));
}
