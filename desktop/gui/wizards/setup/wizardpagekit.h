#pragma once

#include <QString>

class OrvButtonWidget;
class QLabel;
class QLineEdit;
class QSpacerItem;
class QWidget;
class WizardTitle;

// What the setup wizard's account and device pages build and do alike. GUI thread only.
namespace WizardPageKit {

// The class of their line edits; " error_box" is appended while an error pop-up points at one.
extern const QString LINE_EDIT_CLASS;
// A password's length in UTF-16 units, as the back end counts it.
constexpr int MIN_PASSWORD_LENGTH = 6;
constexpr int MAX_PASSWORD_LENGTH = 50;

bool isPasswordLengthValid(const QString& password);
// A fixed vertical gap of the design height (scaled).
QSpacerItem* fixedGap(int height);
// The general error's template with %1, %2 and %3 filled with the support numbers (Ireland,
// USA, USA toll-free), escaped for rich text.
QString withSupportPhones(const QString& text);

// A title-bar button: the icon after the text at the icon's own size, font 12 bold, blue text.
OrvButtonWidget* addTitleButton(WizardTitle* title, const char* objectName, const QString& iconPath);
// A label of the forms (font 12, bold or not).
QLabel* makeLabel(QWidget* parent, const char* objectName, bool bold);
// A line edit of the forms: fixed 230 x 30 (scaled), font 12, the line-edit class.
QLineEdit* makeLineEdit(QWidget* parent, const char* objectName, bool password);
// The skin's colour as #rrggbb; empty without a skin or for a name it lacks.
QString skinColor(const QString& name);
// Opens entry `link` of the back end's link table in the browser: only a valid http or https
// address; anything else (empty, file:, javascript:...) logs "Not valid url" and opens nothing.
void openBackendLink(int link);
// The wizard's settings window (language and proxy), modal, destroyed when it closes.
void runWizardSettings(QWidget* parent);
// After a failed sign-in: back to the signed-out state, the service signed out too.
void signOutAfterFailedSignIn();

} // namespace WizardPageKit
