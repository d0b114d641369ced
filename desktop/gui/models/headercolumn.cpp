/*
 * Scales the width once, turning any negative one into -1, and translates the title for the first
 * display.
 */
#include "gui/models/headercolumn.h"

#include "gui/guiutils.h"

HeaderColumn::HeaderColumn(uint id, const OrvTrString& title, int width, bool sortable, bool sortColumn)
    : id(id),
      width(width < 0 ? -1 : GuiUtils::scaled(width)),
      sortable(sortable),
      sortColumn(sortColumn),
      title(title),
      translatedTitle(title.translate())
{
}
