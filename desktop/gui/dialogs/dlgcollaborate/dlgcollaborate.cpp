#include "gui/dialogs/dlgcollaborate/dlgcollaborate.h"

#include <QCoreApplication>
#include <QEvent>

#include "gui/dialogs/dlgcollaborate/dlgcollaboratecontent.h"

DlgCollaborate::DlgCollaborate(QWidget* parent)
    : OrvDlgContainer(parent)
{
    m_content = new DlgCollaborateContent(this);
    m_mode = EditMode;
    applyMode();
    setContent(m_content);
    setHeaderLogo(QStringLiteral(":/subnavigation/collaborator_active.svg"));
    // Elided again now that the header has its width.
    updateTitle();
}

DlgCollaborate::~DlgCollaborate()
{
    delete m_content;
}

void DlgCollaborate::setMode(int mode)
{
    const quint8 stored = quint8(mode);
    if (stored == m_mode)
        return;
    m_mode = stored;
    applyMode();
}

void DlgCollaborate::applyMode()
{
    if (m_mode == EditMode)
        m_content->setEditMode();
    else if (m_mode == InviteMode)
        m_content->setInviteMode();
    updateContainerSize();
    updateTitle();
}

void DlgCollaborate::setFolderName(const QString& name)
{
    m_folderName = name;
    setTitleText(m_titleTemplate.arg(m_folderName));
}

void DlgCollaborate::updateTitle()
{
    // The frame's context, as the dialog's catalogue entries have it.
    m_titleTemplate = m_mode == EditMode
        ? QCoreApplication::translate("OrvDlgContainer", "Edit collaborators on \"%1\"")
        : QCoreApplication::translate("OrvDlgContainer", "Invite people to collaborate on \"%1\"");
    setTitleText(m_titleTemplate.arg(m_folderName));
}

void DlgCollaborate::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        updateTitle();
        return;
    }
    OrvDlgContainer::changeEvent(event);
}

void DlgCollaborate::showEvent(QShowEvent* event)
{
    OrvDlgContainer::showEvent(event);
    // A title set while hidden was elided to the header's width then; now it has its real one.
    setTitleText(m_titleTemplate.arg(m_folderName));
}
