#pragma once

#include <QString>

#include "xwidget.h"

class DesktopStack;

// A combo box of orvdesktop as a user drives it: a click opens its list, a pop-up window of its
// own that must map with its rows laid out; a click on a row picks it and closes the list.
class XComboBox
{
public:
    explicit XComboBox(DesktopStack& stack) : m_stack(stack) {}

    // Clicks the combo box; its list once the pop-up is viewable next to the combo box and the
    // rows that fit (six at most, the others scroll; up to six whole, with no scroll bar) show in
    // it. Invalid (the stack's error() says why) otherwise.
    XWidget open(const QString& combo);
    // Clicks the row of the open list; true once the list is gone and the combo box shows text.
    bool pick(const QString& combo, int row, const QString& text);

private:
    XWidget failed(const QString& message);

    DesktopStack& m_stack;
};
