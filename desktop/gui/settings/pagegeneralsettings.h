#pragma once

#include "gui/orvwidgets/orvtrstring.h"
#include "gui/views/ipage.h"

class GenSettingsDelegate;
class IGeneralSettingsPage;
class QGridLayout;
class QListWidget;
class QScrollArea;
class QSpacerItem;
class QVBoxLayout;
class ResizableStackedWidget;
class SettingsFooter;

// The "General" view's page: the list of sub-pages at the left, the selected one in a scroll area
// at the right and the footer below both. Only the visible sub-page is activated, and only it
// answers the footer's restore-defaults.
class PageGeneralSettings : public IPage
{
    Q_OBJECT
public:
    // Item data role of a row's title (OrvTrString), read again on a language change.
    static const int TitleRole = Qt::UserRole + 21;

    explicit PageGeneralSettings(QWidget* parent = nullptr);
    ~PageGeneralSettings() override;

    int pageId() const override;
    QString trackingName() const override;
    bool isNavigable() const override;
    void retranslate() override;
    // Passed on to the visible sub-page only.
    void activate() override;
    void deactivate() override;

    QListWidget* subnavigation() const { return m_lwSubnavigation; }
    SettingsFooter* footer() const { return m_wFooter; }
    IGeneralSettingsPage* currentSubpage() const;

private slots:
    void applyColorScheme();
    void onSubnavigationChange(int row);
    void onRestoreDefaultSettings();

private:
    // Tests put their own sub-pages in through it.
    friend class GeneralSettingsTestAccess;

    // A null page adds nothing.
    void addSubpage(const QString& normalIcon, const QString& selectedIcon, const OrvTrString& title,
                    IGeneralSettingsPage* page);

    GenSettingsDelegate* m_delegate = nullptr;
    QGridLayout* m_glPage = nullptr;
    QListWidget* m_lwSubnavigation = nullptr;
    QScrollArea* m_saSubpages = nullptr;
    QWidget* m_wSubpagesScrollAreaContent = nullptr;
    QVBoxLayout* m_vlScrollArea = nullptr;
    ResizableStackedWidget* m_subpages = nullptr;
    SettingsFooter* m_wFooter = nullptr;
    QSpacerItem* m_footerSpacer = nullptr;
};
