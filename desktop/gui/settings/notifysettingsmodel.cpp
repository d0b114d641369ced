#include "gui/settings/notifysettingsmodel.h"

#include <QCoreApplication>

#include "gui/guiutils.h"
#include "gui/orvwidgets/orvtrstring.h"

namespace {

int checkValue(bool on)
{
    return on ? 0 : 2;
}

} // namespace

NotifySettingsModel::NotifySettingsModel(QObject* parent)
    : OrvBaseModel(parent)
{
    addColumn(NotifySettingsColumn::Description, OrvTrString(QT_TRANSLATE_NOOP("NotifySettingsModel", "Notify me when..."), "NotifySettingsModel"), -1, false,
              false);
    addColumn(NotifySettingsColumn::TrayPopup, OrvTrString(QT_TRANSLATE_NOOP("NotifySettingsModel", "By tray pop-up"), "NotifySettingsModel"),
              GuiUtils::scaled(67), false, false);
    addColumn(NotifySettingsColumn::Email, OrvTrString(QT_TRANSLATE_NOOP("NotifySettingsModel", "By email"), "NotifySettingsModel"), GuiUtils::scaled(67),
              false, false);
    // Two lines for the narrow columns' titles.
    m_headerHeight = GuiUtils::scaled(54);
}

void NotifySettingsModel::setNotificationSettings(const QMap<int, NotificationSetting>& settings)
{
    beginResetModel();
    m_settings = settings;
    endResetModel();
}

int NotifySettingsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_settings.size();
}

int NotifySettingsModel::keyOfRow(int row) const
{
    return m_settings.isEmpty() ? row : m_settings.firstKey() + row;
}

QVariant NotifySettingsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.model() != this)
        return QVariant();
    const int key = keyOfRow(index.row());
    const NotificationSetting setting = m_settings.value(key);
    switch (role) {
    case NotifySettingsRole::ColumnId: return headerData(index.column(), Qt::Horizontal, model_roles::ColumnIdRole);
    case NotifySettingsRole::AnyChannelOn: return setting.trayPopup || setting.email;
    case NotifySettingsRole::Text: return setting.text;
    case NotifySettingsRole::TrayCheck: return checkValue(setting.trayPopup);
    case NotifySettingsRole::EmailCheck: return checkValue(setting.email);
    case NotifySettingsRole::NotificationKey: return key;
    default: return OrvBaseModel::data(index, role);
    }
}

bool NotifySettingsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.model() != this)
        return false;
    const bool checkRole = role == NotifySettingsRole::TrayCheck || role == NotifySettingsRole::EmailCheck;
    if (!checkRole || index != pressedIndex())
        return OrvBaseModel::setData(index, value, role);
    NotificationSetting& setting = m_settings[keyOfRow(index.row())];
    (role == NotifySettingsRole::TrayCheck ? setting.trayPopup : setting.email) = value.toInt() == 0;
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    emit checkValueChanged(index);
    return true;
}
