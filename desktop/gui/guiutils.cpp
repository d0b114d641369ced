#include "gui/guiutils.h"

#include <QApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLocale>
#include <QPainter>
#include <QRegExp>
#include <QScreen>
#include <QStyle>
#include <QSvgRenderer>
#include <QWidget>

#include <cmath>
#include <memory>

#include "gui/language/languagemanager.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvdlgcontainer.h"
#include "gui/skin/uiscale.h"
#include "orvguiconstants.h"
#include "pathtags/tagmanager.h"
#include "tracking/trackingmanager.h"
#include "platform/linux/utils.h"
#include "startup/startupmanager.h"

namespace {

const QString LINE_HEIGHT_TEMPLATE = QStringLiteral("<p style=\"line-height:%1%\">%2</p> ");
const QRegExp DIGIT_PATTERN(QStringLiteral(".*\\d.*"));

const QLocale& englishLocale()
{
    static const QLocale locale(QLocale::English);
    return locale;
}

} // namespace

QFont GuiUtils::createFont(int pixelSize, bool bold, bool underline)
{
    const UiScale* uiScale = OrvDeskCore::instance()->getUiScale();
    QFont font(DEFAULT_FONT_FAMILY);
    font.setPixelSize(uiScale ? uiScale->scale(pixelSize) : pixelSize);
    font.setWeight(bold ? 75 : 50);
    font.setUnderline(underline);
    return font;
}

int GuiUtils::scaled(int value)
{
    const UiScale* uiScale = OrvDeskCore::instance()->getUiScale();
    return uiScale ? uiScale->scale(value) : value;
}

void GuiUtils::setCssClass(QWidget* widget, const QVariant& cssClass)
{
    if (!widget)
        return;
    widget->setProperty("class", cssClass);
    repolish(widget);
}

void GuiUtils::repolish(QWidget* widget)
{
    if (!widget)
        return;
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

QIcon GuiUtils::navigateDownIcon(QSize* size)
{
    QIcon icon;
    const QPixmap arrow = svgToPixmap(QStringLiteral(":/common/navigate_down_16_16.svg"));
    if (size)
        *size = arrow.size();
    icon.addPixmap(arrow, QIcon::Normal, QIcon::Off);
    const QPixmap disabledArrow = svgToPixmap(QStringLiteral(":/common/navigate_down_disabled_16_16.svg"));
    if (!disabledArrow.isNull())
        icon.addPixmap(disabledArrow, QIcon::Disabled, QIcon::Off);
    return icon;
}

QPixmap GuiUtils::svgToPixmap(const QString& svgPath, const QSize& size)
{
    QSvgRenderer renderer(svgPath);
    if (!renderer.isValid())
        return QPixmap();
    QSize target = size;
    if (size.width() < 0 || size.height() < 0) {
        const UiScale* uiScale = OrvDeskCore::instance()->getUiScale();
        target = uiScale ? uiScale->scale(renderer.defaultSize()) : renderer.defaultSize();
    }
    QPixmap pixmap(target);
    if (pixmap.isNull())
        return pixmap;
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(pixmap.rect()));
    return pixmap;
}

void GuiUtils::fitSectionsToContents(QHeaderView* header)
{
    if (!header)
        return;
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->resizeSections(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(QHeaderView::Interactive);
}

int GuiUtils::textWidth(const QString& text, const QFont& font)
{
    return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

int GuiUtils::textHeight(const QFont& font)
{
    return int(std::ceil(QFontMetricsF(font).height()));
}

bool GuiUtils::isValidEmail(const QString& text)
{
    const int at = text.indexOf(QLatin1Char('@'));
    return at >= 0 && text.lastIndexOf(QLatin1Char('.')) > at;
}

QString GuiUtils::withLineHeight(const QString& text, int lineHeightPercent)
{
    // The percentage first, so a "%1" in the text stays as written.
    return LINE_HEIGHT_TEMPLATE.arg(lineHeightPercent).arg(text);
}

void GuiUtils::logUsageEvent(const QString& category, const QString& action, const QString& label)
{
    if (TrackingManager* tracker = OrvDeskCore::instance()->getTrackingManager())
        tracker->logEvent(5, category, action, label);
}

QWidget* GuiUtils::topLevelAt(const QPoint& globalPos, QMargins& margins)
{
    QWidget* window = QApplication::topLevelAt(globalPos);
    if (auto* dialog = qobject_cast<OrvDlgContainer*>(window))
        margins = dialog->shadowMargins();
    return window;
}

QRect GuiUtils::availableGeometry(const QWidget* widget)
{
    const QScreen* screen = widget ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QString GuiUtils::toEnglishString(quint64 number)
{
    return englishLocale().toString(qulonglong(number));
}

QString GuiUtils::sizeToString(quint64 bytes)
{
    const LanguageManager* language = OrvDeskCore::instance()->getLanguageManager();
    return language ? language->sizeToString(bytes, false) : QString::number(bytes);
}

QString GuiUtils::timeOrDateTimeToString(const QDateTime& dateTime)
{
    if (const LanguageManager* language = OrvDeskCore::instance()->getLanguageManager())
        return language->timeOrDateTimeToString(dateTime);
    return QLocale::system().toString(dateTime, QLocale::ShortFormat);
}

int GuiUtils::toEnglishInt(const QString& text, bool* ok)
{
    bool read = false;
    const int value = englishLocale().toInt(text, &read);
    if (ok)
        *ok = read;
    return read ? value : 0;
}

int GuiUtils::passwordStrength(const QString& password)
{
    if (password.isEmpty())
        return 0;
    int score = 0;
    if (DIGIT_PATTERN.exactMatch(password))
        score += 25;
    if (password != password.toUpper())
        score += 25;
    if (password != password.toLower())
        score += 25;
    if (password.size() >= 8)
        score += 25;
    return score == 0 ? 25 : score;
}

QString GuiUtils::getStandardLocationName(QStandardPaths::StandardLocation location)
{
    return platform_linux::Utils::getStandardLocationName(location);
}

QString GuiUtils::getParentPath(const QString& path)
{
    const int last = path.lastIndexOf(QDir::separator());
    return last < 0 ? path : path.left(last);
}

BackupShortcutDataList GuiUtils::getDefaultBackupShortcuts()
{
    // Before the core has its tag manager, one of our own gives the same tags.
    const TagManager* tags = OrvDeskCore::instance()->getTagManager();
    return StartUpManager::standardFolderShortcuts(tags ? *tags : TagManager());
}
