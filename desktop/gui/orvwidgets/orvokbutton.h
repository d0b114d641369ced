#pragma once

#include "gui/orvwidgets/orvbuttonwidget.h"

// The accented "OK" button of the small notices.
class OrvOkButton : public OrvButtonWidget
{
    Q_OBJECT
public:
    explicit OrvOkButton(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void applyColorScheme();
};
