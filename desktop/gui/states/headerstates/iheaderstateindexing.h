#pragma once

#include "gui/states/iorvstate.h"

class QHBoxLayout;
class QLabel;

// "Indexing Files..." in bold on the blue strip, the same on both pages.
class IHeaderStateIndexing : public IOrvState
{
    Q_OBJECT
public:
    explicit IHeaderStateIndexing(QWidget* parent);
    ~IHeaderStateIndexing() override;

    void retranslateUi() override;
    void setCssStyles() override;
    QString text() const;

protected:
    QHBoxLayout* m_hlLayout = nullptr;
    QLabel* m_lblText = nullptr;
};
