/*
 * Hosts the download content without a header or margins, and blocks the close event and the
 * Escape key.
 */
#include "dlgappupdate.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include "gui/dialogs/update/dlgappupdatecontent.h"

DlgAppUpdate::DlgAppUpdate(const QUrl& url, const QString& filePath, QWidget* parent)
    : OrvDlgContainer(parent), m_content(new DlgAppUpdateContent(url, filePath))
{
    setHeaderVisible(false);
    setContentMargins(QMargins(0, 0, 0, 0));
    setContent(m_content);
}

void DlgAppUpdate::closeEvent(QCloseEvent* event)
{
    // An ignored close event keeps the window open, and this holds for calls to close() from code
    // as well.
    event->ignore();
}

void DlgAppUpdate::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Accepted here and kept from the base class, so its own Escape handling does not run.
        event->accept();
        return;
    }
    OrvDlgContainer::keyPressEvent(event);
}
