#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QSize>
#include <QStyledItemDelegate>

// Paints a row of the file-types list (check box, icon, name in the checked or plain colour)
// and turns left presses and releases on a row into the model's press protocol.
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
    QPixmap m_checkOff;
    QPixmap m_checkOffHover;
    QPixmap m_checkOffPressed;
    QPixmap m_checkOn;
    QPixmap m_checkOnHover;
    QPixmap m_checkOnPressed;
    QColor m_textColor;
    QColor m_checkedTextColor;
    QFont m_font;
    QSize m_iconSize;
    int m_iconLeft = 0;
    int m_textLeft = 0;
    int m_textReserve = 0;
};
