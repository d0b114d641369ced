#pragma once

#include <QColor>
#include <QFont>
#include <QSize>
#include <QStyledItemDelegate>

// A row of the folder tree: check box, folder icon and name. A selected row's name ends clear
// of the view's selection dot. A left release on the check box toggles the check value.
class BrowseFoldersDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit BrowseFoldersDelegate(QObject* parent = nullptr);

    // Re-reads the text colour.
    void applyColorScheme();

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    QRect checkBoxRect(const QRect& rowRect) const;
    // The name as painted: elided to leave the dot's room in a selected row, whole otherwise.
    QString shownName(const QStyleOptionViewItem& option, const QModelIndex& index) const;

signals:
    void selectionChanged(QModelIndex index);

private:
    QRect textRect(const QRect& rowRect) const;

    QSize m_checkBoxSize;
    QSize m_iconSize;
    int m_rowHeight;
    int m_checkLeft;
    int m_checkTop;
    int m_checkIconGap;
    int m_iconTop;
    int m_iconTextGap;
    int m_dotReserve;
    int m_textOffset;
    QFont m_font;
    QColor m_textColor;
};
