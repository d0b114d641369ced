/*
 * Wraps an OrvFinishWidget as dialog content that fills the whole area. File figures and language
 * changes go down to the panel, and its finish click comes back up as accepted().
 */
#include "dlginitiatecontentbase.h"

#include <QVBoxLayout>

#include "gui/dialogs/started/orvfinishwidget.h"

DlgInitiateContentBase::DlgInitiateContentBase(int mode, const QString& trackingCategory, QWidget* parent)
    : IDlgContent(parent)
{
    m_widget = new OrvFinishWidget(mode, true, this);
    m_widget->m_trackingCategory = trackingCategory;
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_widget);
    // Signal joined to signal, so no slot is needed in between.
    connect(m_widget, &OrvFinishWidget::btnFinishedClicked, this, &IDlgContent::accepted);
}

void DlgInitiateContentBase::setFilesInfo(uint filesCount, quint64 totalSize)
{
    m_widget->setFilesInfo(filesCount, totalSize);
}

void DlgInitiateContentBase::retranslateUi()
{
    m_widget->retranslateUi();
}
