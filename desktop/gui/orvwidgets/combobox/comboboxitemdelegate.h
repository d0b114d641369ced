#pragma once

#include <QColor>
#include <QFont>
#include <QSize>
#include <QStyledItemDelegate>

// Paints the combo box rows: optional icon, then the elided text, the selected row filled.
class ComboBoxItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ComboBoxItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    void setFont(const QFont& font) { m_font = font; }
    const QFont& font() const { return m_font; }
    // Icons also bring a gap before the text and lift the text a little.
    void setIconSize(const QSize& size);
    QSize iconSize() const { return m_iconSize; }
    int leftMargin() const { return m_leftMargin; }
    int rightMargin() const { return m_rightMargin; }
    int iconSpacing() const { return m_iconSpacing; }
    int textBottomOffset() const { return m_textBottomOffset; }
    int rowHeight() const { return m_rowHeight; }
    void applyColorScheme();

private:
    QFont m_font;
    QSize m_iconSize{0, 0};
    QColor m_textColor;
    QColor m_selectedTextColor;
    QColor m_selectedBackground;
    int m_leftMargin;
    int m_rightMargin;
    int m_iconSpacing = 0;
    int m_textBottomOffset = 0;
    int m_rowHeight;
};
