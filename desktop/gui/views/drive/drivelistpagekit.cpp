/*
 * Builds the shared frame of the drive list pages and offers drawing helpers to their delegates.
 * beginForm creates the page layout that addList and addBottomBar then append to, so their call
 * order is the order on screen. placeInvitationsBar relies on the bottom bar already being the
 * last item.
 */
#include "gui/views/drive/drivelistpagekit.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "gui/collaborationinvitations/coinvitationsbar.h"
#include "gui/collaborationinvitations/coinvitationswindowtype.h"
#include "gui/collaborationinvitations/invitationmanager.h"
#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/infobar/pageheader.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvheaderview.h"
#include "gui/skin/skinmanager.h"

namespace drive_list_page {

PageForm beginForm(QWidget* page, const char* className, int width, int height)
{
    // A name the page already has is kept; the class name only fills in for an empty one.
    if (page->objectName().isEmpty())
        page->setObjectName(QLatin1String(className));
    page->resize(width, height);
    PageForm form;
    form.layout = new QVBoxLayout(page);
    form.layout->setObjectName(QStringLiteral("m_vlPageContent"));
    form.layout->setSpacing(0);
    form.layout->setContentsMargins(0, 0, 0, 0);
    form.header = new PageHeader(page);
    form.header->setObjectName(QStringLiteral("m_wHeader"));
    form.layout->addWidget(form.header);
    return form;
}

QTreeView* addList(QWidget* page, QVBoxLayout* pageLayout, const char* objectName)
{
    auto* list = new QTreeView(page);
    list->setObjectName(QLatin1String(objectName));
    pageLayout->addWidget(list);
    return list;
}

void styleList(QWidget* page, QTreeView* list, const char* listClass)
{
    GuiUtils::setCssClass(page, "page_content");
    GuiUtils::setCssClass(list, listClass);
    GuiUtils::setCssClass(list->horizontalScrollBar(), "orv_scroll");
    GuiUtils::setCssClass(list->verticalScrollBar(), "orv_scroll");
}

QColor skinColor(const char* id)
{
    const SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    return skin ? skin->getColor(QLatin1String(id)) : QColor();
}

void setupTree(QTreeView* tree, QAbstractItemModel* model, QAbstractItemDelegate* delegate, OrvHeaderView* header)
{
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setIndentation(0);
    // Makes move events arrive without a button held, which hover handling in a delegate needs.
    tree->viewport()->setMouseTracking(true);
    tree->setAlternatingRowColors(true);
    tree->setSelectionMode(QAbstractItemView::NoSelection);
    tree->setModel(model);
    tree->setItemDelegate(delegate);
    tree->setHeader(header);
    header->setStretchLastSection(true);
    // Runs after the model and header are set, so that there are sections to measure.
    GuiUtils::fitSectionsToContents(header);
    header->setSectionsClickable(true);
}

BottomBar addBottomBar(QWidget* page, QVBoxLayout* pageLayout, int spacerWidth)
{
    BottomBar bar;
    bar.widget = new QWidget(page);
    bar.widget->setObjectName(QStringLiteral("m_wBottom"));
    bar.layout = new QHBoxLayout(bar.widget);
    bar.layout->setObjectName(QStringLiteral("m_hlBottom"));
    bar.layout->setSpacing(0);
    bar.layout->setContentsMargins(GuiUtils::scaled(20), GuiUtils::scaled(9), GuiUtils::scaled(20),
                                   GuiUtils::scaled(9));
    // The expanding spacer takes up the spare width and so pushes the button to the right edge.
    bar.layout->addItem(new QSpacerItem(spacerWidth, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    bar.viewWebsite = new OrvButton(bar.widget);
    bar.viewWebsite->setObjectName(QStringLiteral("m_btnViewWebsite"));
    bar.viewWebsite->setIcon(OrvButton::IconLeft, QStringLiteral(":/pagedrive/web_15_15.svg"));
    bar.viewWebsite->setButtonType(1);
    bar.viewWebsite->setFixedHeight(GuiUtils::scaled(30));
    GuiUtils::setCssClass(bar.viewWebsite, "unaccented_btn");
    bar.layout->addWidget(bar.viewWebsite);
    pageLayout->addWidget(bar.widget);
    return bar;
}

CoInvitationsBar* placeInvitationsBar(QWidget* page, QVBoxLayout* pageLayout)
{
    InvitationManager* manager = OrvDeskCore::instance()->getInvitationManager();
    CoInvitationsBar* bar = manager ? manager->getCoInvitationsBar(co_invitations::MainWindowType) : nullptr;
    if (!bar)
        return nullptr;
    // The bar may still sit in another page's layout, so it is taken out there before it moves
    // here.
    if (QWidget* holder = bar->parentWidget(); holder && holder != page && holder->layout())
        holder->layout()->removeWidget(bar);
    // Taking the bar out first makes repeated calls harmless and keeps it out of the count. With
    // header, list and bottom bar the count is 3, so the bar goes in at index 2, just above the
    // bottom bar.
    pageLayout->removeWidget(bar);
    pageLayout->insertWidget(pageLayout->count() - 1, bar);
    return bar;
}

void drawPlainText(QPainter* painter, const QRect& cell, int inset, const QColor& color, const QString& text)
{
    painter->setPen(color);
    painter->drawText(cell.adjusted(inset, 0, 0, 0), Qt::AlignVCenter, text);
}

void drawElidedText(QPainter* painter, const QRect& cell, int x, const QString& text)
{
    // right() is the last pixel inside the cell, hence the + 1: from x 50 to right 199 gives 150.
    // An x beyond the cell gives 0, not a negative width.
    const int width = qMax(0, cell.right() - x + 1);
    painter->drawText(QRect(x, cell.top(), width, cell.height()), Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(text, Qt::ElideRight, width));
}

// The rectangle should be as wide as DriveListDelegate::linkWidth returns for the same text and
// icon; in a narrower one the text moves towards the icon.
void drawLink(QPainter* painter, const QRect& link, const QPixmap& icon, const QString& text)
{
    painter->drawPixmap(link.left(), centredTop(link, logicalSize(icon).height()), icon);
    painter->drawText(link, Qt::AlignRight | Qt::AlignVCenter, text);
}

} // namespace drive_list_page
