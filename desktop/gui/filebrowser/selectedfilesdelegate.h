#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QSize>
#include <QStyledItemDelegate>

// The cells of the selected-files table by their column id: remove icon, icon and name; size;
// date modified; parent path; and on the restore page the chosen version with its arrow.
// A left press on the remove icon unchecks the row; one on the version area of a file with
// several versions asks for the versions pop-up.
class SelectedFilesDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit SelectedFilesDelegate(QObject* parent = nullptr);

    // Re-reads the skin colours.
    void applyColorScheme();

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    QRect removeIconRect(const QRect& cell) const;
    // Right end of the version area: the arrow ends here, at most 10 px before the cell's edge.
    int versionRight(const QRect& cell) const;

signals:
    void prevVersionsClicked(QModelIndex index, QPoint arrowTipPos);
    void removeClicked(QModelIndex index);

private:
    void paintName(QPainter* painter, const QRect& cell, const QModelIndex& index) const;
    void paintText(QPainter* painter, const QRect& cell, const QString& text) const;
    void paintVersion(QPainter* painter, const QRect& cell, const QModelIndex& index) const;

    QFont m_font;
    QSize m_iconSize;
    int m_removeLeft;
    int m_itemIconLeft;
    int m_nameLeft;
    int m_textLeft;
    QSize m_dateIconSize;
    int m_dateIconGap;
    int m_versionOffset;
    QSize m_arrowSize;
    QIcon m_removeIcon;
    QIcon m_arrowIcon;
    QIcon m_dateIcon;
    QColor m_textColor;
    QColor m_versionColor;
};
