/*
 * Describes a volume as a small value that is cheap to copy, with its fields in a separate shared
 * block.
 */
#pragma once

#include <QList>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QString>

// QSharedData supplies the reference count that QSharedDataPointer works with.
class OrvVolumeInfoPrivate : public QSharedData
{
public:
    OrvVolumeInfoPrivate() = default;
    OrvVolumeInfoPrivate(quint8 type, quint64 totalBytes, quint64 freeBytes, const QString& path);
    virtual ~OrvVolumeInfoPrivate();

    quint8 type = 0;
    quint64 totalBytes = 0;
    quint64 freeBytes = 0;
    QString path;
};

// One volume files can be backed up from or restored to. Implicitly shared value.
class OrvVolumeInfo
{
public:
    // The constructor takes a plain quint8 and stores it unchecked, so getType() can return a
    // number outside this list.
    enum Type : quint8 { TypeNone = 0, TypeHome = 1, TypeRemovable = 2 };

    OrvVolumeInfo();
    OrvVolumeInfo(quint8 type, quint64 totalBytes, quint64 freeBytes, const QString& path);
    OrvVolumeInfo(const OrvVolumeInfo& other);
    OrvVolumeInfo& operator=(const OrvVolumeInfo& other);
    ~OrvVolumeInfo();

    quint8 getType() const;
    quint64 getTotalBytes() const;
    quint64 getFreeBytes() const;
    QString getPath() const;

private:
    // Non-const access would detach a shared block first; the const getters never do.
    QSharedDataPointer<OrvVolumeInfoPrivate> d;
};

using OrvVolumeInfoList = QList<OrvVolumeInfo>;
