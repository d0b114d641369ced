#pragma once

#include <QColor>
#include <QFont>
#include <QLinearGradient>
#include <QPalette>
#include <QStyledItemDelegate>

// One painted job row: job icon, title, status text or a progress block, status icon and, on
// the row under the mouse, a hover button whose clicks leave as hoverBtnClicked. Reads the job
// model roles and writes only the hover record.
class IJobDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit IJobDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // Colours from the skin; the page calls it again on every skin change.
    void applyColorScheme();
    virtual void retranslate() = 0;
    // Empty for a row without a button.
    virtual QString hoverButtonText(const QModelIndex& index) const = 0;

    // The hover button of a row rectangle.
    QRect hoverButtonRect(const QRect& row) const;

signals:
    void hoverBtnClicked(QVariant data, QRect rect);

protected:
    virtual bool loadProgress(const QModelIndex& index) const;
    virtual void drawProgress(QPainter* painter, int state, const QRect& textArea) const;
    virtual void reserveProgressText(QRect& textArea) const;

    QColor titleColor(int state) const;

    int m_textLeft = 0;
    int m_titleOffset;
    int m_progressTitleOffset;
    int m_iconLeft = 0;
    QSize m_iconSize;
    QFont m_titleFont;
    QFont m_statusFont;
    QPalette m_stateColors;
    int m_rowHeight;
    int m_progressRowHeight;
    int m_textRightReserve;
    int m_hoverBtnWidth;
    int m_hoverBtnHeight;
    QSize m_statusIconSize;
    int m_statusIconRight;
    QColor m_hoverBtnBorderColor;
    QPalette m_hoverBtnColors;
    QRect m_pressedBtnRect;
    QFont m_hoverBtnFont;
    QLinearGradient m_hoverFade;

private:
    void initMetrics();
    void paintHoverButton(QPainter* painter, const QRect& row, const QModelIndex& index) const;
};
