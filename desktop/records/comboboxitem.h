#pragma once

#include <QHash>
#include <QVariant>

// One row of the application's combo box: a value per role. The combo box keeps the text under
// role 277, the icon under 278, the user data under Qt::UserRole and the tool tip under
// Qt::ToolTipRole.
class ComboBoxItem
{
public:
    enum Role : int { TextRole = 277, IconRole = 278 };

    ComboBoxItem() = default;
    ComboBoxItem(int role, const QVariant& value) { m_data.insert(role, value); }

    void setData(int role, const QVariant& value) { m_data.insert(role, value); }
    // An invalid QVariant for a role never set.
    QVariant data(int role) const { return m_data.value(role); }

    // Same roles with equal values.
    bool operator==(const ComboBoxItem& other) const { return m_data == other.m_data; }
    bool operator!=(const ComboBoxItem& other) const { return !(*this == other); }

private:
    QHash<int, QVariant> m_data;
};
