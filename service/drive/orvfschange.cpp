#include "drive/orvfschange.h"

OrvFsChangeData::OrvFsChangeData()
    : type(OrvFsChange::NoChange)
{
}

OrvFsChangeData::OrvFsChangeData(quint8 t, const QString& p)
    : type(t)
    , path(p)
{
}

OrvFsChangeData::OrvFsChangeData(const OrvFsChangeData& other)
    : QSharedData(other)
    , type(other.type)
    , path(other.path)
{
}

OrvFsChangeData::~OrvFsChangeData() = default;

OrvFsChange::OrvFsChange()
    : d(new OrvFsChangeData)
{
}

OrvFsChange::OrvFsChange(Type type, const QString& path)
    : d(new OrvFsChangeData(type, path))
{
}

bool OrvFsChange::operator==(const OrvFsChange& other) const
{
    return d->type == other.d->type && d->path == other.d->path;
}
