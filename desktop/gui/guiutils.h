#pragma once

#include <QDateTime>
#include <QFont>
#include <QIcon>
#include <QMargins>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QVariant>

#include "ipc/ipcmessagetypes.h"
#include "utils/utils.h"

class QHeaderView;
class QWidget;

// Stateless helpers every window builds and styles its widgets with. GUI thread only.
namespace GuiUtils {

// A font of the application's family at a pixel size scaled by the core's scale (unscaled
// while the core has none).
QFont createFont(int pixelSize, bool bold, bool underline);
// The design size through the core's scale; unscaled while the core has none.
int scaled(int value);
// Sets the style class ("class" property, blank-separated names) and repolishes the widget.
void setCssClass(QWidget* widget, const QVariant& cssClass);
// Unpolish and polish, so a changed dynamic property the style sheet tests takes effect.
void repolish(QWidget* widget);
// The SVG stretched over the whole pixmap; a negative width or height means the SVG's own
// size, scaled. A null pixmap when the file does not load.
QPixmap svgToPixmap(const QString& svgPath, const QSize& size = QSize());
// The down arrow of the drop-down buttons, with its disabled look; size gets the pixmap's size.
QIcon navigateDownIcon(QSize* size);
// Columns start at their content width and stay resizable by the user.
void fitSectionsToContents(QHeaderView* header);
// Rounded up to whole pixels.
int textWidth(const QString& text, const QFont& font);
int textHeight(const QFont& font);
// Shape check only: an at sign, and the last '.' after the first at sign.
bool isValidEmail(const QString& text);
// The part before the first at sign; the whole text when there is none. The core's readers
// need it too, so it lives with the shared utilities.
inline QString getEmailUserName(const QString& email)
{
    return Utils::getEmailUserName(email);
}
// The text in a paragraph of that line height in percent (rich-text labels use 125).
QString withLineHeight(const QString& text, int lineHeightPercent);
// A user action on a widget or dialog, at level 5, to the core's tracking manager (skipped while
// the core has none).
void logUsageEvent(const QString& category, const QString& action, const QString& label = QString());
// The top-level window at the global position; for a dialog frame the margins become its
// transparent border (shadow margins), otherwise they are left as they were.
QWidget* topLevelAt(const QPoint& globalPos, QMargins& margins);
// The work area of the screen that shows the widget (the primary screen's for none).
QRect availableGeometry(const QWidget* widget);
// Written and read with the English locale whatever the system's: "1,234,567".
QString toEnglishString(quint64 number);
// The size as the core's language manager writes it (LanguageManager::sizeToString, not rounded);
// the plain number of bytes while the core has none.
QString sizeToString(quint64 bytes);
// The time alone for today, else date and time, as the core's language manager writes it
// (LanguageManager::timeOrDateTimeToString); the system's short date and time while it has none.
QString timeOrDateTimeToString(const QDateTime& dateTime);
// 0 and the flag cleared for a text that is no number.
int toEnglishInt(const QString& text, bool* ok = nullptr);
// 0 for an empty password; else 25 per kind met (digit, lower case, upper case, 8 or more
// characters), at least 25.
int passwordStrength(const QString& password);
// The file manager's name of the location's writable folder; empty when it has none.
QString getStandardLocationName(QStandardPaths::StandardLocation location);
// The text before the last native separator; the whole path when it has none.
QString getParentPath(const QString& path);
// Desktop, downloads, documents, music, pictures and movies: special-folder tag (key 0) and
// folder in tag form (key 1).
BackupShortcutDataList getDefaultBackupShortcuts();

} // namespace GuiUtils
