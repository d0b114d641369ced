#pragma once

#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QIcon>

// Horizontal header of the list and table models: paints every section itself (border, title
// elided or word-wrapped, sort arrow after the sort column's title, or a select-all check box
// for column id 1) and turns clicks into header data: the check value, or the sort direction.
class OrvHeaderView : public QHeaderView
{
    Q_OBJECT
public:
    explicit OrvHeaderView(QWidget* parent = nullptr);

    // The owner calls it on skin changes and after setHeaderType().
    void applyColorScheme();
    void setWordWrap(bool wrap);
    bool wordWrap() const { return m_wordWrap; }
    void setFirstSectionIndent(int indent);
    // 0 light, 1 bold framed; any other value is ignored.
    void setHeaderType(int type);
    int headerType() const { return m_headerType; }
    // Both forms public, so section sizing to contents can run the protected one.
    using QHeaderView::resizeSections;

protected:
    void showEvent(QShowEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private slots:
    void onSectionClicked(int logicalIndex);

private:
    QVariant sectionData(int logicalIndex, int role) const;
    QRect borderRect(const QRect& rect, int logicalIndex) const;

    bool m_wordWrap = false;
    int m_textFlags = Qt::AlignCenter;
    int m_borderInsetA;
    int m_borderInsetB;
    int m_arrowGap;
    int m_rightMargin;
    int m_arrowSize;
    int m_checkBoxSize;
    int m_firstSectionIndent;
    int m_sectionIndent;
    int m_titleAlpha = 178;
    int m_headerType = 0;
    QFont m_font;
    QIcon m_arrowIcon;
    QColor m_titleColor;
    QColor m_borderColor;
};
