#pragma once

#include <QProcess>

// A program a test starts that ends with the test: if the test process dies (a crash, an
// abort on a failed check), the child gets SIGKILL instead of living on and holding ctest on
// its inherited output until the time-out.
class ChildProcess : public QProcess
{
    Q_OBJECT
public:
    using QProcess::QProcess;

protected:
    void setupChildProcess() override;
};
