#include "gui/orvwidgets/orvdlgcontainer.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/orvdeskcore.h"
#include "tracking/trackingmanager.h"

OrvDlgContainer::OrvDlgContainer(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    auto* layout = new QVBoxLayout(this);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("dlgTitle"));
    layout->addWidget(m_titleLabel);
    m_contentLayout = new QVBoxLayout;
    layout->addLayout(m_contentLayout);
}

void OrvDlgContainer::setTitle(const OrvTrString& title)
{
    m_title = title;
    m_titleLabel->setText(title.toString());
    setWindowTitle(title.toString());
}

QString OrvDlgContainer::title() const
{
    return m_titleLabel->text();
}

void OrvDlgContainer::setHeaderVisible(bool visible)
{
    m_titleLabel->setVisible(visible);
}

void OrvDlgContainer::setContentMargins(const QMargins& margins)
{
    m_contentLayout->setContentsMargins(margins);
}

void OrvDlgContainer::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    logVisibility(QStringLiteral("Shown"));
}

void OrvDlgContainer::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    logVisibility(QStringLiteral("Hidden"));
}

void OrvDlgContainer::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && !m_title.isEmpty())
        setTitle(m_title);
    QDialog::changeEvent(event);
}

void OrvDlgContainer::logVisibility(const QString& action)
{
    if (TrackingManager* tracking = OrvDeskCore::instance()->getTrackingManager())
        tracking->logEvent(5, trackingName(), action, QString());
}
