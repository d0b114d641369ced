/*
 * Shows the notification settings in a table and writes each flipped check to the controller. Data
 * flows in a circle: the controller's map fills the model on activation and on its change signal,
 * and a flip in the model goes back to the controller as a new setting. The controller may be
 * missing; the table is then filled from an empty map and nothing is stored. The footer is driven
 * only through emitted signals, as the page holds no footer itself.
 */
#include "gui/settings/pagenotifications.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QTreeView>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvheaderview.h"
#include "gui/settings/notifysettingsdelegate.h"
#include "gui/settings/notifysettingsmodel.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"
#include "startup/pageid.h"
#include "states/statesmanagersholder.h"

PageNotifications::PageNotifications(QWidget* parent)
    : IGeneralSettingsPage(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PageNotificationsClass"));
    resize(401, 350);
    m_vlMain = new QVBoxLayout(this);
    m_vlMain->setObjectName(QStringLiteral("m_vlMain"));
    m_vlMain->setSpacing(0);
    m_vlMain->setContentsMargins(0, 15, 20, 0);
    m_tvNotificationSettings = new QTreeView(this);
    m_tvNotificationSettings->setObjectName(QStringLiteral("m_tvNotificationSettings"));
    // Without tracking, move events arrive only while a button is held, and the event filter would
    // miss plain hovering.
    m_tvNotificationSettings->setMouseTracking(true);
    m_tvNotificationSettings->setAlternatingRowColors(true);
    m_tvNotificationSettings->setSelectionMode(QAbstractItemView::NoSelection);
    m_tvNotificationSettings->setIndentation(0);
    m_vlMain->addWidget(m_tvNotificationSettings);

    if (StatesManagersHolder* holder = OrvDeskCore::instance()->getStatesManagersHolder())
        m_controller = holder->notificationController();
    if (UiScale* scale = OrvDeskCore::instance()->getUiScale())
        scale->scaleMargins(m_vlMain);

    m_model = new NotifySettingsModel(this);
    m_tvNotificationSettings->setModel(m_model);
    m_delegate = new NotifySettingsDelegate(this);
    m_tvNotificationSettings->setItemDelegate(m_delegate);
    // Mouse events of an item view are delivered to its viewport, so a filter on the view itself
    // would not see them.
    m_tvNotificationSettings->viewport()->installEventFilter(this);

    m_header = new OrvHeaderView;
    m_header->setWordWrap(true);
    m_header->setHeaderType(1);
    m_header->setFirstSectionIndent(10);
    // The model is already set, so the header takes over its columns here and the sizing calls
    // below have sections to work on.
    m_tvNotificationSettings->setHeader(m_header);
    GuiUtils::fitSectionsToContents(m_header);
    // Fixes all sections after they were fitted; column 0 is then made the exception that takes
    // the spare width. Swapping the two calls would fix column 0 as well.
    m_header->setSectionResizeMode(QHeaderView::Fixed);
    m_header->setSectionResizeMode(0, QHeaderView::Stretch);

    applyColorScheme();

    // Stored from the model's flip rather than the view's clicked(): the release that ends a
    // double click flips the cell again but brings no clicked().
    connect(m_model, &NotifySettingsModel::checkValueChanged, this, &PageNotifications::onAnyCheckBoxChecked);
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &PageNotifications::applyColorScheme);
    if (m_controller)
        connect(m_controller, &NotificationStatesController::notificationDataChanged, this,
                &PageNotifications::onNotificationDataChanged);
}

// The view took the header over (setHeader() makes it its child) and deletes it.
PageNotifications::~PageNotifications()
{
    // The viewport is destroyed later, with the child widgets, so the filter is taken off while
    // this object is still whole.
    m_tvNotificationSettings->viewport()->removeEventFilter(this);
}

int PageNotifications::pageId() const
{
    return PageId::Notifications;
}

QString PageNotifications::trackingName() const
{
    return QStringLiteral("PageNotifications");
}

bool PageNotifications::isNavigable() const
{
    return false;
}

void PageNotifications::retranslate()
{
    m_model->retranslateHeaders();
    if (m_controller)
        m_controller->retranslate();
}

void PageNotifications::activate()
{
    onNotificationDataChanged();
}

// The model is not touched here; its rows are replaced only in onNotificationDataChanged(). Both
// footer signals go out even without a controller.
void PageNotifications::restoreDefaultSettings()
{
    emit footerSaving();
    if (m_controller)
        m_controller->restoreDefaultSettings();
    emit footerChangesSaved();
}

// Clears a "changes saved" state left in the footer from before the page was shown.
void PageNotifications::showEvent(QShowEvent* event)
{
    IGeneralSettingsPage::showEvent(event);
    emit footerReset();
}

// Clears the active cells when the pointer leaves the viewport or moves over an empty part of it,
// such as below the last row, where no Leave event comes. Events are passed on to the base class,
// so the view still handles them.
bool PageNotifications::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tvNotificationSettings->viewport()) {
        if (event->type() == QEvent::Leave) {
            m_model->resetActiveCells();
        } else if (event->type() == QEvent::MouseMove) {
            const QPoint pos = static_cast<QMouseEvent*>(event)->localPos().toPoint();
            if (!m_tvNotificationSettings->indexAt(pos).isValid())
                m_model->resetActiveCells();
        }
    }
    return IGeneralSettingsPage::eventFilter(watched, event);
}

void PageNotifications::applyColorScheme()
{
    GuiUtils::setCssClass(m_tvNotificationSettings, QStringLiteral("orv_no_border alternating_rows_view"));
    GuiUtils::setCssClass(m_header, QStringLiteral("notify_header_view"));
    m_header->applyColorScheme();
    m_delegate->applyColorScheme();
    m_tvNotificationSettings->viewport()->update();
}

void PageNotifications::onAnyCheckBoxChecked(const QModelIndex& index)
{
    // The description column holds no setting to store, so the footer is not even told of a save.
    if (index.data(NotifySettingsRole::ColumnId).toUInt() == NotifySettingsColumn::Description)
        return;
    emit footerSaving();
    if (m_controller) {
        // The controller takes the tray and e-mail values together, so both are read through the
        // flipped cell's index even though only one changed.
        m_controller->setNotificationSettings(static_cast<SettingsKey>(index.data(NotifySettingsRole::NotificationKey).toInt()),
                                              index.data(NotifySettingsRole::TrayCheck).toInt() == 0,
                                              index.data(NotifySettingsRole::EmailCheck).toInt() == 0);
    }
    emit footerChangesSaved();
}

// Replaces the model's whole content; without a controller the empty map leaves it with no
// settings.
void PageNotifications::onNotificationDataChanged()
{
    m_model->setNotificationSettings(m_controller ? m_controller->m_notificationSettings
                                                  : QMap<int, NotificationSetting>());
}
