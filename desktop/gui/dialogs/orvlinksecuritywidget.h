#pragma once

#include <QWidget>

class OrvDateEdit;
class OrvPasswordEdit;
class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QRadioButton;
class QSpacerItem;
class QVBoxLayout;

// How a share link is protected: whether it expires (with a date) and who may open it (with a
// password). The choices live in the controls only; a change of option is logged, nothing more.
class OrvLinkSecurityWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char* TRACKING_CATEGORY = "OrvLinkSecurityWidget";
    enum Option : int { OptionNone = 0, OptionExpiration = 1, OptionEveryone = 2, OptionPassword = 3 };

    explicit OrvLinkSecurityWidget(QWidget* parent = nullptr);

    // The owner calls it on a language change; the widget does not watch for one itself.
    void retranslateUi();

private slots:
    void applyColorScheme();
    void onSecurityOptionToggled(int button, bool toggled);

private:
    void setupUi();

    QButtonGroup* m_bgExpiration = nullptr;
    QButtonGroup* m_bgVisibility = nullptr;
    QVBoxLayout* m_vlContent = nullptr;
    QLabel* m_lblLinkExpiration = nullptr;
    QSpacerItem* m_vsExpirationGap = nullptr;
    QRadioButton* m_rbNone = nullptr;
    QHBoxLayout* m_hlExpiration = nullptr;
    QRadioButton* m_rbExpiration = nullptr;
    OrvDateEdit* m_deExpiration = nullptr;
    QLabel* m_lblWhoCanSee = nullptr;
    QSpacerItem* m_vsWhoCanSeeGap = nullptr;
    QRadioButton* m_rbEveryone = nullptr;
    QHBoxLayout* m_hlPassword = nullptr;
    QRadioButton* m_rbPassword = nullptr;
    OrvPasswordEdit* m_edtPassword = nullptr;
};
