/*
 * Free functions for building and running wizard pages: ready-styled labels, inputs, gaps and
 * title buttons, plus a few actions such as opening a link or the settings window. They keep no
 * state of their own and fetch the core's services on each call. Sizes given in pixels pass
 * through GuiUtils::scaled().
 */
#include "gui/wizards/setup/wizardpagekit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSpacerItem>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvbuttonwidget.h"
#include "gui/settings/settingswindow.h"
#include "gui/skin/skinmanager.h"
#include "gui/wizards/wizardtitle.h"
#include "ipc/ipccommunicator.h"
#include "netutils/weblink.h"
#include "settings/settingsmanager.h"
#include "settings/supportphones.h"

namespace WizardPageKit {

const QString LINE_EDIT_CLASS = QStringLiteral("orv_text orv_border orv_line_edit");

// Both limits are allowed values. size() counts UTF-16 units, so a character such as an emoji can
// count as two.
bool isPasswordLengthValid(const QString& password)
{
    return password.size() >= MIN_PASSWORD_LENGTH && password.size() <= MAX_PASSWORD_LENGTH;
}

// A spacer item has no parent; the layout it is added to takes ownership.
QSpacerItem* fixedGap(int height)
{
    return new QSpacerItem(GuiUtils::scaled(20), GuiUtils::scaled(height), QSizePolicy::Minimum, QSizePolicy::Fixed);
}

QString withSupportPhones(const QString& text)
{
    const SupportPhones phones = SupportPhones::read(OrvDeskCore::instance()->getSettingsManager());
    // The markers are filled in ascending order: Irish, US, then toll-free number. All are
    // replaced in one pass, so a "%" inside a number is not taken for a marker. Escaping keeps the
    // numbers plain text within HTML.
    return text.arg(phones.ireland.toHtmlEscaped(), phones.usa.toHtmlEscaped(), phones.usaTollFree.toHtmlEscaped());
}

OrvButtonWidget* addTitleButton(WizardTitle* title, const char* objectName, const QString& iconPath)
{
    auto* button = new OrvButtonWidget(title);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setIconPosition(OrvButtonWidget::IconRight);
    button->setIcon(iconPath, QSize());
    button->setFont(GuiUtils::createFont(12, true, false));
    GuiUtils::setCssClass(button, QStringLiteral("orv_blue_text"));
    GuiUtils::setCssClass(button->textLabel(), QStringLiteral("orv_blue_text"));
    title->addButton(button);
    return button;
}

QLabel* makeLabel(QWidget* parent, const char* objectName, bool bold)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setFont(GuiUtils::createFont(12, bold, false));
    return label;
}

QLineEdit* makeLineEdit(QWidget* parent, const char* objectName, bool password)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(objectName));
    edit->setFixedSize(GuiUtils::scaled(230), GuiUtils::scaled(30));
    edit->setFont(GuiUtils::createFont(12, false, false));
    if (password)
        edit->setEchoMode(QLineEdit::Password);
    GuiUtils::setCssClass(edit, LINE_EDIT_CLASS);
    return edit;
}

// Gives the colour as "#rrggbb", without its alpha, or an empty string if there is no skin manager
// or the colour is invalid.
QString skinColor(const QString& name)
{
    const SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    const QColor color = skin ? skin->getColor(name) : QColor();
    return color.isValid() ? color.name() : QString();
}

void openBackendLink(int link)
{
    const SettingsManager* settings = OrvDeskCore::instance()->getSettingsManager();
    WebLink::open(settings ? settings->backendLinks().value(link) : QString());
}

void runWizardSettings(QWidget* parent)
{
    // Deleted with its parent when that goes during exec().
    QPointer<SettingsWindow> window = new SettingsWindow(parent, 1);
    window->exec();
    // Null if the parent already deleted the window, which makes this harmless; a plain pointer
    // would be deleted twice.
    delete window.data();
}

void signOutAfterFailedSignIn()
{
    OrvDeskCore* core = OrvDeskCore::instance();
    // The communicator is fetched after the reset, so no pointer from before it is used; without
    // one, no logout is sent.
    core->reset();
    if (IpcCommunicator* ipc = core->getIpcCommunicator())
        ipc->logout();
}

} // namespace WizardPageKit
