#pragma once

#include <QColor>
#include <QFont>
#include <QSize>
#include <QStyledItemDelegate>

// Paints the cells of the file versions tree (check box, file icon and name or version date,
// size) and turns clicks on the check column into check toggles through the model.
class FileVersionsTreeDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit FileVersionsTreeDelegate(QObject* parent = nullptr);

    void applyColorScheme();
    QColor textColor() const { return m_textColor; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    void paintFile(QPainter* painter, const QRect& cell, const QModelIndex& index) const;
    void paintText(QPainter* painter, const QRect& cell, int left, const QString& text, const QFont& font) const;

    int m_rowHeight;
    int m_iconLeft;
    int m_iconTextGap;
    int m_sizeLeft;
    int m_dateLeft;
    QSize m_checkBoxSize;
    QSize m_fileIconSize;
    QFont m_fileFont;
    QFont m_versionFont;
    QColor m_textColor;
};
