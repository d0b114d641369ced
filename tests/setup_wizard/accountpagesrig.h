#pragma once

// What the account-page tests share: a host dialog (the wizard is one, and Return reaches the
// default button through it), the pages' named children and the pop-up's state.

#include <QDialog>
#include <QLineEdit>
#include <QString>
#include <QVBoxLayout>

#include "dialogdriver.h"
#include "gui/tooltips/fielderrorpopup.h"
#include "gui/tooltips/tooltipcontainer.h"
#include "gui/tooltips/tooltipmessage.h"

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

} // namespace account_test
