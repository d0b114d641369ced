#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QSize>
#include <QStyledItemDelegate>

// A card of the icon list of the current folder: check box, large icon, name, and for files
// the size and, in restore mode, a "Previous Versions" link. Presses become check toggles,
// version requests and the context highlight; every press is consumed.
class FolderContentDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    enum Mode { BackupMode = 0, RestoreMode = 1 };

    explicit FolderContentDelegate(QObject* parent = nullptr);

    void setMode(int mode) { m_mode = mode; }
    int mode() const { return m_mode; }

    // Re-reads the skin colours.
    void applyColorScheme();

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // The strip along the card's left edge, its whole height, that toggles the check value.
    QRect checkStripRect(const QRect& card) const;
    // The "Previous Versions" line: date icon, link text and arrow.
    QRect versionRect(const QRect& card) const;

signals:
    void itemRightClicked();
    void folderDoubleClicked(QModelIndex index);
    void prevVersionsClicked(QModelIndex index, QPoint arrowTipPos);
    void selectionChanged(QModelIndex index);

private:
    void toggle(QAbstractItemModel* model, const QModelIndex& index);
    bool showsVersionLine(const QModelIndex& index) const;

    int m_mode = RestoreMode;
    QFont m_font;
    QSize m_cardSize;
    QSize m_iconSize;
    int m_checkLeft;
    int m_checkTop;
    int m_stripWidth;
    int m_iconLeft;
    int m_textLeft;
    int m_nameBaseline;
    int m_sizeBaseline;
    int m_versionTop;
    int m_arrowTop;
    QSize m_dateIconSize;
    int m_dateIconGap;
    QSize m_arrowSize;
    QString m_linkText;
    int m_linkWidth;
    int m_arrowTipOffset;
    QIcon m_dateIcon;
    QIcon m_arrowIcon;
    QColor m_highlightFill;
    QColor m_highlightFrame;
    QColor m_textColor;
    QColor m_linkColor;
};
