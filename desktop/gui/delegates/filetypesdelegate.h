#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QStyledItemDelegate>

// Paints a row of the file-types list (dashed check box, icon, name in the checked or plain
// colour, a remove icon on the user's own types) and turns left presses and releases on a row
// into the model's press protocol: on the remove icon of a removable row the remove request,
// elsewhere the check toggle.
class FileTypesDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit FileTypesDelegate(QObject* parent = nullptr);

    // Re-reads the skin colours.
    void applyColorScheme();

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    // Where painting puts the remove icon in the row.
    QRect removeRect(const QRect& row) const;

    QPixmap m_checkOff;
    QPixmap m_checkOffHover;
    QPixmap m_checkOffPressed;
    QPixmap m_checkOn;
    QPixmap m_checkOnHover;
    QPixmap m_checkOnPressed;
    QPixmap m_remove;
    QColor m_textColor;
    QColor m_checkedTextColor;
    QFont m_font;
    QSize m_iconSize;
    int m_iconLeft = 0;
    int m_textLeft = 0;
    int m_textReserve = 0;
    int m_removeReserve = 0;
};
