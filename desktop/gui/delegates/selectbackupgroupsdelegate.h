#pragma once

#include <QColor>
#include <QFont>
#include <QSize>
#include <QStyledItemDelegate>

// Paints a cell of the category grid (check box, large icon, name over total size) and turns a
// left press and release on the same cell into a check change of its category.
class SelectBackupGroupsDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit SelectBackupGroupsDelegate(QObject* parent = nullptr);

    // The page calls it after creating the delegate; until then the texts use default colours.
    void applyColorScheme();

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    QColor m_nameColor;
    QColor m_sizeColor;
    QSize m_checkBoxSize;
    QFont m_nameFont;
    QFont m_sizeFont;
    int m_rowHeight;
    int m_checkBoxLeft;
    int m_iconTextGap;
    int m_lineGap;
    int m_iconLeft;
};
