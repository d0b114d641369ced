/*
 * Presents the indexing phase of a restore as a Jobs row, sharing the icon of InfoStateRestore but
 * not its percent.
 */
#include "gui/states/infostates/infostaterestoreindexing.h"

#include <QLabel>
#include <QPushButton>

#include "states/stateids.h"

InfoStateRestoreIndexing::InfoStateRestoreIndexing(QWidget* parent) : IInfoStateInProgress(parent)
{
    setIcon(QStringLiteral(":/infostates/restore_15_15.svg"));
    InfoStateRestoreIndexing::retranslateUi();
    IInfoStateInProgress::setCssStyles();
    // Hidden here per row, because InfoStateSync keeps the same base button.
    m_btnPause->hide();
}

int InfoStateRestoreIndexing::getStateId() const
{
    return InfoStateId::RestoreIndexing;
}

int InfoStateRestoreIndexing::getStateGroup() const
{
    return StateGroup::Jobs;
}

void InfoStateRestoreIndexing::retranslateUi()
{
    m_lblTitle->setText(tr("Restore - Indexing..."));
}
