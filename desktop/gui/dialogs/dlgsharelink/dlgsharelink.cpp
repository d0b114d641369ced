/*
 * Joins the share link form with a side panel for link security. The panel is a window of its own,
 * so this code has to do what a child widget would get for free: place it in screen coordinates,
 * move it along with the dialog and hide it when the dialog ends. The title is built from a
 * translated template and the file name, and is set again on a new name, a language change and
 * each show.
 */
#include "gui/dialogs/dlgsharelink/dlgsharelink.h"

#include <QCloseEvent>
#include <QEvent>
#include <QMoveEvent>

#include "gui/dialogs/dlgsharelink/dlgsharelinkcontent.h"
#include "gui/dialogs/orvlinksecuritywidget.h"
#include "gui/orvwidgets/infocontainer.h"

DlgShareLink::DlgShareLink(QWidget* parent)
    : OrvDlgContainer(parent)
{
    setHeaderLogo(QStringLiteral(":/subnavigation/link_active.svg"));
    m_content = new DlgShareLinkContent(this);
    setContent(m_content);
    setTitleText(QString());

    m_linkSecurity = new OrvLinkSecurityWidget(this);

    m_infoContainer = new InfoContainer(true, this, false);
    // These flags make the panel a frameless top-level window, which can lie outside the dialog's
    // own area.
    m_infoContainer->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    m_infoContainer->addCollapseWidget(1);
    m_infoContainer->setIcon(QStringLiteral(":/dialogs/lock_15_15.svg"));
    m_infoContainer->setContentWidget(m_linkSecurity);
    m_infoContainer->hide();

    connect(m_content, &DlgShareLinkContent::btnRemoveLinkClicked, this, &DlgShareLink::onBtnRemoveLinkClicked);
    connect(m_content, &DlgShareLinkContent::btnEditLinkSecurityPressed, this, &DlgShareLink::showInfoContainer);
    connect(m_infoContainer, &InfoContainer::collapsePressed, this, &DlgShareLink::hideInfoContainer);
    // Accepting and rejecting both hide the panel, as it would not vanish with the dialog's
    // content.
    connect(this, &QDialog::rejected, this, &DlgShareLink::hideInfoContainer);
    connect(this, &QDialog::accepted, this, &DlgShareLink::hideInfoContainer);

    // Fills the title template that setFileName() relies on, and needs the panel to exist for its
    // title.
    retranslate();
}

DlgShareLink::~DlgShareLink()
{
    // The panel holds the link security form as its content and takes it along.
    delete m_infoContainer;
    delete m_content;
}

void DlgShareLink::setFileName(const QString& name)
{
    m_fileName = name;
    m_content->setFileName(name);
    setTitleText(m_titleTemplate.arg(name));
}

void DlgShareLink::retranslate()
{
    m_infoContainer->setTitle(tr("Edit link security"));
    m_titleTemplate = tr("Share link to \"%1\"");
    // Without a name the title stays empty.
    if (!m_fileName.isEmpty())
        setTitleText(m_titleTemplate.arg(m_fileName));
}

void DlgShareLink::onBtnRemoveLinkClicked()
{
    // No request removes a link yet; the content has logged the press and emitted its signal.
}

void DlgShareLink::placeInfoContainer()
{
    const QPoint body = innerFrame()->mapToGlobal(QPoint(0, 0));
    const QMargins margins = m_infoContainer->shadowMargins();
    // The shadow margin is added back so that the visible edges meet. With the body at x 500, a
    // panel 300 wide and side shadows of 10, the panel goes to x 210: its window ends at 510, its
    // visible part at 500.
    m_infoContainer->move(body.x() + margins.left() - m_infoContainer->width(), body.y() - margins.top());
}

void DlgShareLink::showInfoContainer()
{
    if (!m_infoContainer->isHidden())
        return;
    // Placed before it is shown, because the dialog may have moved while the panel was hidden and
    // moveEvent() skips a hidden panel.
    placeInfoContainer();
    m_infoContainer->show();
}

void DlgShareLink::hideInfoContainer()
{
    // Makes repeated calls harmless, and keeps the dialog from being raised and activated when no
    // panel was open.
    if (m_infoContainer->isHidden())
        return;
    m_infoContainer->hide();
    raise();
    activateWindow();
}

void DlgShareLink::moveEvent(QMoveEvent* event)
{
    if (!m_infoContainer->isHidden())
        placeInfoContainer();
    OrvDlgContainer::moveEvent(event);
}

void DlgShareLink::closeEvent(QCloseEvent* event)
{
    // Closing a visible dialog also rejects it, which calls hideInfoContainer() a second time;
    // that call finds the panel hidden and returns.
    hideInfoContainer();
    QDialog::closeEvent(event);
}

void DlgShareLink::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_linkSecurity->retranslateUi();
        retranslate();
        return;
    }
    OrvDlgContainer::changeEvent(event);
}

void DlgShareLink::showEvent(QShowEvent* event)
{
    OrvDlgContainer::showEvent(event);
    // A title set while hidden was elided to the header's width then; now it has its real one.
    if (!m_fileName.isEmpty())
        setTitleText(m_titleTemplate.arg(m_fileName));
}
