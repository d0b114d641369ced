#pragma once

#include <QModelIndexList>
#include <QPersistentModelIndex>

#include <functional>

// The pressed and the hovered cell that item delegates write through the mouse-state role:
// 1 press, 2 move, 0 release. Reads 1 for the pressed cell under the mouse, 2 for a pressed cell
// the mouse has left or the hovered cell while nothing is pressed, else 0.
class CellMouseState
{
public:
    using Announce = std::function<void(const QModelIndex& cell)>;

    // False for any other value (nothing changes). Every cell whose look changed is announced,
    // in order.
    bool write(const QModelIndex& index, int value, const Announce& announce);
    int read(const QModelIndex& index) const;
    // The cell in which the button went down, until its release.
    QModelIndex pressed() const { return m_pressed; }
    // Forgets both cells, announcing the valid ones of hovered and pressed, in that order.
    void reset(const Announce& announce);

private:
    QPersistentModelIndex m_pressed;
    QPersistentModelIndex m_hovered;
};
