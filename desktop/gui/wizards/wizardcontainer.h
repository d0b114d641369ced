#pragma once

#include "gui/orvwidgets/orvdlgcontainer.h"

class IOrvView;

// The frameless window of a wizard: one view whose pages are the wizard's steps, one page at a
// time, the inner frame sized for that page. While it is on screen the rest of the application
// (main window, tray icon and tray window) is hidden. GUI thread only.
class WizardContainer : public OrvDlgContainer
{
    Q_OBJECT
public:
    explicit WizardContainer(QWidget* parent = nullptr);
    ~WizardContainer() override;

    // Takes the view (the previous one is deleted), initialises and shows it inside the frame;
    // the title follows its current page, if it has one.
    void setView(IOrvView* view);
    IOrvView* view() const { return m_view; }
    // Sizes the frame for the page, shows it in the view and the window on top. Without a view
    // the window is only shown.
    void showPage(int pageId);
    // The same without showing the window; nothing without a view.
    void switchToPage(int pageId);
    void showWizard();
    void hideWizard();
    // The view's current page; without a view, the last page asked for with showPage().
    int currentPage() const;

    // Builds what the concrete wizard needs once every manager and window exists.
    virtual void initialize();
    // The window title for that page.
    virtual void updateTitle(int pageId);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void applyPage(int pageId);

    IOrvView* m_view = nullptr;
    int m_requestedPage = 0;
};
