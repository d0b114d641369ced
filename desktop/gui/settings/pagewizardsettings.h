#pragma once

#include <memory>

#include "gui/views/ipage.h"

class OrvButton;
class OrvComboBox;
class ProxyFields;
class QCheckBox;
class QGridLayout;
class QLabel;
class SettingsFooter;

// The setup wizard's settings: the interface language, switched at once, and the proxy, which
// Save stores (password encrypted) and sends to the service. Unchecking the proxy or restoring
// the defaults stops the service's proxy use at once. Every show reloads the stored proxy.
class PageWizardSettings : public IPage
{
    Q_OBJECT
public:
    explicit PageWizardSettings(QWidget* parent = nullptr);
    ~PageWizardSettings() override;

    int pageId() const override;
    QString trackingName() const override;
    bool isNavigable() const override;
    void retranslate() override;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void onUseProxyCheckboxToggled(bool enabled);
    void applyColorScheme();
    void onLangIndexChanged(int idx);
    void saveProxySettings();
    void resetToDefaultSettings();

private:
    void loadProxySettings();
    void setProxyFieldsEnabled(bool enabled);
    void logEvent(const QString& action) const;

    QGridLayout* m_gdMain = nullptr;
    QLabel* m_lblLanguage = nullptr;
    OrvComboBox* m_cbLanguage = nullptr;
    QLabel* m_lblProxyServer = nullptr;
    QCheckBox* m_chbProxy = nullptr;
    std::unique_ptr<ProxyFields> m_proxy;
    OrvButton* m_btnSave = nullptr;
    SettingsFooter* m_wFooter = nullptr;
};
