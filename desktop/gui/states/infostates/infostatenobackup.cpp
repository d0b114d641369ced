/*
 * Presents a device without a backup as a red Jobs row. Its button logs the click and then has the
 * main window open a view.
 */
#include "gui/states/infostates/infostatenobackup.h"

#include <QLabel>

#include "gui/guiutils.h"
#include "gui/mainwindow.h"
#include "gui/orvdeskcore.h"
#include "gui/states/infostates/actionbutton.h"
#include "states/stateids.h"

InfoStateNoBackup::InfoStateNoBackup(QWidget* parent) : IInfoState(parent)
{
    // Has to come before retranslateUi() and setCssStyles(), which write to the button unchecked.
    m_btnAction = addActionButton(QStringLiteral(":/infostates/backup_button_15_15.svg"),
                                  QStringLiteral(":/infostates/backup_button_hover_15_15.svg"));
    setIcon(QStringLiteral(":/infostates/warning_red_15_15.svg"));
    InfoStateNoBackup::retranslateUi();
    InfoStateNoBackup::setCssStyles();
    connect(m_btnAction, &QPushButton::clicked, this, &InfoStateNoBackup::onBtnBackupFilesClicked);
}

InfoStateNoBackup::~InfoStateNoBackup()
{
    // Deletion detaches the button from any Qt parent, which therefore will not delete it again.
    delete m_btnAction;
}

int InfoStateNoBackup::getStateId() const
{
    return InfoStateId::NoBackup;
}

int InfoStateNoBackup::getStateGroup() const
{
    return StateGroup::Jobs;
}

void InfoStateNoBackup::retranslateUi()
{
    m_lblTitle->setText(tr("No Files Have Been Backed Up"));
    // Only the words are translated; the space in front is the same in every language.
    m_btnAction->setText(QStringLiteral(" ") + tr("Backup Files"));
}

void InfoStateNoBackup::setCssStyles()
{
    GuiUtils::setCssClass(m_btnAction, QStringLiteral("orv_btn info_state_action_btn normal"));
    setTextColor(QStringLiteral("[red_color]"));
}

void InfoStateNoBackup::onBtnBackupFilesClicked()
{
    GuiUtils::logUsageEvent(QStringLiteral("InfoStateNoBackup"), QStringLiteral("Backup files button clicked."));
    // With no main window the click is still logged, but no view opens.
    if (MainWindow* window = OrvDeskCore::instance()->getMainWindow())
        window->openView(12, 11);
}
