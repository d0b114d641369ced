#include "gui/dialogs/jobnoticeframe.h"

#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/idlgcontent.h"
#include "gui/orvwidgets/orvdlgcontainer.h"
#include "gui/skin/uiscale.h"

namespace JobNoticeFrame {

void install(OrvDlgContainer* dialog, IDlgContent* content, const OrvTrString& title)
{
    dialog->setContentMargins(QMargins(0, 0, 0, 0));
    const UiScale* scale = OrvDeskCore::instance()->getUiScale();
    content->setMinimumSize(scale ? scale->scale(500, 470) : QSize(500, 470));
    dialog->setContent(content);
    dialog->setTitle(title);
}

} // namespace JobNoticeFrame
