#pragma once

#include <QLineEdit>

class QHBoxLayout;
class QPushButton;

// A password field with an eye button inside its right end that shows or hides the text.
// Starts hidden; the button never takes the focus.
class OrvPasswordEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit OrvPasswordEdit(QWidget* parent = nullptr);

    QPushButton* toggleButton() const { return m_btnTogglePassword; }

public slots:
    void onBtnTogglePasswordClicked(bool checked);

private slots:
    void applyColorScheme();

private:
    QHBoxLayout* m_layout = nullptr;
    QPushButton* m_btnTogglePassword = nullptr;
};
