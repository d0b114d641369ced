#pragma once

#include <QModelIndexList>
#include <QPersistentModelIndex>

// The pressed and the hovered cell that item delegates write through the mouse-state role:
// 1 press, 2 move, 0 release. Reads 1 for the pressed cell under the mouse, 2 for a pressed cell
// the mouse has left or the hovered cell while nothing is pressed, else 0.
class CellMouseState
{
public:
    // False for any other value (nothing changes). `changed` receives the cells whose look
    // changed, in the order they are to be announced.
    bool write(const QModelIndex& index, int value, QModelIndexList* changed);
    int read(const QModelIndex& index) const;
    // Forgets both cells; the valid ones of hovered and pressed, in that order.
    QModelIndexList reset();

private:
    QPersistentModelIndex m_pressed;
    QPersistentModelIndex m_hovered;
};
