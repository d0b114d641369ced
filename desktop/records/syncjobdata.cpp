/*
 * Holds the fields of a sync row in a reference-counted block, so copying a row copies one
 * pointer. Copies read the same block until a setter is called on one of them, which then gets a
 * block of its own.
 */
#include "records/syncjobdata.h"

class SyncJobDataPrivate : public QSharedData
{
public:
    SyncJobDataPrivate() = default;
    SyncJobDataPrivate(const SyncJobDataPrivate& other) = default;
    virtual ~SyncJobDataPrivate() = default;

    int state = -1;
    bool isShared = false;
    QIcon icon;
    QString title;
    QString text;
};

SyncJobData::SyncJobData()
    : d(new SyncJobDataPrivate)
{
}

SyncJobData::SyncJobData(int state, const QIcon& icon, const QString& title, const QString& text,
                         bool isShared)
    : d(new SyncJobDataPrivate)
{
    // The block is new and has a single owner, so these setters write in place without copying it.
    setState(state);
    setIcon(icon);
    setTitle(title);
    setText(text);
    setShared(isShared);
}

// Defaulted here rather than in the header because QSharedDataPointer needs the complete private
// class to copy or delete it.
SyncJobData::SyncJobData(const SyncJobData& other) = default;
SyncJobData& SyncJobData::operator=(const SyncJobData& other) = default;
SyncJobData::~SyncJobData() = default;

int SyncJobData::getState() const { return d->state; }
bool SyncJobData::isShared() const { return d->isShared; }
const QIcon& SyncJobData::getIcon() const { return d->icon; }
const QString& SyncJobData::getTitle() const { return d->title; }
const QString& SyncJobData::getText() const { return d->text; }

void SyncJobData::setState(int state) { d->state = state; }
void SyncJobData::setShared(bool shared) { d->isShared = shared; }
void SyncJobData::setIcon(const QIcon& icon) { d->icon = icon; }
void SyncJobData::setTitle(const QString& title) { d->title = title; }
void SyncJobData::setText(const QString& text) { d->text = text; }
