#pragma once

#include "gui/orvwidgets/idlgcontent.h"

class OrvAddEmails;
class OrvButton;
class OrvElidedButton;
class OrvLinkField;
class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QShowEvent;
class QSpacerItem;
class QVBoxLayout;

// The body of the share-link dialog: the item's name, its link with "COPY", the social buttons,
// the e-mail entry and the buttons "Remove Link", "Close" and "Send Email". It sends nothing:
// its buttons log and emit signals.
class DlgShareLinkContent : public IDlgContent
{
    Q_OBJECT
public:
    static constexpr const char* TRACKING_CATEGORY = "DlgShareLinkContent";
    // No operation sets the real link yet.
    static constexpr const char* SAMPLE_LINK = "https://example.invalid/s/AbC123";

    explicit DlgShareLinkContent(QWidget* parent = nullptr);

    // Shown in quotes, elided inside them to the label's width; plain text.
    void setFileName(const QString& name);
    void retranslateUi() override;

signals:
    void btnRemoveLinkClicked();
    void btnEditLinkSecurityPressed();

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void applyColorScheme();
    void onSocialButtonClick(int button);
    void onBtnRemoveLinkClicked();
    void onBtnEditLinkSecurityPressed();

private:
    void setupUi();

    QButtonGroup* m_bgSocial = nullptr;
    int m_quotesWidth = 0;

    QVBoxLayout* m_vlContent = nullptr;
    QHBoxLayout* m_hlLink = nullptr;
    QLabel* m_lblLinkTo = nullptr;
    QLabel* m_lblFileName = nullptr;
    OrvElidedButton* m_btnEditLink = nullptr;
    OrvLinkField* m_edtFileLink = nullptr;
    QHBoxLayout* m_hlSocial = nullptr;
    QLabel* m_lblSocial = nullptr;
    QSpacerItem* m_hsSocialGap = nullptr;
    QPushButton* m_btnFacebook = nullptr;
    QPushButton* m_btnTwitter = nullptr;
    QPushButton* m_btnGoogle = nullptr;
    QPushButton* m_btnReddit = nullptr;
    QPushButton* m_btnTumblr = nullptr;
    QPushButton* m_btnLinkedin = nullptr;
    OrvAddEmails* m_wAddEmails = nullptr;
    QHBoxLayout* m_hlActions = nullptr;
    OrvButton* m_btnRemoveLink = nullptr;
    OrvButton* m_btnClose = nullptr;
    OrvButton* m_btnSendEmail = nullptr;
};
