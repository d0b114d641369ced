#pragma once

#include <QMap>

#include "gui/models/modelroles.h"
#include "gui/models/orvbasemodel.h"
#include "states/notificationstatescontroller.h"

namespace NotifySettingsColumn {
enum : uint { Description = 7, TrayPopup = 8, Email = 9 };
}

namespace NotifySettingsRole {
enum : int {
    ColumnId = model_roles::ColumnIdRole, // int, the cell's column id
    AnyChannelOn = Qt::UserRole + 21,    // bool, tray pop-up or e-mail set
    Text = Qt::UserRole + 22,            // QString, the description
    TrayCheck = Qt::UserRole + 23,       // int check value: 0 on, 2 off
    EmailCheck = Qt::UserRole + 24,      // int check value: 0 on, 2 off
    NotificationKey = Qt::UserRole + 25, // int, the SettingsKey of the row
};
}

// The notification preferences as a table: a row per event (keys taken as consecutive from the
// smallest), columns description, tray pop-up and e-mail. Holds a copy of the controller's map.
class NotifySettingsModel : public OrvBaseModel
{
    Q_OBJECT
public:
    explicit NotifySettingsModel(QObject* parent = nullptr);

    void setNotificationSettings(const QMap<int, NotificationSetting>& settings);
    const QMap<int, NotificationSetting>& notificationSettings() const { return m_settings; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // A check role changes the row only on the pressed cell; the rest goes to the base.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    // A flag of the row was flipped on the pressed cell; also after the release that ends a
    // double click, for which the view emits no clicked().
    void checkValueChanged(const QModelIndex& index);

private:
    int keyOfRow(int row) const;

    QMap<int, NotificationSetting> m_settings;
};
