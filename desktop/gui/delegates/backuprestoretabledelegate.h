#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QStyledItemDelegate>

// Paints every cell of the backup and restore file tables from the table models' roles (check
// box, icon and name, size, date, path, the versions control) and turns clicks into model writes
// and signals. Texts are painted as plain text, elided at the right. Keeps no per-cell state.
class BackupRestoreTableDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit BackupRestoreTableDelegate(QObject* parent = nullptr);

    // Re-reads the skin colours; the file-browser view calls it on skin changes.
    void applyColorScheme();

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

signals:
    // arrowTipPos: where the versions pop-up points, in the coordinates of the cell's rectangle.
    void prevVersionsClicked(QModelIndex index, QPoint arrowTipPos);
    void selectionChanged(QModelIndex index);
    void folderDoubleClicked(QModelIndex index);
    void itemRightClicked();

private:
    QRect checkBoxRect(const QRect& cell) const;
    int versionsAreaRight(const QRect& cell) const;
    QRect versionsArea(const QRect& cell) const;
    void paintName(QPainter* painter, const QRect& cell, const QModelIndex& index) const;
    void paintText(QPainter* painter, const QRect& cell, const QString& text, bool elide) const;
    void paintVersions(QPainter* painter, const QRect& cell, const QModelIndex& index) const;
    void toggleCheck(QAbstractItemModel* model, const QModelIndex& index);

    QFont m_font;
    QIcon m_dateIcon;
    QIcon m_arrowIcon;
    int m_checkLeft;
    int m_checkTop;
    int m_checkIconGap;
    int m_iconTextGap;
    int m_textLeft;
    int m_dateIconGap;
    int m_arrowTipOffset;
    QSize m_itemIconSize;
    QSize m_arrowIconSize;
    QSize m_dateIconSize;
    QSize m_checkBoxSize;
    int m_versionsWidth;
    QColor m_textColor;
    QColor m_actionColor;
    QColor m_selectionColor;
};
