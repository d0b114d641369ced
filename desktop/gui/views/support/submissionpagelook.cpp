/*
 * Builds the common top of a submission page and adds centred widgets below it. build() comes
 * first, since the layout it returns is the one that addCentred() and the page go on filling from
 * top to bottom. Sizes are passed in unscaled and are scaled here.
 */
#include "gui/views/support/submissionpagelook.h"

#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "gui/guiutils.h"

namespace SubmissionPageLook {

Header build(QWidget* page, const QMargins& margins)
{
    Header header;
    // Installs the layout on the page, which must not have one yet.
    header.layout = new QVBoxLayout(page);
    header.layout->setSpacing(0);
    header.layout->setContentsMargins(GuiUtils::scaled(margins.left()), GuiUtils::scaled(margins.top()),
                                      GuiUtils::scaled(margins.right()), GuiUtils::scaled(margins.bottom()));
    header.title = new QLabel(page);
    header.title->setAlignment(Qt::AlignCenter);
    header.title->setFont(GuiUtils::createFont(30, false, false));
    header.layout->addWidget(header.title);
    header.layout->addSpacerItem(new QSpacerItem(20, GuiUtils::scaled(10), QSizePolicy::Minimum, QSizePolicy::Fixed));
    header.subtitle = new QLabel(page);
    header.subtitle->setAlignment(Qt::AlignCenter);
    header.subtitle->setWordWrap(true);
    header.subtitle->setFont(GuiUtils::createFont(12, false, false));
    header.layout->addWidget(header.subtitle);
    return header;
}

void addCentred(QVBoxLayout* layout, QWidget* widget, int gapAbove)
{
    // The fixed vertical policy keeps the gap from growing or shrinking with the page.
    layout->addSpacerItem(
        new QSpacerItem(20, GuiUtils::scaled(gapAbove), QSizePolicy::Minimum, QSizePolicy::Fixed));
    layout->addWidget(widget, 0, Qt::AlignHCenter);
}

} // namespace SubmissionPageLook
