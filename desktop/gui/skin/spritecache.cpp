/*
 * Fills a hash from one table of strips and hands them out by table index; a lookup before
 * loadSprites() finds nothing and yields a null pixmap.
 */
#include "gui/skin/spritecache.h"

namespace {
// The position here is the id callers pass, so a new strip goes at the end.
const char* const kSpritePaths[] = {
    ":/wizards/estimating_30f_415_125.png",
    ":/sprites/loading_60f_100_60_loop.png",
    ":/sprites/deleting_backup_85f_190_140.png",
};
}

SpriteCache::SpriteCache() = default;

SpriteCache::~SpriteCache() = default;

void SpriteCache::loadSprites()
{
    for (int id = 0; id < int(sizeof(kSpritePaths) / sizeof(kSpritePaths[0])); ++id)
        m_sprites.insert(id, QPixmap(QString::fromLatin1(kSpritePaths[id])));
}

QPixmap SpriteCache::getSprite(int id) const
{
    return m_sprites.value(id);
}
