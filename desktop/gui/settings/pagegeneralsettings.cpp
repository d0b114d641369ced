/*
 * Shows a list of sub-pages beside a stack that holds them, with one footer shared by all. List
 * rows and stack indexes are added in pairs and must stay in step, because a row change is used
 * directly as the stack index. On such a change the old sub-page is deactivated, the stack is
 * switched, and the new sub-page is activated and tracked. The footer's restore request goes to
 * the current sub-page, while the sub-pages' own signals set the footer's state.
 */
#include "gui/settings/pagegeneralsettings.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/resizablestackedwidget.h"
#include "gui/settings/gensettingsdelegate.h"
#include "gui/settings/igeneralsettingspage.h"
#include "gui/settings/pagesystemsettings.h"
#include "gui/settings/pageupdatesandevents.h"
#include "gui/settings/settingsfooter.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"
#include "startup/pageid.h"

PageGeneralSettings::PageGeneralSettings(QWidget* parent)
    : IPage(parent)
{
    setObjectName(QStringLiteral("PageGeneralSettingsClass"));
    resize(400, 300);
    m_glPage = new QGridLayout(this);
    m_glPage->setObjectName(QStringLiteral("m_glPage"));
    m_glPage->setHorizontalSpacing(20);
    m_glPage->setVerticalSpacing(0);
    m_glPage->setContentsMargins(20, 15, 0, 0);

    m_lwSubnavigation = new QListWidget(this);
    m_lwSubnavigation->setObjectName(QStringLiteral("m_lwSubnavigation"));
    m_lwSubnavigation->setFixedWidth(210);
    m_lwSubnavigation->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_lwSubnavigation->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lwSubnavigation->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lwSubnavigation->setAlternatingRowColors(true);
    m_glPage->addWidget(m_lwSubnavigation, 0, 0, 1, 1);

    m_saSubpages = new QScrollArea(this);
    m_saSubpages->setObjectName(QStringLiteral("m_saSubpages"));
    m_saSubpages->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_saSubpages->setFocusPolicy(Qt::NoFocus);
    m_saSubpages->setFrameShape(QFrame::NoFrame);
    m_saSubpages->setFrameShadow(QFrame::Plain);
    m_saSubpages->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the scroll area resize its content to the viewport; with the horizontal bar switched
    // off, wider content could not be reached.
    m_saSubpages->setWidgetResizable(true);
    // Created without a parent because setWidget() below takes ownership of it. The layout and the
    // stack are put in before that call.
    m_wSubpagesScrollAreaContent = new QWidget;
    m_wSubpagesScrollAreaContent->setObjectName(QStringLiteral("m_wSubpagesScrollAreaContent"));
    m_vlScrollArea = new QVBoxLayout(m_wSubpagesScrollAreaContent);
    m_vlScrollArea->setSpacing(0);
    m_vlScrollArea->setContentsMargins(0, 0, 0, 0);
    m_subpages = new ResizableStackedWidget(m_wSubpagesScrollAreaContent);
    m_subpages->setObjectName(QStringLiteral("m_subpages"));
    m_subpages->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_vlScrollArea->addWidget(m_subpages);
    m_saSubpages->setWidget(m_wSubpagesScrollAreaContent);
    m_glPage->addWidget(m_saSubpages, 0, 1, 1, 2);

    m_wFooter = new SettingsFooter(this);
    m_wFooter->setObjectName(QStringLiteral("m_wFooter"));
    m_glPage->addWidget(m_wFooter, 1, 0, 1, 3);
    // Kept in a member because the scaling block below needs the item again; the layout owns it
    // once it is added.
    m_footerSpacer = new QSpacerItem(10, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_glPage->addItem(m_footerSpacer, 1, 3, 1, 1);

    m_saSubpages->horizontalScrollBar()->setEnabled(false);
    // Created before applyColorScheme(), which passes the colours on to it and skips it while it
    // is null.
    m_delegate = new GenSettingsDelegate(this);
    applyColorScheme();

    // The sizes above are plain unscaled numbers, so this block must follow them. Without a
    // UiScale they stay as set.
    if (UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleWidth(m_lwSubnavigation);
        scale->scaleMargins(m_glPage);
        scale->scaleSpacing(m_glPage);
        scale->scaleSpacer(m_footerSpacer, QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    m_lwSubnavigation->setFocusPolicy(Qt::NoFocus);
    // setItemDelegate() does not take ownership, so the page stays responsible for the delegate
    // and deletes it in its destructor.
    m_lwSubnavigation->setItemDelegate(m_delegate);

    // QT_TRANSLATE_NOOP only marks the text for extraction. The OrvTrString keeps text and context
    // together so that the title can be translated again later. The order of these calls fixes the
    // row order.
    addSubpage(QStringLiteral(":/settings/automatic_blue_22_22.svg"), QStringLiteral(":/settings/automatic_white_22_22.svg"),
               OrvTrString(QT_TRANSLATE_NOOP("PageGeneralSettings", "Updates and Startup"), "PageGeneralSettings"),
               new PageUpdatesAndEvents(this));
    addSubpage(QStringLiteral(":/settings/gear_blue_22_22.svg"), QStringLiteral(":/settings/gear_white_22_22.svg"),
               OrvTrString(QT_TRANSLATE_NOOP("PageGeneralSettings", "System Settings"), "PageGeneralSettings"),
               new PageSystemSettings(this));

    // Before the row signal is connected: the first row is neither activated nor tracked.
    m_lwSubnavigation->setCurrentRow(0);

    connect(m_lwSubnavigation, &QListWidget::currentRowChanged, this, &PageGeneralSettings::onSubnavigationChange);
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &PageGeneralSettings::applyColorScheme);
    connect(m_wFooter, &SettingsFooter::restoreDefaultSettings, this, &PageGeneralSettings::onRestoreDefaultSettings);
}

// Runs before the base class destroys the child widgets, so the delegate goes before the list. A
// QObject deleted by hand leaves its parent's child list and is not deleted a second time.
PageGeneralSettings::~PageGeneralSettings()
{
    delete m_delegate;
    m_delegate = nullptr;
}

int PageGeneralSettings::pageId() const
{
    return PageId::GeneralSettings;
}

QString PageGeneralSettings::trackingName() const
{
    return QStringLiteral("PageGeneralSettings");
}

bool PageGeneralSettings::isNavigable() const
{
    return false;
}

// Translates each title afresh from the OrvTrString stored with its row, not from the text on
// display, which may already be in another language.
void PageGeneralSettings::retranslate()
{
    for (int row = 0; row < m_lwSubnavigation->count(); ++row) {
        QListWidgetItem* item = m_lwSubnavigation->item(row);
        item->setText(item->data(TitleRole).value<OrvTrString>().translate());
    }
}

// Gives null when the stack is empty or its current widget is not an IGeneralSettingsPage, which
// is why the callers test the result.
IGeneralSettingsPage* PageGeneralSettings::currentSubpage() const
{
    return qobject_cast<IGeneralSettingsPage*>(m_subpages->currentWidget());
}

void PageGeneralSettings::activate()
{
    if (IGeneralSettingsPage* page = currentSubpage())
        page->activate();
}

void PageGeneralSettings::deactivate()
{
    if (IGeneralSettingsPage* page = currentSubpage())
        page->deactivate();
}

void PageGeneralSettings::applyColorScheme()
{
    GuiUtils::setCssClass(m_lwSubnavigation, QStringLiteral("orv_border alternating_rows_view"));
    GuiUtils::setCssClass(m_wSubpagesScrollAreaContent, QStringLiteral("bg_white"));
    GuiUtils::setCssClass(m_saSubpages->verticalScrollBar(), QStringLiteral("orv_scroll"));
    if (m_delegate)
        m_delegate->applyColorScheme();
    // The delegate's new colours show only once the rows are painted again, so a repaint is
    // requested after it has received them.
    m_lwSubnavigation->viewport()->update();
}

// The old sub-page must be fetched before the index changes, since currentSubpage() reads the
// stack. Going from row 0 to row 1 deactivates sub-page 0, sets index 1, activates sub-page 1 and
// logs "Shown" under the tracking name of sub-page 1.
void PageGeneralSettings::onSubnavigationChange(int row)
{
    if (IGeneralSettingsPage* old = currentSubpage())
        old->deactivate();
    m_subpages->setCurrentIndex(row);
    IGeneralSettingsPage* page = currentSubpage();
    if (!page)
        return;
    page->activate();
    GuiUtils::logUsageEvent(page->trackingName(), QStringLiteral("Shown"));
}

// The click is logged under the sub-page's tracking name, not this page's, so the log tells which
// settings were restored.
void PageGeneralSettings::onRestoreDefaultSettings()
{
    IGeneralSettingsPage* page = currentSubpage();
    if (!page)
        return;
    GuiUtils::logUsageEvent(page->trackingName(), QStringLiteral("Restore Default Settings button clicked."));
    page->restoreDefaultSettings();
}

// Adds the list row and the stack entry in one go, which keeps their numbers equal. The first
// widget added to a stack becomes the current one, so the stack already shows index 0 when the
// constructor selects row 0.
void PageGeneralSettings::addSubpage(const QString& normalIcon, const QString& selectedIcon, const OrvTrString& title,
                                     IGeneralSettingsPage* page)
{
    if (!page)
        return;
    QIcon icon;
    icon.addFile(normalIcon, QSize(), QIcon::Normal, QIcon::Off);
    // The view asks for the Selected variant when it paints the selected row, so the icon changes
    // without any code in the row slot.
    icon.addFile(selectedIcon, QSize(), QIcon::Selected, QIcon::Off);
    auto* item = new QListWidgetItem(icon, title.translate());
    item->setData(TitleRole, QVariant::fromValue(title));
    m_lwSubnavigation->addItem(item);
    // The stack becomes the sub-page's parent here, replacing the one given at construction.
    m_subpages->addWidget(page);
    // These connections last as long as the sub-page, whichever row is current, so a sub-page that
    // emits while hidden still changes the shared footer.
    connect(page, &IGeneralSettingsPage::footerSaving, m_wFooter, &SettingsFooter::saving);
    connect(page, &IGeneralSettingsPage::footerChangesSaved, m_wFooter, &SettingsFooter::changesSaved);
    connect(page, &IGeneralSettingsPage::footerReset, m_wFooter, &SettingsFooter::reset);
}
