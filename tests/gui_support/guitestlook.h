#pragma once

// Installs look objects (scale, language manager, skin manager, caches, a tracking manager) into
// the desktop core for one test and takes them out again, newest first, when it goes.

#include <QList>
#include <functional>

#include "orvdeskcoretestaccess.h"

namespace gui_test {

class GuiTestLook
{
public:
    GuiTestLook() = default;
    ~GuiTestLook() { clear(); }
    GuiTestLook(const GuiTestLook&) = delete;
    GuiTestLook& operator=(const GuiTestLook&) = delete;

    // Takes ownership; the object the core held before comes back (not deleted) at clear().
    template <typename T>
    T* install(T* object)
    {
        auto& slot = OrvDeskCoreTestAccess::slotOf<T>();
        auto* previous = slot;
        slot = object;
        m_undo.prepend([object, previous] {
            auto& s = OrvDeskCoreTestAccess::slotOf<T>();
            if (s == object)
                s = previous;
            delete object;
        });
        return object;
    }

    // The scale at the factor and the application font from it, as the core sets them.
    UiScale* installScale(float factor);
    // An initialised language manager (the saved language, else English), installed as the
    // application's translator until it goes.
    LanguageManager* installLanguage();
    // The core's look in its order: language manager, scale, application font.
    void installStandardLook(float factor = 1.0f);
    // A skin manager on the installed scale with the default skin applied (style sheet and colours).
    SkinManager* installDefaultSkin();
    // The standard look and a skin manager with the default skin applied.
    void installStandardLookWithSkin();

    void clear();

private:
    QList<std::function<void()>> m_undo;
};

} // namespace gui_test
