/*
 * Opens a drop-down list by a click, checks how it is laid out, and picks a row from it. pick()
 * clicks in a list that is already showing, so open() comes first. The widget rectangles come from
 * the stack's widget list and the pop-up's from the X server, and open() compares the two.
 * Failures are left in the stack's error().
 */
#include "xcombobox.h"

#include "desktopstack.h"

namespace {
constexpr int kVisibleRows = 6;
// Pixels between the combo box and its list that still count as touching.
constexpr int kTouch = 2;

QString listOf(const QString& combo)
{
    return combo + QStringLiteral("/QListView");
}
} // namespace

// Lets open() record a message in the stack and return an invalid widget in one statement.
XWidget XComboBox::failed(const QString& message)
{
    m_stack.fail(message);
    return XWidget();
}

XWidget XComboBox::open(const QString& combo)
{
    // Taken before the click, so the placement check below uses the combo box's rectangle from
    // when its list was still closed.
    const XWidget button = m_stack.waitForWidget(combo);
    if (!button.isValid() || !m_stack.clickWidget(combo))
        return XWidget();
    const XWidget list = m_stack.waitForWidget(listOf(combo), DesktopStack::kWaitMs, [](const XWidget& w) {
        // Waits for the last row that should show to be laid out: index 2 of 3 rows, index 5 of
        // 10. An empty list keeps waiting until the timeout.
        const int shown = qMin(w.rows.size(), kVisibleRows);
        return shown > 0 && !w.rows.at(shown - 1).rect.isNull() && !w.rect.isEmpty();
    });
    if (!list.isValid() || !m_stack.screen().waitForViewable(list.window, true, DesktopStack::kWaitMs))
        return XWidget();
    // The pop-up window holds the whole list.
    const QRect popup = m_stack.screen().geometry(list.window);
    // A failed geometry read gives a null rectangle, which contains nothing, so it ends here too,
    // reported as 0x0.
    if (!popup.contains(list.rect))
        return failed(QStringLiteral("the list of %1 (%2x%3) lies outside its pop-up (%4x%5)")
                          .arg(combo)
                          .arg(list.rect.width())
                          .arg(list.rect.height())
                          .arg(popup.width())
                          .arg(popup.height()));
    // Up to six rows the list shows every one whole, with no scroll bar over them.
    if (list.rows.size() <= kVisibleRows) {
        for (const XWidget::Row& row : list.rows) {
            if (row.rect.height() != list.rows.first().rect.height() || !list.rect.contains(row.rect))
                return failed(QStringLiteral("a row of the list of %1 is cut").arg(combo));
        }
        if (!m_stack.widgets(listOf(combo) + QStringLiteral("/QScrollBar")).isEmpty())
            return failed(QStringLiteral("the list of %1 shows a scroll bar over its rows").arg(combo));
    }
    // It drops down from the combo box (or up, where the window has no room below).
    const bool below = qAbs(popup.top() - (button.rect.bottom() + 1)) <= kTouch;
    // QRect::bottom() is the last pixel row inside the rectangle, hence the 1. A box with top 100
    // and height 30 has bottom 129, so a list below should start at 130 and one above should end
    // at 99, give or take kTouch.
    const bool above = qAbs(popup.bottom() - (button.rect.top() - 1)) <= kTouch;
    // Sideways some overlap is enough; the edges need not line up.
    if ((!below && !above) || popup.right() < button.rect.left() || popup.left() > button.rect.right())
        return failed(QStringLiteral("the list of %1 is at %2,%3, away from the combo box at %4,%5")
                          .arg(combo)
                          .arg(popup.x())
                          .arg(popup.y())
                          .arg(button.rect.x())
                          .arg(button.rect.y()));
    return list;
}

bool XComboBox::pick(const QString& combo, int row, const QString& text)
{
    // The list must be gone before the text counts: when the picked row was already the current
    // one, the combo box shows that text from the start.
    return m_stack.clickRow(listOf(combo), row) && m_stack.waitForNoWidget(listOf(combo))
           && m_stack.waitForWidget(combo, DesktopStack::kWaitMs, [&](const XWidget& w) {
                  return w.text == text && !w.checked;
              }).isValid();
}
