#pragma once

#include "gui/states/iorvstate.h"

class QHBoxLayout;
class QLabel;

// A page header with one plain line on the blue strip.
class IHeaderStateIdle : public IOrvState
{
    Q_OBJECT
public:
    explicit IHeaderStateIdle(QWidget* parent);
    ~IHeaderStateIdle() override;

    void setCssStyles() override;
    QString text() const;

protected:
    QHBoxLayout* m_hlLayout = nullptr;
    QLabel* m_lblText = nullptr;
};
