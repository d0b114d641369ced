#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPixmap>
#include <QRect>
#include <QStyledItemDelegate>

// Paints an invitation row (folder icon, rich text, "Accept" and "Decline") and turns a press
// and release on one button into an answer for the model. A release counts only on the button
// the press was on. Button x positions are counted from 0, the left edge of the list's rows.
class CoInvitationsDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CoInvitationsDelegate(QObject* parent = nullptr);

    void applyColorScheme();
    void retranslate();
    // Moves both buttons; the text's free area keeps the width computed at construction.
    void setRightInset(int inset) { m_rightInset = inset; }
    int rightInset() const { return m_rightInset; }
    // Ends a press whose release the delegate never got (released off every row).
    void cancelPress(QAbstractItemModel* model, const QModelIndex& index);

    QRect acceptButtonRect(const QRect& row) const;
    QRect declineButtonRect(const QRect& row) const;
    QRect hoverRect() const { return m_hoverRect; }
    QRect pressedRect() const { return m_pressedRect; }
    int textWidth(const QRect& row) const { return row.width() - m_textLeft - m_buttonsArea; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    void paintButton(QPainter* painter, const QRect& rect, const QPalette& colors, const QString& text, int state,
                     bool outline) const;

    int m_textLeft = 0;
    int m_rowHeight = 50;
    int m_iconInset = 20;
    int m_rightInset = 20;
    int m_iconSpacing = 20;
    int m_buttonWidth = 85;
    int m_buttonHeight = 25;
    int m_buttonsArea = 0;
    int m_buttonSpacing = 10;
    int m_iconWidth = 0;
    QFont m_textFont;
    QFont m_buttonFont;
    QColor m_textColor;
    QPalette m_acceptColors;
    QPalette m_declineColors;
    QString m_acceptText;
    QString m_declineText;
    QRect m_hoverRect;
    QRect m_pressedRect;
    QPixmap m_icon;
};
