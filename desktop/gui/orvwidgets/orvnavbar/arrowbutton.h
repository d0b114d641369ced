#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;

// A text label followed by an arrow image (drawn through its style class, which may change on
// hover); a left press emits pressed().
class ArrowButton : public QWidget
{
    Q_OBJECT
public:
    explicit ArrowButton(QWidget* parent = nullptr);

    void setArrow(const QSize& size, const QString& normalClass, const QString& hoverClass);
    void setTextCssClass(const QString& cssClass);

    QLabel* textLabel() const { return m_lblText; }
    QLabel* arrowLabel() const { return m_lblArrow; }

signals:
    void pressed();

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void setArrowClass(const QString& cssClass);

    QLabel* m_lblText = nullptr;
    QLabel* m_lblArrow = nullptr;
    QHBoxLayout* m_hlMain = nullptr;
    QString m_normalClass;
    QString m_hoverClass;
};
