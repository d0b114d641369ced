#pragma once

#include <QString>
#include <QVariant>
#include <QWidget>

class QHBoxLayout;
class QLabel;

// A flat icon-and-text row used as a link-like button: the text is elided at the right, the
// row dims under the mouse, and a left press emits pressed(). "Disabled" is only a look (0.3)
// that also silences pressed(); the widget stays enabled for Qt.
class OrvElidedButton : public QWidget
{
    Q_OBJECT
public:
    explicit OrvElidedButton(QWidget* parent = nullptr);

    // An SVG at its own scaled size; the icon label takes the pixmap's size.
    void setIcon(const QString& svgPath);
    void setText(const QString& text);
    QString text() const;
    void setTextCssClass(const QVariant& cssClass);
    // Unscaled.
    void setLayoutMargins(int left, int top, int right, int bottom);
    void setButtonEnabled(bool enabled);
    bool isButtonEnabled() const { return m_enabled; }
    double opacity() const { return m_opacity; }
    // The text as the text label's next paint draws it.
    QString elidedText() const;

signals:
    void pressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void setOpacity(double opacity);

    bool m_enabled = true;
    double m_opacity = 1.0;
    QHBoxLayout* m_hlButton = nullptr;
    QLabel* m_lblIcon = nullptr;
    QLabel* m_lblText = nullptr;
};
