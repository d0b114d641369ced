#include "gui/skin/delegateiconcache.h"

#include <QAbstractItemModel>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/uiscale.h"

namespace {

struct IconImages
{
    int kind;
    const char* normal;
    const char* active;
    const char* hover;
};

// In the order the cache is filled: checked, unchecked, partly checked.
const IconImages kCheckBoxImages[] = {
    {0, ":/common/check_on_16_16.svg", ":/common/check_on_active.svg", ":/common/check_on_hover.svg"},
    {2, ":/common/check_off_16_16.svg", ":/common/check_off_active.svg", ":/common/check_off_hover.svg"},
    {1, ":/common/partial_check_16_16.svg", ":/common/partial_check_active.svg", ":/common/partial_check_hover.svg"},
};

const IconImages kRadioButtonImages[] = {
    {0, ":/common/radio_checked_16_16.svg", ":/common/radio_checked_active.svg", ":/common/radio_checked_hover.svg"},
    {2, ":/common/radio_unchecked_16_16.svg", ":/common/radio_unchecked_active.svg",
     ":/common/radio_unchecked_hover.svg"},
};

template <size_t N>
void fill(QHash<QPair<int, uint>, QPixmap>& table, const IconImages (&images)[N])
{
    for (const IconImages& image : images) {
        const char* paths[] = {image.normal, image.active, image.hover};
        for (uint state = 0; state < 3; ++state)
            table.insert(qMakePair(image.kind, state), GuiUtils::svgToPixmap(QString::fromLatin1(paths[state])));
    }
}

} // namespace

DelegateIconCache::DelegateIconCache()
{
    fill(m_checkBoxPixmaps, kCheckBoxImages);
    fill(m_radioButtonPixmaps, kRadioButtonImages);
    const UiScale* scale = OrvDeskCore::instance()->getUiScale();
    m_checkBoxSize = scale ? scale->scale(16, 16) : QSize(16, 16);
    m_radioButtonSize = scale ? scale->scale(16, 16) : QSize(16, 16);
}

DelegateIconCache::~DelegateIconCache() = default;

QSize DelegateIconCache::coreCheckBoxSize()
{
    const DelegateIconCache* icons = OrvDeskCore::instance()->getDelegateIconCache();
    return icons ? icons->checkBoxSize() : QSize(GuiUtils::scaled(16), GuiUtils::scaled(16));
}

QPixmap DelegateIconCache::checkBoxPixmap(int kind, uint state) const
{
    return m_checkBoxPixmaps.value(qMakePair(kind, state));
}

QPixmap DelegateIconCache::radioButtonPixmap(int kind, uint state) const
{
    return m_radioButtonPixmaps.value(qMakePair(kind, state));
}

void DelegateIconCache::toggleCheckValue(QAbstractItemModel* model, const QModelIndex& index, int role)
{
    if (!model)
        return;
    const int value = index.model() ? index.data(role).toInt() : 0;
    model->setData(index, value == 0 ? 2 : 0, role);
}
