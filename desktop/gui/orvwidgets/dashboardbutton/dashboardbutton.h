#pragma once

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QHash>
#include <QRect>

class ButtonState;

// The big square tile of the dashboard and the support window: background, icon and text of
// its current state (ButtonState) in the mouse's state; a left press and release inside emits
// clicked(). A disabled tile is drawn half-opaque and ignores the mouse.
class DashboardButton : public QFrame
{
    Q_OBJECT
public:
    enum MouseState { Normal = 0, Over = 1, Pressed = 2 };

    explicit DashboardButton(QWidget* parent = nullptr);
    ~DashboardButton() override;

    // Makes the new state current; a state already under the id is replaced and freed.
    void addState(int id);
    // Ids never added change nothing.
    void setCurrentState(int id);
    void setStateText(int id, const QString& text);

    ButtonState* currentState() const { return m_currentState; }
    ButtonState* state(int id) const { return m_states.value(id); }
    int mouseState() const { return m_mouseState; }
    double iconOpacity() const { return m_iconOpacity; }
    double textOpacity() const { return m_textOpacity; }
    QRect textRect() const { return m_textRect; }

signals:
    void clicked();

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void makeCurrent(ButtonState* state);

    int m_iconTop = 22;
    int m_border = 1;
    int m_textInset = 17;
    QColor m_outline;
    QRect m_textRect;
    QFont m_font;
    int m_mouseState = Normal;
    double m_iconOpacity = 1.0;
    double m_textOpacity = 1.0;
    ButtonState* m_currentState = nullptr;
    QHash<int, ButtonState*> m_states;
};
