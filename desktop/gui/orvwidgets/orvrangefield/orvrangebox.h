#pragma once

#include <QWidget>

#include "orvrangefield.h"

// Two range fields side by side with a "-" between them; at most one of them is active.
class OrvRangeBox : public QWidget
{
    Q_OBJECT
public:
    explicit OrvRangeBox(QWidget* parent = nullptr);

    // The same type for both fields.
    void setType(int type);
    // "(min - max)" with the fields' display texts; a minimum above the maximum is first
    // swapped into place in the fields themselves.
    QString getDisplayText();

    OrvRangeField* m_minField = nullptr;
    OrvRangeField* m_maxField = nullptr;

private slots:
    void onMinActivated();
    void onMaxActivated();
};
