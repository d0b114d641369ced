/*
 * Builds look objects, puts them into the core through install() and sets them up there. The skin
 * manager takes its scale from the core, so a scale has to be installed before it.
 */
#include "guitestlook.h"

#include <QApplication>

#include "gui/guiutils.h"
#include "gui/language/languagemanager.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"

namespace gui_test {

UiScale* GuiTestLook::installScale(float factor)
{
    UiScale* scale = install(new UiScale(factor));
    // Needs the scale already in the core, as createFont sizes by it: at factor 2 the 11 becomes
    // 22 pixels.
    QApplication::setFont(GuiUtils::createFont(11, false, false));
    return scale;
}

LanguageManager* GuiTestLook::installLanguage()
{
    LanguageManager* manager = install(new LanguageManager);
    manager->initialize();
    return manager;
}

void GuiTestLook::installStandardLook(float factor)
{
    installLanguage();
    installScale(factor);
}

SkinManager* GuiTestLook::installDefaultSkin()
{
    SkinManager* skin = install(new SkinManager(OrvDeskCore::instance()->getUiScale()));
    skin->applyColorScheme(QStringLiteral("default"));
    return skin;
}

void GuiTestLook::installStandardLookWithSkin()
{
    installStandardLook();
    installDefaultSkin();
}

void GuiTestLook::clear()
{
    // Runs from a copy with the member emptied, so the destructor's later clear() finds nothing to
    // undo twice.
    const QList<std::function<void()>> undo = m_undo;
    m_undo.clear();
    for (const auto& step : undo)
        step();
}

} // namespace gui_test
