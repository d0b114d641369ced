#pragma once

#include <QFrame>
#include <QString>

// One screen of the application, living in a view (IOrvView). Pages are created hidden; their
// view makes them current, and tells them when they become visible (activate) and stop being
// visible (deactivate), on sign-out and sign-in and when the service connection comes and goes.
class IPage : public QFrame
{
    Q_OBJECT
public:
    explicit IPage(QWidget* parent = nullptr);
    ~IPage() override = default;

    virtual int pageId() const = 0;
    virtual QString trackingName() const = 0;
    // A navigable page has a button in its view's sub-navigation bar, which is visible exactly
    // while a navigable page is current.
    virtual bool isNavigable() const = 0;
    virtual void retranslate() = 0;
    // The page became the visible page of a visible view: connect to services and refresh here.
    virtual void activate() {}
    virtual void deactivate() {}
    // Back to the signed-out state: drop every account's data.
    virtual void resetOnLogout() {}
    virtual void initOnLogin() {}
    virtual void setConnectionAvailable(bool available) { Q_UNUSED(available) }

signals:
    // Wizard pages move through their wizard with these.
    void navigateToNextPage();
    void navigateToPrevPage();

protected:
    void changeEvent(QEvent* event) override;
};
