#pragma once

#include <QColor>
#include <QIcon>
#include <QSize>
#include <QTreeView>

// The folder tree of the file browsers: its own branch arrows (only where the model reports
// children) and, behind the selected row, a light frame with a dot at its right end.
class BrowseFoldersView : public QTreeView
{
    Q_OBJECT
public:
    explicit BrowseFoldersView(QWidget* parent = nullptr);

    void setSelectionDotVisible(bool visible);
    bool isSelectionDotVisible() const { return m_dotVisible; }

    // The square the branch arrow of a row is drawn into, for a row's branch area.
    QRect branchArrowRect(const QRect& branchArea) const;
    // The dot of a selected row, for the row's rectangle.
    QRect selectionDotRect(const QRect& rowRect) const;

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;

private slots:
    void onSkinChanged();

private:
    QIcon m_branchIcon;
    QSize m_arrowSize;
    int m_dotDiameter;
    int m_dotOffset;
    QColor m_dotColor;
    QColor m_frameColor;
    QColor m_fillColor;
    bool m_dotVisible = true;
};
