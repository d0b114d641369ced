#pragma once

#include <QColor>
#include <QFont>
#include <QSize>
#include <QStyledItemDelegate>

// Paints the notification table's cells (description text, the two check boxes) and turns the
// left button on a check box into a flip of that flag.
class NotifySettingsDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit NotifySettingsDelegate(QObject* parent = nullptr);

    void applyColorScheme();
    QColor textColor() const { return m_textColor; }
    QColor highlightedTextColor() const { return m_highlightedTextColor; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    int m_rowHeight;
    int m_textIndent;
    QSize m_checkBoxSize;
    int m_checkBoxTop;
    QColor m_textColor;
    QColor m_highlightedTextColor;
    QFont m_font;
};
