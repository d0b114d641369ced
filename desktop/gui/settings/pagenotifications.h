#pragma once

#include <QPointer>

#include "gui/settings/igeneralsettingspage.h"

class NotificationStatesController;
class NotifySettingsDelegate;
class NotifySettingsModel;
class OrvHeaderView;
class QTreeView;
class QVBoxLayout;

// The notification preferences, a row per event with "By tray pop-up" and "By email": a click on a
// check box flips it and stores both flags of the row at once.
class PageNotifications : public IGeneralSettingsPage
{
    Q_OBJECT
public:
    explicit PageNotifications(QWidget* parent = nullptr);
    ~PageNotifications() override;

    int pageId() const override;
    QString trackingName() const override;
    bool isNavigable() const override;
    void retranslate() override;
    // The table from the controller's current preferences.
    void activate() override;
    void restoreDefaultSettings() override;

    QTreeView* view() const { return m_tvNotificationSettings; }
    NotifySettingsModel* model() const { return m_model; }
    NotifySettingsDelegate* delegate() const { return m_delegate; }
    OrvHeaderView* header() const { return m_header; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void applyColorScheme();
    void onAnyCheckBoxChecked(const QModelIndex& index);
    void onNotificationDataChanged();

private:
    QVBoxLayout* m_vlMain = nullptr;
    QTreeView* m_tvNotificationSettings = nullptr;
    OrvHeaderView* m_header = nullptr;
    NotifySettingsDelegate* m_delegate = nullptr;
    NotifySettingsModel* m_model = nullptr;
    QPointer<NotificationStatesController> m_controller;
};
