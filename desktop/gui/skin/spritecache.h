#pragma once

#include <QHash>
#include <QPixmap>

// The animation strips of the progress screens, decoded once per process. Ids: 0 estimating
// (30 frames), 1 loading (60 frames, looped), 2 deleting a backup (85 frames). Frames are
// stacked top to bottom at twice their nominal size. GUI thread only.
class SpriteCache
{
public:
    SpriteCache();
    ~SpriteCache();

    void loadSprites();
    // A shared copy of the strip; null for an unknown id.
    QPixmap getSprite(int id) const;

private:
    QHash<int, QPixmap> m_sprites;
};
