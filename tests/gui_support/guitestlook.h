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
        T*& slot = OrvDeskCoreTestAccess::slotOf<T>();
        T* previous = slot;
        slot = object;
        m_undo.prepend([object, previous] {
            T*& s = OrvDeskCoreTestAccess::slotOf<T>();
            if (s == object)
                s = previous;
            delete object;
        });
        return object;
    }

    // The scale at the factor and the application font from it, as the core sets them.
    UiScale* installScale(float factor);

    void clear();

private:
    QList<std::function<void()>> m_undo;
};

} // namespace gui_test
