#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

// What a very strong password contains, for the strength meter's info icon.
class TooltipPassStrength : public QWidget
{
    Q_OBJECT
public:
    explicit TooltipPassStrength(QWidget* parent = nullptr);

public slots:
    void applyColorScheme();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    QVBoxLayout* m_vlMain = nullptr;
    QLabel* m_lblTitle = nullptr;
    QLabel* m_lblList = nullptr;
};
