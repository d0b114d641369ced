#pragma once

#include <QIcon>
#include <QSize>
#include <QWidget>

// Paints one icon centred: Disabled while disabled, Active while hovered, Normal otherwise.
class IconWidget : public QWidget
{
    Q_OBJECT
public:
    explicit IconWidget(QWidget* parent = nullptr);

    QSize sizeHint() const override { return m_iconSize; }
    QSize minimumSizeHint() const override { return m_iconSize; }
    QIcon icon() const { return m_icon; }
    QSize iconSize() const { return m_iconSize; }
    // The mode the next painting uses.
    QIcon::Mode currentMode() const;

protected:
    void setIcon(const QIcon& icon);
    void setIconSize(const QSize& size);
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QIcon m_icon;
    QSize m_iconSize;
    bool m_hovered = false;
};
