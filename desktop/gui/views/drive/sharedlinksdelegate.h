#pragma once

#include <QPersistentModelIndex>
#include <QPixmap>
#include <QRect>

#include "gui/views/drive/drivelistdelegate.h"

// Paints the share-link rows from the shared-links model's roles (check box, item icon and
// name, creation date, "View Link" and "Remove Link") and turns the mouse into the check box's
// pressed and hovered looks and into signals. Every press and release is taken as handled.
class SharedLinksDelegate : public DriveListDelegate
{
    Q_OBJECT
public:
    explicit SharedLinksDelegate(QObject* parent = nullptr);

    void retranslate();

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    QRect viewLinkRect(const QRect& cell) const;
    QRect removeLinkRect(const QRect& cell) const;

signals:
    void selectionChanged(QModelIndex index);
    void viewLinkClicked(QModelIndex index);
    void removeLinkClicked(QModelIndex index);

private:
    int m_iconNameGap = 0;
    int m_linkGap = 0;
    int m_viewLinkWidth = 0;
    int m_removeLinkWidth = 0;
    QSize m_iconSize;
    QString m_viewLinkText;
    QString m_removeLinkText;
    QPixmap m_linkIcon;
    QPixmap m_removeIcon;
    QFont m_boldFont;
    QPersistentModelIndex m_hovered;
};
