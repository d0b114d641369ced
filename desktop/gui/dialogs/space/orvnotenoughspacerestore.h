#pragma once

#include <QFrame>

class OrvButton;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QSpacerItem;
class QVBoxLayout;
class RequiredSpaceWidget;
class WizardTitle;

// "Not Enough Hard Disk Space...": a warning, the free space against the size to restore, and
// "Cancel" / "Try Again". Hosted by a wizard page or a dialog content, which re-translates it.
class OrvNotEnoughSpaceRestore : public QFrame
{
    Q_OBJECT
public:
    explicit OrvNotEnoughSpaceRestore(QWidget* parent = nullptr);

    void setSpaceInfo(quint64 availableSpace, quint64 requiredSpace);
    void setDriveName(const QString& driveName);
    void retranslateUi();

    WizardTitle* titleBar() const { return m_wTitle; }
    QLabel* iconLabel() const { return m_lblNotEnoughSpaceIcon; }
    QLabel* textLabel() const { return m_lblNotEnoughSpaceText; }
    QLabel* infoLabel() const { return m_lblInfo; }
    RequiredSpaceWidget* requiredSpaceWidget() const { return m_wRequiredSpace; }
    OrvButton* editRestoreButton() const { return m_btnEditRestore; }
    OrvButton* retryButton() const { return m_btnRetry; }

    // Category of the panel's usage events; the host writes its tracking name here.
    QString m_trackingCategory;

signals:
    void btnRetryClicked();
    void btnEditRestoreClicked();

private slots:
    void applyColorScheme();
    void onBtnEditRestoreClicked();
    void onBtnRetryClicked();

private:
    QVBoxLayout* m_vlContent = nullptr;
    WizardTitle* m_wTitle = nullptr;
    QGridLayout* m_glInfo = nullptr;
    QLabel* m_lblNotEnoughSpaceIcon = nullptr;
    QLabel* m_lblNotEnoughSpaceText = nullptr;
    QSpacerItem* m_iconGap = nullptr;
    RequiredSpaceWidget* m_wRequiredSpace = nullptr;
    QSpacerItem* m_infoGap = nullptr;
    QLabel* m_lblInfo = nullptr;
    QHBoxLayout* m_hlButtons = nullptr;
    OrvButton* m_btnEditRestore = nullptr;
    OrvButton* m_btnRetry = nullptr;
};
