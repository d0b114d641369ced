#pragma once

#include "gui/states/iorvstate.h"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// A drive-sync card: a centred icon, a title with a pause or play button, and a file count.
class IDashboardStateSyncBase : public IOrvState
{
    Q_OBJECT
public:
    explicit IDashboardStateSyncBase(QWidget* parent);

    // Emits filesNumChanged() only for a number that differs from the stored one.
    void setFilesNum(quint64 count) override;

    QLabel* titleLabel() const { return m_lblTitle; }
    QLabel* syncedLabel() const { return m_lblSynced; }
    QLabel* syncedValueLabel() const { return m_lblSyncedValue; }
    QPushButton* toggleButton() const { return m_btnToggle; }
    QLabel* stateIconLabel() const { return m_lblStateIcon; }

signals:
    void filesNumChanged();

protected:
    // Icon, the toggle's classes (none hides it), styles, texts and the file-count connection.
    void setupCard(const QString& iconPath, const QString& toggleClass);
    // Title, synced and value classes.
    void setCardCssClasses(const QString& title, const QString& value);

    QVBoxLayout* m_vlMainLayout = nullptr;
    QLabel* m_lblStateIcon = nullptr;
    QHBoxLayout* m_hlTitle = nullptr;
    QPushButton* m_btnToggle = nullptr;
    QLabel* m_lblTitle = nullptr;
    QHBoxLayout* m_hlData = nullptr;
    QLabel* m_lblSynced = nullptr;
    QLabel* m_lblSyncedValue = nullptr;
    quint64 m_filesNum = 0;
};
