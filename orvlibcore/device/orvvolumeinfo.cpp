/*
 * Implements a volume value whose copies share one reference-counted data block, which the getters
 * read through d.
 */
#include "device/orvvolumeinfo.h"

OrvVolumeInfoPrivate::OrvVolumeInfoPrivate(quint8 type_, quint64 totalBytes_, quint64 freeBytes_,
                                           const QString& path_)
    : type(type_), totalBytes(totalBytes_), freeBytes(freeBytes_), path(path_)
{
}

OrvVolumeInfoPrivate::~OrvVolumeInfoPrivate() = default;

// Even a default value allocates a block, so the getters need no null check.
OrvVolumeInfo::OrvVolumeInfo() : d(new OrvVolumeInfoPrivate) {}

OrvVolumeInfo::OrvVolumeInfo(quint8 type, quint64 totalBytes, quint64 freeBytes, const QString& path)
    : d(new OrvVolumeInfoPrivate(type, totalBytes, freeBytes, path))
{
}

// Copying just adds a reference; with no move operations declared, moving also copies and leaves
// the source usable.
OrvVolumeInfo::OrvVolumeInfo(const OrvVolumeInfo& other) = default;
OrvVolumeInfo& OrvVolumeInfo::operator=(const OrvVolumeInfo& other) = default;
OrvVolumeInfo::~OrvVolumeInfo() = default;

quint8 OrvVolumeInfo::getType() const { return d->type; }
quint64 OrvVolumeInfo::getTotalBytes() const { return d->totalBytes; }
quint64 OrvVolumeInfo::getFreeBytes() const { return d->freeBytes; }
QString OrvVolumeInfo::getPath() const { return d->path; }
