#pragma once

#include "gui/states/iorvstate.h"
#include "gui/states/istateswidget.h"

class QHBoxLayout;

// The header strip of the backup or the restore page: shows one header state at a time, made on
// first request and appended to the strip's row. Ids of the other page are ignored.
class IPageStatesWidget : public IStatesWidget
{
    Q_OBJECT
public:
    explicit IPageStatesWidget(QWidget* parent);
    ~IPageStatesWidget() override;

    void setCurrentState(int stateId) override;

    // The state shown now; null before the first accepted id.
    IOrvState* currentState() const { return m_currentState; }

private:
    IOrvState* getOrCreateState(int stateId);

    QHBoxLayout* m_hlLayout = nullptr;
    QPointer<IOrvState> m_currentState;
};
