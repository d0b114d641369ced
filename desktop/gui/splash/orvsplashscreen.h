#pragma once

#include <QSplashScreen>

class OrvAnimatedLabel;
class QLabel;

// The start-up window: a fixed picture, a loading indicator and one line of text. A click
// does not close it.
class OrvSplashScreen : public QSplashScreen
{
    Q_OBJECT
public:
    OrvSplashScreen();

    void setText(const QString& text);
    QString text() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLabel* m_lblText = nullptr;
    OrvAnimatedLabel* m_loader = nullptr;
};
