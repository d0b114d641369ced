#pragma once

// One state of a worker's state machine. States derive from QObject first (for their slots)
// and from this second; the machine holds this part and deletes it through the destructor.
class IState
{
public:
    virtual ~IState() = default;
    virtual void update() = 0;
    virtual void onEnter() = 0;
    virtual void onExit() = 0;
};
