#pragma once

#include "gui/views/ipage.h"

class QFrame;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// The "About" page: logo, product name, running version, the notice on code of other parties
// with its licence address, and the support and legal links. Every address comes from the back
// end's links; the page knows only their ids. It stores nothing.
class PageAbout : public IPage
{
    Q_OBJECT
public:
    explicit PageAbout(QWidget* parent = nullptr);

    int pageId() const override;
    QString trackingName() const override;
    bool isNavigable() const override;
    void retranslate() override;
    // The links may have arrived after the page was built: the licence line is filled again.
    void activate() override;

    // Opens the back end's address of that link id when it is a web address; else logs
    // "Not valid url for id" with the id and opens nothing.
    static void openClickedUrlById(int id);

private slots:
    void applyColorScheme();
    void onLicenseLinkActivated(QString link);
    void onSupportLinkActivated(QString link);
    void onPrivacyPolicyLinkActivated(QString link);
    void onOrvaneComLinkActivated(QString link);
    void onTermsOfServiceLinkActivated(QString link);
    void onSpecialDiscountTermsLinkActivated(QString link);

private:
    void buildUi();
    QLabel* addLabel(QVBoxLayout* layout, const char* name);
    void addGap(QVBoxLayout* layout, int height);
    void updateLicenseLink();
    void updateLinkTexts();
    // The link template around the text (escaped here) in the skin's "[action_blue]".
    QString linkText(const QString& text) const;

    QVBoxLayout* m_vlMain = nullptr;
    QHBoxLayout* m_hlLogo = nullptr;
    QLabel* m_lblOrvLogo = nullptr;
    QLabel* m_lblAppName = nullptr;
    QLabel* m_lblAppVersion = nullptr;
    QLabel* m_lblDescription = nullptr;
    QLabel* m_lblLicenseLink = nullptr;
    QFrame* m_hlBorderLine = nullptr;
    QHBoxLayout* m_hlLinks = nullptr;
    QVBoxLayout* m_vlLinks = nullptr;
    QLabel* m_lblSupportLink = nullptr;
    QLabel* m_lblTermsOfServiceLink = nullptr;
    QLabel* m_lblPrivacyPolicyLink = nullptr;
    QLabel* m_lblSpecialDiscountTerms = nullptr;
    QLabel* m_lblOrvaneLink = nullptr;
};
