/*
 * Wraps a finish panel in a wizard page, choosing its backup or restore form from the page id,
 * passing its finish click on as the move to the next page and handing texts and file totals down
 * to it.
 */
#include "gui/wizards/pagefinish.h"

#include <QVBoxLayout>

#include "gui/dialogs/started/orvfinishwidget.h"
#include "startup/pageid.h"

PageFinish::PageFinish(int pageId, QWidget* parent) : IPage(parent), m_pageId(pageId)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PageFinishClass"));
    // With any other id the panel and the layout stay null, so later uses of m_finishWidget must
    // check it first.
    if (pageId != PageId::FinishBackup && pageId != PageId::FinishRestore)
        return;
    m_layout = new QVBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("m_layout"));
    // No "Don't show this again" on a wizard page: the wizard shows it once anyway.
    m_finishWidget = new OrvFinishWidget(pageId == PageId::FinishBackup ? OrvFinishWidget::BackupMode
                                                                        : OrvFinishWidget::RestoreMode,
                                         false, this);
    m_finishWidget->setObjectName(QStringLiteral("m_finishWidget"));
    // trackingName() reads m_pageId, which the initializer list has already set.
    m_finishWidget->m_trackingCategory = trackingName();
    m_layout->addWidget(m_finishWidget);
    connect(m_finishWidget, &OrvFinishWidget::btnFinishedClicked, this, &IPage::navigateToNextPage);
}

PageFinish::~PageFinish() = default;

QString PageFinish::trackingName() const
{
    switch (m_pageId) {
    case PageId::FinishBackup:
        return QStringLiteral("PageFinishBackup");
    case PageId::FinishRestore:
        return QStringLiteral("PageFinishRestore");
    // Reached only for the ids that build no panel.
    default:
        return QString();
    }
}

void PageFinish::retranslate()
{
    if (m_finishWidget)
        m_finishWidget->retranslateUi();
}

void PageFinish::setFilesInfo(uint filesCount, quint64 totalSize)
{
    if (m_finishWidget)
        m_finishWidget->setFilesInfo(filesCount, totalSize);
}
