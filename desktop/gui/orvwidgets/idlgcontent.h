#pragma once

#include <QFrame>

// Base of the contents a dialog frame hosts: accepted() and rejected() end the dialog.
class IDlgContent : public QFrame
{
    Q_OBJECT
public:
    explicit IDlgContent(QWidget* parent = nullptr) : QFrame(parent) {}
    ~IDlgContent() override = default;

    // Sets every text again from its source; called on each language change.
    virtual void retranslateUi() = 0;

signals:
    void accepted();
    void rejected();

protected:
    // The language change goes to retranslateUi() only, not on to QFrame.
    void changeEvent(QEvent* event) override;
};
