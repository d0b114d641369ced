#pragma once

#include <QLineEdit>

class QHBoxLayout;
class QPushButton;

// A read-only field showing a link: any click or focus selects all of it, and the "COPY"
// button inside its right end puts the text on the clipboard without taking the focus.
class OrvLinkField : public QLineEdit
{
    Q_OBJECT
public:
    explicit OrvLinkField(QWidget* parent = nullptr);

    QPushButton* copyButton() const { return m_btnCopy; }

public slots:
    void onBtnCopyClicked();

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void applyColorScheme();

private:
    QHBoxLayout* m_layout = nullptr;
    QPushButton* m_btnCopy = nullptr;
};
