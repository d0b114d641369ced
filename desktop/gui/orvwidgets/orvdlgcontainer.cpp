#include "orvdlgcontainer.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/orvwidgets/idlgcontent.h"
#include "tracking/trackingmanager.h"

namespace {
TrackingManager* s_tracker = nullptr;
}

OrvDlgContainer::OrvDlgContainer(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("m_wHeader"));
    auto* headerLayout = new QHBoxLayout(m_header);
    headerLayout->setContentsMargins(12, 6, 12, 6);
    m_lblTitle = new QLabel(m_header);
    m_lblTitle->setObjectName(QStringLiteral("m_lblHeaderTitle"));
    headerLayout->addWidget(m_lblTitle, 1);
    layout->addWidget(m_header);
    m_contentLayout = new QVBoxLayout();
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_contentLayout, 1);
}

OrvDlgContainer::~OrvDlgContainer() = default;

void OrvDlgContainer::setContent(IDlgContent* content)
{
    if (m_content) {
        m_contentLayout->removeWidget(m_content);
        delete m_content;
    }
    m_content = content;
    if (!content)
        return;
    content->setParent(this);
    m_contentLayout->addWidget(content);
    connect(content, &IDlgContent::accepted, this, &QDialog::accept);
    connect(content, &IDlgContent::rejected, this, &QDialog::reject);
}

void OrvDlgContainer::setTitle(const OrvTrString& title)
{
    m_title = title;
    m_lblTitle->setText(title.translate());
}

QString OrvDlgContainer::titleText() const
{
    return m_lblTitle->text();
}

void OrvDlgContainer::setContentMargins(const QMargins& margins)
{
    m_contentLayout->setContentsMargins(margins);
}

void OrvDlgContainer::setHeaderVisible(bool visible)
{
    m_header->setVisible(visible);
}

bool OrvDlgContainer::isHeaderVisible() const
{
    return !m_header->isHidden();
}

void OrvDlgContainer::setUsageTracker(TrackingManager* tracker)
{
    s_tracker = tracker;
}

TrackingManager* OrvDlgContainer::usageTracker()
{
    return s_tracker;
}

void OrvDlgContainer::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (s_tracker)
        s_tracker->logEvent(5, trackingName(), QStringLiteral("Shown"), QString());
}

void OrvDlgContainer::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (s_tracker)
        s_tracker->logEvent(5, trackingName(), QStringLiteral("Hidden"), QString());
}

void OrvDlgContainer::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_lblTitle->setText(m_title.translate());
    QDialog::changeEvent(event);
}
