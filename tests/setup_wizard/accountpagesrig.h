#pragma once

// What the account-page tests share: a host dialog (the wizard is one, and Return reaches the
// default button through it), the pages' named children and the pop-up's state.

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QUrl>
#include <QVBoxLayout>

#include "dialogdriver.h"
#include "gui/tooltips/fielderrorpopup.h"
#include "gui/tooltips/tooltipcontainer.h"
#include "gui/tooltips/tooltipmessage.h"
#include "screenshots.h"
#include "startup/istartupui.h"

namespace account_test {

// A visible dialog holding one page.
class PageHost : public QDialog
{
public:
    explicit PageHost(QWidget* page)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page);
        page->show();
        show();
    }
};

// The start-up chain's windows, for a chain that only reports sign-in results: the wizard
// pages it asks for are noted.
class NoStartUpUi : public IStartUpUi
{
public:
    void showSplash(const QString&) override {}
    void deleteSplash() override {}
    int execErrorDialog() override { return -1; }
    bool isWizardVisible() const override { return true; }
    void showWizardPage(int pageId) override { pages << pageId; }
    void hideWizard() override {}
    void setWizardStartupCompleted(int) override {}
    void showMainWindow() override {}
    void showTrayIcon() override {}
    void resetApp() override {}
    void closeApp() override {}
    QList<int> pages;
};

// Captures what the pages hand to the desktop's URL opener (QDesktopServices::setUrlHandler).
class UrlSink : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

inline QLineEdit* edit(QWidget* page, const char* name)
{
    return gui_test::namedChild<QLineEdit>(*page, name);
}

inline bool hasErrorLook(QWidget* field)
{
    return field->property("class").toString().endsWith(QLatin1String(" error_box"));
}

struct PopupState
{
    bool visible = false;
    bool arrow = false;
    QString title;
    QString text;
};

inline PopupState popupState(const FieldErrorPopup* popup)
{
    return {popup->isVisible(), popup->container()->isArrowVisible(), popup->message()->getErrorText(),
            popup->message()->getErrorDesc()};
}

// The page with the pop-up drawn where it stands (it is a window of its own).
inline bool savePagePicture(QWidget* page, const FieldErrorPopup* popup, const QString& name)
{
    // Texts set just now are laid out first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QPoint origin = page->mapToGlobal(QPoint(0, 0));
    QRect area(QPoint(0, 0), page->size());
    QPixmap popupPicture;
    QPoint popupAt;
    if (popup && popup->isVisible()) {
        popupPicture = popup->container()->grab();
        popupAt = popup->container()->pos() - origin;
        area = area.united(QRect(popupAt, popupPicture.size()));
    }
    QPixmap picture(area.size());
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.drawPixmap(-area.topLeft(), page->grab());
        if (!popupPicture.isNull())
            painter.drawPixmap(popupAt - area.topLeft(), popupPicture);
    }
    return picture.save(QDir(gui_test::screenshotFolder()).filePath(name + QStringLiteral(".png")));
}

} // namespace account_test
