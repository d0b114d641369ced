#pragma once

#include <QObject>

class RestoreFileMaker;

// The worker of a RestoreFileMaker, on a thread of its own: makes the files it was asked for
// whenever woken.
class RestoreFileMakerWorker : public QObject
{
    Q_OBJECT
public:
    explicit RestoreFileMakerWorker(RestoreFileMaker* maker);

public slots:
    void onThreadStarted();
    void onThreadFinished();
    void makeQueued();

private:
    RestoreFileMaker* m_maker;
};
