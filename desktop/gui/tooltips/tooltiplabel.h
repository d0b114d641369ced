#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

#include "popupbounds.h"

class InfoIconTextObject;
class QTextDocument;
class TooltipContainer;

// A rich-text label whose text carries info icons, marked "{info-icon}" (id -1, also the
// fallback) or "{info-icon=N}"; hovering an icon shows the pop-up content registered for its id.
// setText() takes HTML as it stands: callers escape any outside text they put into it.
class TooltipLabel : public QWidget
{
    Q_OBJECT
public:
    explicit TooltipLabel(QWidget* parent = nullptr);

    void setText(const QString& html);
    // Not owned; ids below -1 count as -1.
    void setTooltipWidget(QWidget* widget, int id = -1);
    static QString infoIconTag(int id);

    void setInfoIcon(const QIcon& icon, const QSize& size, int id);
    void setIconMargins(const QMargins& margins, int id);
    void setAlignment(Qt::Alignment alignment);

    QSize sizeForWidth(int width) const;
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    QTextDocument* document() const { return m_document; }
    InfoIconTextObject* textObject() const { return m_textObject; }
    TooltipContainer* popup() const { return m_popup; }
    bool isIconHovered() const { return m_iconHovered; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void relayoutIfDirty() const;
    void markDirty();
    void showIconPopup(int id);
    void hidePopup();

    QTextDocument* m_document = nullptr;
    InfoIconTextObject* m_textObject = nullptr;
    TooltipContainer* m_popup = nullptr;
    QHash<int, QPointer<QWidget>> m_tooltipWidgets;
    PopupBounds m_bounds;
    bool m_iconHovered = false;
    mutable bool m_layoutDirty = true;
};
