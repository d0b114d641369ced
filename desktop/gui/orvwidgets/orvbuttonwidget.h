#pragma once

#include <QFrame>

class QHBoxLayout;
class QLabel;

// Flat clickable button with an optional icon beside its text; styled by its "class" property.
class OrvButtonWidget : public QFrame
{
    Q_OBJECT
public:
    enum IconPosition { IconLeft = 0, IconRight = 1, NoIcon = 2 };

    explicit OrvButtonWidget(QWidget* parent = nullptr);

    void setIconPosition(int position);
    void setIcon(const QString& iconPath);
    void setTextAlignment(Qt::Alignment alignment);
    void setLayoutMargins(const QMargins& margins);
    void setText(const QString& text);
    QString text() const;
    void setFont(const QFont& font);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QHBoxLayout* m_layout = nullptr;
    QLabel* m_lblIcon = nullptr;
    QLabel* m_lblText = nullptr;
    bool m_pressed = false;
};
