#pragma once

#include <QColor>
#include <QFont>
#include <QSize>
#include <QStyledItemDelegate>

// Paints the conflicting-files table (file icon and path elided at the left so the name stays
// in view, one radio per choice column) and turns left-button presses, releases and moves into
// the model's mouse-state and choice writes.
class ConflictingFilesDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ConflictingFilesDelegate(QObject* parent = nullptr);

    // Re-reads "[text]" from the skin (invalid while the skin lacks it).
    void applyColorScheme();

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    int rowHeight() const { return m_rowHeight; }
    QColor textColor() const { return m_textColor; }

protected:
    // One cell, painter state saved by the caller.
    virtual void paintCell(QPainter* painter, const QRect& cell, const QModelIndex& index, uint columnId) const;
    void paintRadio(QPainter* painter, const QRect& cell, const QModelIndex& index) const;
    // The file-type icon, then the text of the role after it.
    void paintFile(QPainter* painter, const QRect& cell, const QModelIndex& index, int textRole) const;
    // Elided at the left, vertically centred over the row height.
    void paintText(QPainter* painter, const QRect& cell, int left, const QString& text) const;

    int m_rowHeight;
    int m_leftMargin;
    int m_iconSpacing;
    QSize m_iconSize;
    QSize m_radioSize;
    QFont m_font;
    QColor m_textColor;
};
