/*
 * Tracks one pressed and one hovered cell as persistent indexes, which follow moved rows and turn
 * invalid when their cell is removed; write() updates them and read() derives the look from both.
 */
#include "gui/models/cellmousestate.h"

bool CellMouseState::write(const QModelIndex& index, int value, const Announce& announce)
{
    switch (value) {
    case 1:
        m_pressed = index;
        announce(index);
        return true;
    case 2:
        if (m_hovered != index) {
            m_hovered = index;
            announce(index);
        }
        return true;
    case 0:
        if (m_pressed.isValid() && m_pressed != index)
            announce(m_pressed);
        m_pressed = QPersistentModelIndex();
        m_hovered = index;
        announce(index);
        return true;
    default: return false;
    }
}

int CellMouseState::read(const QModelIndex& index) const
{
    if (!index.isValid())
        return 0;
    if (m_pressed == index)
        return m_hovered == index ? 1 : 2;
    // Press A, then move to B: A reads 2 and B reads 0; after a release over B, B reads 2.
    if (m_hovered == index)
        return m_pressed.isValid() ? 0 : 2;
    return 0;
}

void CellMouseState::reset(const Announce& announce)
{
    // Copied and cleared before announcing, so a callback that calls read() already gets 0.
    const QPersistentModelIndex hovered = m_hovered;
    const QPersistentModelIndex pressed = m_pressed;
    m_hovered = QPersistentModelIndex();
    m_pressed = QPersistentModelIndex();
    for (const QPersistentModelIndex& cell : {hovered, pressed}) {
        if (cell.isValid())
            announce(cell);
    }
}
