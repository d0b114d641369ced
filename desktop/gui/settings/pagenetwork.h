#pragma once

#include <memory>

#include "gui/views/ipage.h"

class OrvButton;
class ProxyFields;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QSlider;
class SettingsFooter;

// The settings window's network page: the service's proxy (type, host, port, optional login),
// stored (password encrypted) and sent to the service by Apply; unchecking the box or restoring
// the defaults stops the service's proxy use at once. Every show reloads the stored proxy. The
// bandwidth rows of the form stay hidden and inert.
class PageNetwork : public IPage
{
    Q_OBJECT
public:
    explicit PageNetwork(QWidget* parent = nullptr);
    ~PageNetwork() override;

    int pageId() const override;
    QString trackingName() const override;
    bool isNavigable() const override;
    void retranslate() override;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void onSliderMoved(int value);
    void onUseProxyCheckboxToggled(bool enabled);
    void onLimitBandwidthCheckboxToggled(bool enabled);
    void applyColorScheme();
    void saveProxySettings();
    void resetToDefaultSettings();

private:
    void loadProxySettings();
    void setProxyControlsEnabled(bool enabled);
    void restoreDefaults();
    void setBandwidthPercent(int percent);
    void logEvent(const QString& action) const;

    QGridLayout* m_glMain = nullptr;
    QLabel* m_lblBandwidthTrhrottle = nullptr;
    QCheckBox* m_chbLimitBandwidth = nullptr;
    QLabel* m_lblBandwidthLimit = nullptr;
    QHBoxLayout* m_hlBandwidth = nullptr;
    QSlider* m_hslBandwidth = nullptr;
    QLabel* m_lblBandwidthPercent = nullptr;
    QLabel* m_lblProxyServer = nullptr;
    QCheckBox* m_chbProxy = nullptr;
    std::unique_ptr<ProxyFields> m_proxy;
    OrvButton* m_btnApply = nullptr;
    SettingsFooter* m_wFooter = nullptr;
};
