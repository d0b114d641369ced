#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QStyledItemDelegate>

// Paints the rows of the previous-versions list (radio button and date, actions text, size)
// and turns a click in the versions column into a selection through the model.
class PreviousVersionsDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit PreviousVersionsDelegate(QObject* parent = nullptr);

    void applyColorScheme();
    QColor textColor() const { return m_textColor; }
    QColor dateColor() const { return m_dateColor; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    void paintVersion(QPainter* painter, const QRect& cell, const QModelIndex& index) const;

    QColor m_textColor;
    QColor m_dateColor;
    QPixmap m_dateIcon;
    QSize m_radioSize;
    QFont m_mainFont;
    QFont m_dateFont;
    int m_rowHeight;
    int m_sizeLeft;
    int m_actionsLeft;
    int m_selectorLeft;
    int m_gap;
};
