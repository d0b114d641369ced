#pragma once

#include <QColor>
#include <QFont>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QRect>
#include <QStyledItemDelegate>

// Paints the share-link rows from the shared-links model's roles (check box, item icon and
// name, creation date, "View Link" and "Remove Link") and turns the mouse into the check box's
// pressed and hovered looks and into signals. Every press and release is taken as handled.
class SharedLinksDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit SharedLinksDelegate(QObject* parent = nullptr);

    void retranslate();
    void applyColorScheme();

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    QRect viewLinkRect(const QRect& cell) const;
    QRect removeLinkRect(const QRect& cell) const;
    int textInset() const { return m_textInset; }

signals:
    void selectionChanged(QModelIndex index);
    void viewLinkClicked(QModelIndex index);
    void removeLinkClicked(QModelIndex index);

private:
    int m_rowHeight = 0;
    int m_textInset = 0;
    int m_iconNameGap = 0;
    int m_linkGap = 0;
    int m_viewLinkWidth = 0;
    int m_removeLinkWidth = 0;
    QSize m_iconSize;
    QColor m_secondaryColor;
    QColor m_actionColor;
    QString m_viewLinkText;
    QString m_removeLinkText;
    QPixmap m_linkIcon;
    QPixmap m_removeIcon;
    QFont m_font;
    QFont m_boldFont;
    QPersistentModelIndex m_hovered;
};
