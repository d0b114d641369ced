#include "dlggeneralerror.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/orvwidgets/orvbuttonwidget.h"

DlgGeneralErrorContent::DlgGeneralErrorContent(QWidget* parent) : IDlgContent(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    m_lblDescription = new QLabel(this);
    m_lblDescription->setObjectName(QStringLiteral("m_lblDescription"));
    m_lblDescription->setWordWrap(true);
    m_lblDescription->setTextFormat(Qt::PlainText);
    layout->addWidget(m_lblDescription, 1);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    m_btnReject = new OrvButtonWidget(this);
    m_btnReject->setObjectName(QStringLiteral("m_btnReject"));
    m_btnAccept = new OrvButtonWidget(this);
    m_btnAccept->setObjectName(QStringLiteral("m_btnAccept"));
    for (OrvButtonWidget* button : {m_btnReject, m_btnAccept}) {
        button->setIconPosition(OrvButtonWidget::NoIcon);
        button->setMinimumSize(90, 30);
        button->hide();
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    connect(m_btnAccept, &OrvButtonWidget::clicked, this, &IDlgContent::accepted);
    connect(m_btnReject, &OrvButtonWidget::clicked, this, &IDlgContent::rejected);
}

void DlgGeneralErrorContent::setDescription(const OrvTrString& text)
{
    m_description = text;
    retranslate();
}

void DlgGeneralErrorContent::setAcceptButtonText(const OrvTrString& text)
{
    m_acceptText = text;
    m_btnAccept->show();
    retranslate();
}

void DlgGeneralErrorContent::setRejectButtonText(const OrvTrString& text)
{
    m_rejectText = text;
    m_btnReject->show();
    retranslate();
}

void DlgGeneralErrorContent::retranslate()
{
    m_lblDescription->setText(m_description.translate());
    m_btnAccept->setText(m_acceptText.translate());
    m_btnReject->setText(m_rejectText.translate());
}

DlgGeneralError::DlgGeneralError(QWidget* parent) : OrvDlgContainer(parent), m_content(new DlgGeneralErrorContent)
{
    setModal(true);
    setContent(m_content);
    setMinimumWidth(380);
}

void DlgGeneralError::setDescription(const OrvTrString& text)
{
    m_content->setDescription(text);
}

void DlgGeneralError::setAcceptButtonText(const OrvTrString& text)
{
    m_content->setAcceptButtonText(text);
}

void DlgGeneralError::setRejectButtonText(const OrvTrString& text)
{
    m_content->setRejectButtonText(text);
}
