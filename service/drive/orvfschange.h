#pragma once

#include <QMetaType>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QString>
#include <QVector>

class OrvFsChangeData : public QSharedData
{
public:
    OrvFsChangeData();
    OrvFsChangeData(quint8 type, const QString& path);
    OrvFsChangeData(const OrvFsChangeData& other);
    virtual ~OrvFsChangeData();

    quint8 type;
    QString path;
};

// One change below the drive folder: a kind and the full path it concerns. Immutable and
// implicitly shared, so lists of them cross threads in queued signals.
class OrvFsChange
{
public:
    enum Type : quint8 { Created = 0, Modified = 1, Removed = 2, NoChange = 3 };

    OrvFsChange();
    OrvFsChange(Type type, const QString& path);

    Type getType() const { return static_cast<Type>(d->type); }
    QString getPath() const { return d->path; }

    bool operator==(const OrvFsChange& other) const;
    bool operator!=(const OrvFsChange& other) const { return !(*this == other); }

private:
    QSharedDataPointer<OrvFsChangeData> d;
};

using OrvFsChangeList = QVector<OrvFsChange>;

Q_DECLARE_METATYPE(OrvFsChange)
Q_DECLARE_METATYPE(OrvFsChangeList)
