#include "gui/delegates/drivejobdelegate.h"

#include "gui/guiutils.h"
#include "orvjobs/jobmodelrole.h"

DriveJobDelegate::DriveJobDelegate(QObject* parent) : IJobDelegate(parent)
{
    m_iconLeft = GuiUtils::scaled(10);
    m_iconSize = QSize(GuiUtils::scaled(32), GuiUtils::scaled(32));
    m_textLeft = GuiUtils::scaled(32) + GuiUtils::scaled(10) + GuiUtils::scaled(15);
    m_titleFont = GuiUtils::createFont(12, false, false);
    DriveJobDelegate::retranslate();
}

void DriveJobDelegate::retranslate()
{
    m_retryText = tr("Retry");
    m_shareLinkText = tr("Share Link...");
    m_viewLinkText = tr("View Link...");
}

QString DriveJobDelegate::hoverButtonText(const QModelIndex& index) const
{
    switch (index.data(JobModelRole::StateRole).toInt()) {
    case 0:
        return index.data(JobModelRole::IsSharedRole).toBool() ? m_viewLinkText : m_shareLinkText;
    case 2:
        return m_retryText;
    default:
        return QString();
    }
}
