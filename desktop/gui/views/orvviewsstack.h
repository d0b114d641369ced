#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QWidget>

#include "gui/orvwidgets/orvtrstring.h"

class INavBtnBuilder;
class IOrvView;
class OrvNavBar;
class QVBoxLayout;

// The content area of a window with several views: a navigation bar with one button per view
// (and action buttons, whose clicks go to the window), and below it the views, exactly one of
// them current and visible. Keeps no history: only the current and the default (first added)
// view. Navigation is reported to usage tracking at level 5. GUI thread only.
class OrvViewsStack : public QWidget
{
    Q_OBJECT
public:
    explicit OrvViewsStack(QWidget* parent = nullptr);
    ~OrvViewsStack() override;

    // The window keeps the builder.
    void setNavBtnBuilder(INavBtnBuilder* builder);
    // The stack takes the view (a null view is ignored); align 0 puts its button with the left
    // group in the order of adding, any other value at the right end.
    void addView(IOrvView* view, int align, const OrvTrString& title, const QString& iconName,
                 const QByteArray& cssClass);
    // The same; the button carries a counter badge when withOverlay.
    void addView(IOrvView* view, int align, const OrvTrString& title, const QString& iconName, bool withOverlay,
                 const QByteArray& cssClass);
    // A button whose clicks are re-emitted as actionBtnClicked(btnId).
    void addActionButton(int btnId, int align, const OrvTrString& title, const QString& iconName,
                         const QByteArray& cssClass);

    // Makes the view current (the old one hidden and deactivated, the new one activated and
    // shown); "Shown" of its current page is tracked when both flags are set and the view was
    // not current. Null for an unknown id, which changes nothing.
    IOrvView* switchToView(int viewId, bool logView, bool logCurrentPage);
    // Switches, checks the view's button and, for a page id other than 0, shows that page.
    void showView(int viewId, int pageId, bool logView);
    // The default view on its default page, without tracking.
    void showDefaultView();
    void showViewDefaultPage(int viewId);
    void setViewNavBtnCssStyle(int viewId, int pageId, const QByteArray& cssClass);
    void setNavOverlayValue(int btnId, int value);
    void setNavViewButtonEnabled(int btnId, bool enabled);
    void setConnectionAvailable(bool available);
    // Every view resets its pages, then as showDefaultView().
    void resetViews();
    void initViewsOnLogin();

    IOrvView* currentView() const { return m_currentView; }
    IOrvView* view(int viewId) const { return m_views.value(viewId); }
    int defaultViewId() const { return m_defaultViewId; }
    OrvNavBar* navBar() const { return m_wNavBar; }

signals:
    void actionBtnClicked(int btnId);

private slots:
    void onNavBtnClicked(int id, int type);
    void applyColorScheme();

private:
    QVBoxLayout* m_vlStackLayout = nullptr;
    OrvNavBar* m_wNavBar = nullptr;
    IOrvView* m_currentView = nullptr;
    QHash<int, IOrvView*> m_views;
    int m_defaultViewId = 0;
};
