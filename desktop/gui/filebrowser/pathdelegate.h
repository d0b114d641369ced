#pragma once

#include <QColor>
#include <QSize>
#include <QStyledItemDelegate>

// Paints the path bar's entries (the root's folder icon, elided folder names, the arrow after
// each entry) and reports left presses on an entry. Reads the path models' roles: 259 name,
// 278 display width, 279 icon, and the font role.
class PathDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit PathDelegate(QObject* parent = nullptr);

    // Re-reads the skin colours.
    void applyColorScheme();

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

signals:
    void currentFolderChanged(QModelIndex index);

private:
    int m_leftInset;
    int m_textBottomInset;
    int m_arrowWidth;
    int m_arrowHeight;
    QSize m_iconSize;
    QColor m_arrowColor;
    QColor m_hoverColor;
    QColor m_textColor;
};
