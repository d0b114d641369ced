#include "gui/dialogs/orvaddemails.h"

#include <QEvent>
#include <QLabel>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTextEdit>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/lineedits/orvlineedit.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"

OrvAddEmails::OrvAddEmails(QWidget* parent)
    : QWidget(parent)
{
    setupUi();

    const QFont font = GuiUtils::createFont(12, false, false);
    m_lblInvitations->setFont(font);
    m_teText->setFont(font);
    m_leEmails->setFont(font);
    m_leEmails->setIcon(QStringLiteral(":/dialogs/envelope_15_15.svg"));

    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &OrvAddEmails::applyColorScheme);

    retranslateUi();

    UiScale* scale = OrvDeskCore::instance()->getUiScale();
    if (scale) {
        scale->scaleSpacer(m_vsTitleGap, QSizePolicy::Fixed, QSizePolicy::Fixed);
        scale->scaleSpacer(m_vsEmailsGap, QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QMargins margins = m_leEmails->textMargins();
    margins.setLeft(margins.left() + GuiUtils::scaled(2));
    margins.setTop(0);
    margins.setBottom(0);
    m_leEmails->setTextMargins(margins);
    if (scale)
        scale->scaleHeight(m_leEmails);

    applyColorScheme();
}

void OrvAddEmails::setupUi()
{
    setObjectName(QStringLiteral("OrvAddEmailsClass"));
    resize(400, 300);

    m_vlOrvAddEmails = new QVBoxLayout(this);
    m_vlOrvAddEmails->setObjectName(QStringLiteral("m_vlOrvAddEmails"));
    m_vlOrvAddEmails->setSpacing(0);
    m_vlOrvAddEmails->setContentsMargins(0, 0, 0, 0);

    m_lblInvitations = new QLabel(this);
    m_lblInvitations->setObjectName(QStringLiteral("m_lblInvitations"));
    m_lblInvitations->setTextFormat(Qt::PlainText);
    m_vlOrvAddEmails->addWidget(m_lblInvitations);
    m_vsTitleGap = new QSpacerItem(20, 5, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_vlOrvAddEmails->addItem(m_vsTitleGap);

    m_leEmails = new OrvLineEdit(this);
    m_leEmails->setObjectName(QStringLiteral("m_leEmails"));
    m_leEmails->setFixedHeight(30);
    m_leEmails->setPlaceholderText(QStringLiteral("Enter one or more emails separated by comma..."));
    m_vlOrvAddEmails->addWidget(m_leEmails);
    m_vsEmailsGap = new QSpacerItem(20, 5, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_vlOrvAddEmails->addItem(m_vsEmailsGap);

    m_teText = new QTextEdit(this);
    m_teText->setObjectName(QStringLiteral("m_teText"));
    m_teText->setAcceptRichText(false);
    m_teText->viewport()->setProperty("cursor", QVariant(QCursor(Qt::ArrowCursor)));
    m_vlOrvAddEmails->addWidget(m_teText);
}

void OrvAddEmails::setTitle(const OrvTrString& title)
{
    m_title = title;
    m_lblInvitations->setText(m_title.translate());
}

void OrvAddEmails::retranslateUi()
{
    m_teText->setPlaceholderText(tr("Email message") + QStringLiteral(" (%1)").arg(tr("optional")));
    m_lblInvitations->setText(m_title.translate());
}

void OrvAddEmails::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        return;
    }
    QWidget::changeEvent(event);
}

void OrvAddEmails::applyColorScheme()
{
    GuiUtils::setCssClass(m_lblInvitations, QStringLiteral("orv_text"));
    GuiUtils::setCssClass(m_teText, QStringLiteral("orv_border orv_add_emails text_edit orv_text"));
    GuiUtils::setCssClass(m_teText->verticalScrollBar(), QStringLiteral("orv_tiny_scroll"));
}
