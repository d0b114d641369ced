#pragma once

#include <QFrame>

// Base of everything a dialog container hosts.
class IDlgContent : public QFrame
{
    Q_OBJECT
public:
    explicit IDlgContent(QWidget* parent = nullptr) : QFrame(parent) {}
    ~IDlgContent() override = default;

    // Applies the translated texts again after a language switch.
    virtual void retranslate() = 0;

signals:
    void accepted();
    void rejected();

protected:
    void changeEvent(QEvent* event) override;
};
