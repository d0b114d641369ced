#pragma once

#include <QIcon>
#include <QList>
#include <QMetaType>
#include <QSharedDataPointer>
#include <QString>

class SyncJobDataPrivate;

// One row of the drive-sync activity list. Implicitly shared; every setter detaches first.
class SyncJobData
{
public:
    SyncJobData();
    SyncJobData(int state, const QIcon& icon, const QString& title, const QString& text, bool isShared);
    SyncJobData(const SyncJobData& other);
    SyncJobData& operator=(const SyncJobData& other);
    ~SyncJobData();

    // -1 unknown; 0 to 4 pick the row's status text and icon.
    int getState() const;
    bool isShared() const;
    const QIcon& getIcon() const;
    const QString& getTitle() const;
    // Shown as the status text while the state is 0.
    const QString& getText() const;

    void setState(int state);
    void setShared(bool shared);
    void setIcon(const QIcon& icon);
    void setTitle(const QString& title);
    void setText(const QString& text);

private:
    QSharedDataPointer<SyncJobDataPrivate> d;
};

using SyncJobDataList = QList<SyncJobData>;

Q_DECLARE_METATYPE(SyncJobData)
Q_DECLARE_METATYPE(SyncJobDataList)
