#include "gui/skin/skinmanager.h"

#include <QApplication>
#include <QColor>
#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "gui/skin/uiscale.h"
#include "platform/linux/icongrabber.h"
#include "platform/linux/styleobserver.h"

namespace {

const QString kSkinFolder = QStringLiteral(":/skins/");

// The file's text as UTF-8, cut at the first NUL byte.
QString readText(QFile& file)
{
    QByteArray data = file.readAll();
    file.close();
    const int nul = data.indexOf('\0');
    if (nul >= 0)
        data.truncate(nul);
    return QString::fromUtf8(data);
}

} // namespace

SkinManager::SkinManager(UiScale* scale, QObject* parent)
    : QObject(parent),
      m_scale(scale),
      m_styleObserver(new platform_linux::StyleObserver(this)),
      m_templatePath(QStringLiteral(":/orvane.qcss"))
{
    connect(m_styleObserver, &platform_linux::StyleObserver::themeChanged, this, &SkinManager::onThemeChanged);
    IconGrabber::setTheme(m_styleObserver->getCurrentTheme());
}

SkinManager::~SkinManager() = default;

void SkinManager::applyColorScheme(const QString& skinName)
{
    if (!loadSkin(skinName))
        return;

    QFile file(m_templatePath);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "Cannot open tmpl file [" << file.errorString() << "]";
        return;
    }
    QString css = readText(file);
    replaceCssColors(css);
    // A half-scaled sheet would give a mixed look: keep the one installed before.
    if (!scaleCssNumbers(css))
        return;
    qApp->setStyleSheet(css);
    emit skinChanged();
}

QColor SkinManager::getColor(const QString& id) const
{
    const auto it = m_colors.constFind(id);
    return it == m_colors.constEnd() ? QColor() : QColor(it.value());
}

os_themes::Themes SkinManager::getCurrentTheme() const
{
    return m_styleObserver->getCurrentTheme();
}

void SkinManager::onThemeChanged(os_themes::Themes theme)
{
    IconGrabber::setTheme(theme);
    emit themeChanged(theme);
}

bool SkinManager::loadSkin(const QString& skinName)
{
    if (skinName.isEmpty())
        return false;
    const QString path = kSkinFolder + skinName;
    if (!QFile::exists(path)) {
        qWarning() << "Skin file" << path << "does not exists.";
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "Cannot open the skin file.";
        return false;
    }
    return loadSkinFromStr(readText(file));
}

bool SkinManager::loadSkinFromStr(const QString& skinText)
{
    if (skinText.isEmpty())
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(skinText.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        qWarning() << error.errorString();
        return false;
    }
    const QJsonArray entries = document.array();
    if (entries.isEmpty()) {
        qWarning() << "Empty array.";
        return false;
    }
    m_colors.clear();
    for (int i = 0; i < entries.size(); ++i) {
        const QJsonObject entry = entries.at(i).toObject();
        if (entry.isEmpty()) {
            qWarning() << "Empty object at" << i;
            return false;
        }
        m_colors.insert(entry.value(QLatin1String("id")).toString(), entry.value(QLatin1String("color")).toString());
    }
    return true;
}

void SkinManager::replaceCssColors(QString& css) const
{
    for (auto it = m_colors.constBegin(); it != m_colors.constEnd(); ++it)
        css.replace(it.key(), it.value(), Qt::CaseSensitive);
}

bool SkinManager::scaleCssNumbers(QString& css) const
{
    int open = css.indexOf(QLatin1Char('<'));
    int close = css.indexOf(QLatin1Char('>'));
    if (open < 0)
        return true;
    while (close >= 0) {
        if (close < open) {
            qWarning() << "ERROR: No open num tag for the close tag at" << close;
            return false;
        }
        const QString inner = css.mid(open + 1, close - open - 1);
        bool ok = false;
        const int number = inner.toInt(&ok);
        if (!ok) {
            qWarning() << "ERROR: Cannot convert a css template string to number" << inner;
            return false;
        }
        const int scaled = m_scale ? m_scale->scale(number) : number;
        css.replace(open, close - open + 1, QString::number(scaled));
        open = css.indexOf(QLatin1Char('<'));
        close = css.indexOf(QLatin1Char('>'));
        if (open < 0)
            return true;
    }
    qWarning() << "ERROR: Open number tag at idx" << open << "No close number tag";
    return false;
}
