#pragma once

#include <QFrame>
#include <QSize>

class ArrowButton;
class OrvUsageBar;
class QHBoxLayout;
class QLabel;
class QSpacerItem;
class QStackedLayout;
class QVBoxLayout;
class SpaceButton;
class TooltipContainer;
class TooltipMenu;

// The dark strip at the top of the main window: the signed-in e-mail with the user menu
// ("Sign Out"), the info-state area below it, the used space with its percentage and usage
// bar, and the "Space Left" square. The space figures follow UserAccount::userSpaceUpdated.
class InfoBar : public QFrame
{
    Q_OBJECT
public:
    enum UserMenuId { SignOut = 1 };

    explicit InfoBar(QWidget* parent = nullptr);
    ~InfoBar() override;

    void setEstimatedUsage(double percent);

    // The area the info states are shown in (registered with the info states as type 1).
    QStackedLayout* infoStateLayout() const { return m_infoStateLayout; }
    ArrowButton* arrowButton() const { return m_wArrowBtn; }
    TooltipMenu* userMenu() const { return m_userMenu; }
    TooltipContainer* userMenuPopup() const { return m_menuPopup; }
    OrvUsageBar* usageBar() const { return m_wUsageBar; }
    SpaceButton* spaceButton() const { return m_btnSpace; }
    QLabel* spaceUsedLabel() const { return m_lblSpaceUsed; }
    QLabel* usedOfTotalLabel() const { return m_lblUsedOfTotal; }
    QLabel* usagePercentLabel() const { return m_lblUsagePercent; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void onArrowBtnPressed();
    void onUserProfileBtnClicked(int id);
    void onUserSpaceUpdated(uint errCode);

private:
    void setupUi();
    void retranslateUi();
    void setupWidgets();
    void scaleWidgets();
    void applyStyles();
    void setupConnections();
    void updateUsedOfTotal();

    QHBoxLayout* horizontalLayout_3 = nullptr;
    QWidget* m_wInfo = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QSpacerItem* m_topSpacer = nullptr;
    QHBoxLayout* m_hlInfo = nullptr;
    QVBoxLayout* m_vlLeft = nullptr;
    QHBoxLayout* m_hlRegInfo = nullptr;
    QLabel* m_lblUserIcon = nullptr;
    ArrowButton* m_wArrowBtn = nullptr;
    QVBoxLayout* m_vlRight = nullptr;
    QLabel* m_lblSpaceUsed = nullptr;
    QLabel* m_lblUsedOfTotal = nullptr;
    QLabel* m_lblUsagePercent = nullptr;
    OrvUsageBar* m_wUsageBar = nullptr;
    QSpacerItem* m_bottomSpacer = nullptr;
    SpaceButton* m_btnSpace = nullptr;

    QSize m_arrowSize;
    QStackedLayout* m_infoStateLayout = nullptr;
    TooltipMenu* m_userMenu = nullptr;
    TooltipContainer* m_menuPopup = nullptr;
};
