#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

// The notice that support has answered: a fixed text over an illustration.
class NewMessageNotificationContent : public QWidget
{
    Q_OBJECT
public:
    explicit NewMessageNotificationContent(QWidget* parent = nullptr);

    QLabel* textLabel() const { return m_lblText; }
    QLabel* iconLabel() const { return m_lblIcon; }

public slots:
    void applyColorScheme();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    QVBoxLayout* m_vlMain = nullptr;
    QLabel* m_lblText = nullptr;
    QLabel* m_lblIcon = nullptr;
};
