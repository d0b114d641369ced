#pragma once

#include "gui/orvwidgets/orvdlgcontainer.h"
#include "gui/orvwidgets/orvnavbar/mainnavbtnbuilder.h"

class IPage;
class OrvViewsStack;

// The help-desk window: the views "Support" (41), "New Ticket" (42) and "My Tickets" (43, with
// the unread badge) in a views stack. Created once by the core; hiding it keeps its view and
// page. Other windows open it with showView(view, page); the pages move it with the three-
// argument form, which neither shows nor raises it. GUI thread only.
class SupportWindow : public OrvDlgContainer
{
    Q_OBJECT
public:
    explicit SupportWindow(QWidget* parent = nullptr);
    ~SupportWindow() override;

    // Switches with tracking, then shows, raises and activates the window.
    void showView(int viewId, int pageId);
    // Switches only; page 0 keeps the view's current page.
    void showView(int viewId, int pageId, bool logView);
    void showViewDefaultPage(int viewId);
    // Shows the window as it was left, raised and active.
    void showWindow();
    IPage* getPage(int viewId, int pageId) const;
    IPage* getCurrentPage(int viewId) const;
    // Every page drops its data and view 41 is shown again.
    void resetViews();

    OrvViewsStack* viewsStack() const { return m_viewsStack; }
    QString trackingName() const override { return QStringLiteral("SupportWindow"); }

private slots:
    void onSupportNewMessages(int count);
    void initViewsOnLogin(uint errCode);

private:
    OrvViewsStack* m_viewsStack = nullptr;
    MainNavBtnBuilder m_navBtnBuilder;
};
