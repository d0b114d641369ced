/*
 * Builds a header of one bold label and also sets its text, which is the same for backup and
 * restore. Concrete classes therefore only add their id and group, and call the styling and text
 * methods from their constructors.
 */
#include "gui/states/headerstates/iheaderstateindexing.h"

#include <QHBoxLayout>
#include <QLabel>

#include "gui/guiutils.h"
#include "gui/states/headerstates/headerstatekit.h"

IHeaderStateIndexing::IHeaderStateIndexing(QWidget* parent) : IOrvState(parent)
{
    setObjectName(QStringLiteral("IHeaderStateIndexingClass"));
    m_hlLayout = HeaderStateKit::rowLayout(this, 0);
    m_lblText = HeaderStateKit::textLabel(this, QStringLiteral("m_lblText"), true);
    m_hlLayout->addWidget(m_lblText);
}

IHeaderStateIndexing::~IHeaderStateIndexing()
{
    delete m_lblText;
    delete m_hlLayout;
}

void IHeaderStateIndexing::retranslateUi()
{
    // Translated in the context of this class, so both pages share one translation entry.
    m_lblText->setText(tr("Indexing Files..."));
}

void IHeaderStateIndexing::setCssStyles()
{
    GuiUtils::setCssClass(this, QStringLiteral("bg_action_blue"));
    GuiUtils::setCssClass(m_lblText, QStringLiteral("orv_white_text"));
}

QString IHeaderStateIndexing::text() const
{
    return m_lblText->text();
}
