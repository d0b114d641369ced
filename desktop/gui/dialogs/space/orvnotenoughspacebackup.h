#pragma once

#include <QFrame>

class OrvButton;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QSpacerItem;
class QVBoxLayout;
class RequiredSpaceWidget;
class TooltipLabel;
class WizardTitle;

// "Oops! Not Enough Space...": the size of the selection in the accent colour, what the user can
// do about it, the free space against that size, and "Back". Hosted by a wizard page or a dialog
// content, which re-translates it.
class OrvNotEnoughSpaceBackup : public QFrame
{
    Q_OBJECT
public:
    explicit OrvNotEnoughSpaceBackup(QWidget* parent = nullptr);
    ~OrvNotEnoughSpaceBackup() override;

    // The subtitle is rewritten on every call; the space widget only acts while the selection
    // does not fit.
    void setSpaceInfo(quint64 availableSpace, quint64 requiredSpace);
    void retranslateUi();
    // Also offer deleting earlier backups (the dialog does, the wizard does not).
    void setShowDeleteHint(bool show);
    bool showsDeleteHint() const { return m_showDeleteHint; }
    void setBackButtonHidden(bool hidden);

    WizardTitle* titleBar() const { return m_wTitle; }
    QLabel* subtitleLabel() const { return m_lblSubtitle; }
    QLabel* whatYouCanDoLabel() const { return m_lblWhatYouCanDo; }
    TooltipLabel* goBackLabel() const { return m_lblGoBack; }
    // The option text as given to the label (rich text with the info-icon marker).
    QString goBackText() const { return m_goBackText; }
    QLabel* tooltipLabel() const { return m_tooltipLabel; }
    RequiredSpaceWidget* requiredSpaceWidget() const { return m_wRequiredSpace; }
    OrvButton* backButton() const { return m_btnBack; }

    // Category of the panel's usage events; the host writes its tracking name here.
    QString m_trackingCategory;

signals:
    void btnBackClicked();

private slots:
    void applyColorScheme();
    void onBtnBackClicked();

private:
    void setPanelTexts();
    void setSubtitle();
    void setGoBackText();

    QVBoxLayout* m_vlContent = nullptr;
    WizardTitle* m_wTitle = nullptr;
    QVBoxLayout* m_vlTitlesAndOptions = nullptr;
    QLabel* m_lblSubtitle = nullptr;
    QSpacerItem* m_subtitleGap = nullptr;
    QLabel* m_lblWhatYouCanDo = nullptr;
    QGridLayout* m_glOptions = nullptr;
    QLabel* m_lblGoBackDot = nullptr;
    TooltipLabel* m_lblGoBack = nullptr;
    QSpacerItem* m_optionsGap = nullptr;
    RequiredSpaceWidget* m_wRequiredSpace = nullptr;
    QHBoxLayout* m_hlButtons = nullptr;
    OrvButton* m_btnBack = nullptr;
    // Parentless, so it can be the pop-up's content; deleted with the panel.
    QLabel* m_tooltipLabel = nullptr;

    QString m_subtitleTemplate;
    QString m_sizeColorTemplate;
    QString m_requiredSizeText;
    QString m_goBackText;
    bool m_showDeleteHint = false;
};
