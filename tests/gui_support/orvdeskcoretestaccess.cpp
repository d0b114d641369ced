#include "orvdeskcoretestaccess.h"

#include "gui/orvdeskcore.h"

#define ORV_CORE_SLOT(Type, member)                                                                                    \
    Type*& OrvDeskCoreTestAccess::slot(const Type*) { return OrvDeskCore::instance()->member; }

ORV_CORE_SLOT(UiScale, m_uiScale)
ORV_CORE_SLOT(LanguageManager, m_languageManager)
ORV_CORE_SLOT(SkinManager, m_skinManager)
ORV_CORE_SLOT(DelegateIconCache, m_delegateIconCache)
ORV_CORE_SLOT(SpriteCache, m_spriteCache)
ORV_CORE_SLOT(TrackingManager, m_trackingManager)
ORV_CORE_SLOT(TagManager, m_tagManager)

#undef ORV_CORE_SLOT
