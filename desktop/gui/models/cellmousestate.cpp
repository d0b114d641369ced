#include "gui/models/cellmousestate.h"

bool CellMouseState::write(const QModelIndex& index, int value, QModelIndexList* changed)
{
    switch (value) {
    case 1:
        m_pressed = index;
        changed->append(index);
        return true;
    case 2:
        if (m_hovered != index) {
            m_hovered = index;
            changed->append(index);
        }
        return true;
    case 0:
        if (m_pressed.isValid() && m_pressed != index)
            changed->append(m_pressed);
        m_pressed = QPersistentModelIndex();
        m_hovered = index;
        changed->append(index);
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
    if (m_hovered == index)
        return m_pressed.isValid() ? 0 : 2;
    return 0;
}

QModelIndexList CellMouseState::reset()
{
    QModelIndexList cells;
    for (const QPersistentModelIndex& cell : {m_hovered, m_pressed}) {
        if (cell.isValid())
            cells.append(cell);
    }
    m_hovered = QPersistentModelIndex();
    m_pressed = QPersistentModelIndex();
    return cells;
}
