#pragma once

// The windows a job opens (its dialogs, the tray window), which the desk core provides; the
// entries come with the job classes that use them.
class IOrvJobsUi
{
public:
    virtual ~IOrvJobsUi();
};
