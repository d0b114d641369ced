#pragma once

#include <QByteArray>
#include <QFrame>
#include <QHash>
#include <QString>

#include "gui/orvwidgets/orvtrstring.h"

class INavBtnBuilder;
class IPage;
class OrvNavBar;
class QVBoxLayout;

// A frame holding a stack of pages, exactly one of them current and visible, under an optional
// sub-navigation bar with one button per navigable page. Build it hidden, call initialize()
// (which calls createPages()), then hand it to a views stack, which shows and activates it.
// Navigation is reported to usage tracking at level 5. GUI thread only.
class IOrvView : public QFrame
{
    Q_OBJECT
public:
    explicit IOrvView(QWidget* parent = nullptr);
    ~IOrvView() override;

    virtual int viewId() const = 0;
    virtual QString trackingName() const = 0;
    virtual void showView();
    virtual void hideView();
    // The layout (top margin scaled), then createPages().
    virtual void initialize();
    // Passed on to the current page.
    virtual void activate();
    virtual void deactivate();
    // showPageById(), and the bar's button follows a navigable page.
    virtual void showPage(int pageId, bool logView);
    virtual void setConnectionAvailable(bool available);

    // The view takes the page. The first page added is the default page. A navigable page gets
    // a button with the title, the icon files' prefix and the style class.
    void addPage(IPage* page, const QByteArray& cssClass, const OrvTrString& title, const QString& iconName);
    // Makes the page current: the old one is hidden and deactivated, the new one activated when
    // the view is visible, then "Shown" is tracked when logView. navVisible (may be null) gets
    // the page's isNavigable(). An unknown id changes nothing.
    void showPageById(int pageId, bool logView, bool* navVisible = nullptr);
    // The page shown when the view is first shown: made current without activation or tracking.
    void showInitialPage(int pageId);
    void showDefaultPage();
    // resetOnLogout() of every page, then the default page without tracking.
    void resetPages();
    void initPagesOnLogin();
    void setNavBtnCssStyle(int pageId, const QByteArray& cssClass);

    IPage* currentPage() const { return m_currentPage; }
    IPage* page(int pageId) const { return m_pages.value(pageId); }
    QList<int> pageIds() const { return m_pages.keys(); }
    int defaultPageId() const { return m_defaultPageId; }
    // Null while the view has no navigable page.
    OrvNavBar* navBar() const { return m_navBar; }

protected:
    // Creates and adds the pages and names the initial one.
    virtual void createPages() = 0;
    virtual void createNavBar();

protected slots:
    void onNavBtnClicked(int id, int type);

protected:
    QVBoxLayout* m_layout = nullptr;
    QHash<int, IPage*> m_pages;
    IPage* m_currentPage = nullptr;
    int m_defaultPageId = 0;
    OrvNavBar* m_navBar = nullptr;
    INavBtnBuilder* m_navBtnBuilder = nullptr;
    int m_topMargin = 3;

private:
    IPage* findPage(int pageId) const;
    void updateNavBarVisibility(const IPage* page);
};
