#pragma once

#include <QColor>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTreeView>

// A tree view that paints its row backgrounds from the skin: the row under the mouse in the
// hover colour, the others alternating. The hover lives in the model (a bool under HOVER_ROLE
// on the row's column-0 index), so the model's delegates can draw the hovered row too.
class AlternatingHoverTreeView : public QTreeView
{
    Q_OBJECT
public:
    static constexpr int HOVER_ROLE = Qt::UserRole + 16;

    explicit AlternatingHoverTreeView(QWidget* parent = nullptr);

    QModelIndex hoveredIndex() const { return m_hoveredIndex; }
    QColor hoverColor() const { return m_hoverColor; }
    QColor evenColor() const { return m_evenColor; }
    QColor oddColor() const { return m_oddColor; }

signals:
    // The mouse has left the rows; owners clear the delegates' hover and press looks on it.
    void treeViewLeft();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // An item and all its descendants share the colour of its top-level row.
    bool m_alternateByTopLevelRow = false;

private slots:
    void onSkinChanged();

private:
    void loadColors();
    void clearHover();

    QColor m_hoverColor;
    QColor m_evenColor;
    QColor m_oddColor;
    QPointer<QWidget> m_watchedViewport;
    QPersistentModelIndex m_hoveredIndex;
};
