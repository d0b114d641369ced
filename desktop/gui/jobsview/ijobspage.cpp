/*
 * Stacks a job list above a bar of two buttons, with a cover on the list for an empty history.
 * Subclasses supply the model and the bar's buttons through the protected setters, and
 * setDelegate() brings the object that paints the rows; until then both pointers are null, which
 * the counting and restyling methods allow for. A click on a row's hover button travels from the
 * delegate through onHoverBtnClicked(), which moves the rectangle to screen coordinates and emits
 * it again for the owner of the page.
 */
#include "gui/jobsview/ijobspage.h"

#include <QHBoxLayout>
#include <QListView>
#include <QScrollBar>
#include <QVBoxLayout>

#include "gui/delegates/ijobdelegate.h"
#include "gui/guiutils.h"
#include "gui/orvwidgets/labels/orvelidedbutton.h"
#include "gui/states/norecenthistory.h"

IJobsPage::IJobsPage(QWidget* parent)
    : IPage(parent),
      m_pageLayout(new QVBoxLayout(this)),
      m_buttonsLayout(new QHBoxLayout),
      m_jobsList(new QListView(this)),
      m_buttonsBar(new QWidget(this)),
      m_listTopMargin(GuiUtils::scaled(2) + GuiUtils::scaled(1))
{
    m_pageLayout->addWidget(m_jobsList);
    m_pageLayout->addWidget(m_buttonsBar);
    m_buttonsBar->setLayout(m_buttonsLayout);
    m_buttonsLayout->addStretch();
    m_pageLayout->setContentsMargins(0, GuiUtils::scaled(2), 0, 0);
    m_pageLayout->setSpacing(0);
    m_buttonsLayout->setContentsMargins(GuiUtils::scaled(20), GuiUtils::scaled(4), GuiUtils::scaled(20),
                                        GuiUtils::scaled(4));
    m_buttonsLayout->setSpacing(0);

    m_jobsList->setObjectName(QStringLiteral("m_jobsList"));
    m_jobsList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_buttonsBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_jobsList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_jobsList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_jobsList->setSelectionMode(QAbstractItemView::NoSelection);
    m_jobsList->setAlternatingRowColors(true);
    m_jobsList->setMouseTracking(true);
    // Item views get their mouse events on the viewport, so moves without a pressed button arrive
    // only if tracking is on there too.
    m_jobsList->viewport()->setMouseTracking(true);

    m_emptyState = new NoRecentHistory(m_jobsList);
    // No delegate is set yet, so this call styles just the list and its scroll bar.
    applyColorScheme();
    m_buttonsBar->hide();
}

IJobsPage::~IJobsPage()
{
    // The list goes before the delegate it paints with.
    m_jobsList->setItemDelegate(nullptr);
    // The list is a child widget that the base destructor destroys later, so it must have let go
    // of the delegate by now.
    delete m_delegate;
}

void IJobsPage::setModel(QAbstractItemModel* model)
{
    m_model = model;
    m_jobsList->setModel(model);
}

void IJobsPage::addBarButtons(OrvElidedButton* left, OrvElidedButton* right)
{
    m_barButtons = {left, right};
    for (OrvElidedButton* button : m_barButtons) {
        button->setFixedHeight(GuiUtils::scaled(30));
        button->setLayoutMargins(0, 0, 0, 0);
    }
    applyBarButtonClasses();
    // Index 0 puts this button before the stretch added in the constructor; the other one is
    // appended after it.
    m_buttonsLayout->insertWidget(0, left);
    m_buttonsLayout->addWidget(right);
}

void IJobsPage::applyBarButtonClasses()
{
    for (OrvElidedButton* button : m_barButtons)
        button->setTextCssClass(QStringLiteral("orv_blue_text"));
}

void IJobsPage::setDelegate(IJobDelegate* delegate)
{
    m_delegate = delegate;
    m_jobsList->setItemDelegate(delegate);
    connect(delegate, &IJobDelegate::hoverBtnClicked, this, &IJobsPage::onHoverBtnClicked);
}

void IJobsPage::applyColorScheme()
{
    GuiUtils::setCssClass(m_jobsList->verticalScrollBar(), QStringLiteral("orv_tiny_scroll"));
    GuiUtils::setCssClass(m_jobsList, QStringLiteral("alternating_rows_view jobs_list jobs_view bg_white"));
    if (m_delegate) {
        m_delegate->applyColorScheme();
        m_jobsList->viewport()->update();
    }
}

void IJobsPage::showButtonsBar()
{
    m_buttonsBar->show();
}

// Unscaled, three rows of 40 give 2 + 1 + 3 * 40 = 123.
int IJobsPage::listContentHeight() const
{
    const int rows = m_model ? m_model->rowCount() : 0;
    if (rows == 0)
        return 0;
    int height = m_listTopMargin;
    for (int row = 0; row < rows; ++row)
        height += m_jobsList->sizeHintForRow(row);
    return height;
}

void IJobsPage::onHoverBtnClicked(QVariant data, QRect rect)
{
    rect.moveTopLeft(m_jobsList->mapToGlobal(rect.topLeft()));
    emit hoverBtnClicked(data, rect);
}

void IJobsPage::showEvent(QShowEvent* event)
{
    // Decided anew at each show; a missing model counts as an empty one.
    m_emptyState->setVisible(!m_model || m_model->rowCount() == 0);
    IPage::showEvent(event);
}

void IJobsPage::retranslate()
{
    if (m_delegate) {
        m_delegate->retranslate();
        m_jobsList->viewport()->update();
    }
}
