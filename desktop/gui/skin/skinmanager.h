#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include "platform/linux/osthemes.h"

class QColor;
class UiScale;

namespace platform_linux {
class StyleObserver;
}

// The product look: reads a skin (named colours) into its table, fills the colours into the
// style-sheet template, scales the template's number tags and installs the result as the
// application's style sheet. Widgets that paint themselves read the same colours by id.
// Also passes changes of the system appearance on to the system-icon cache and the tray.
// GUI thread only.
class SkinManager : public QObject
{
    Q_OBJECT
public:
    explicit SkinManager(UiScale* scale, QObject* parent = nullptr);
    ~SkinManager() override;

    // Installs the style sheet built from the skin ":/skins/<name>"; emits skinChanged() on
    // success. On any failure the sheet installed before stays and nothing is emitted.
    void applyColorScheme(const QString& skinName);
    // The colour of a skin id written with its brackets ("[text]"); invalid when unknown.
    QColor getColor(const QString& id) const;
    os_themes::Themes getCurrentTheme() const;

signals:
    void skinChanged();
    void themeChanged(os_themes::Themes theme);

private slots:
    void onThemeChanged(os_themes::Themes theme);

private:
    // Tests reach the steps of applyColorScheme() and the template path through the GUI kit.
    friend class OrvDeskCoreTestAccess;

    bool loadSkin(const QString& skinName);
    bool loadSkinFromStr(const QString& skinText);
    void replaceCssColors(QString& css) const;
    bool scaleCssNumbers(QString& css) const;

    QHash<QString, QString> m_colors;
    UiScale* m_scale = nullptr;
    platform_linux::StyleObserver* m_styleObserver = nullptr;
    QString m_templatePath;
};
