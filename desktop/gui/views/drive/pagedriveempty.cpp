/*
 * Builds the welcome page, scales its form once and turns drops on the drop area into a list of
 * paths. buildForm creates the widgets with unscaled sizes, then the constructor adds icons, fonts
 * and scaling, and sets the texts last. Drag events reach the page through an event filter on the
 * drop area, which emits itemsDropped, and the page listens to that signal itself. The sprite
 * starts only when activate is called.
 */
#include "gui/views/drive/pagedriveempty.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QSpacerItem>
#include <QUrl>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/mainwindow.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvanimation.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvdropwidget.h"
#include "gui/skin/uiscale.h"
#include "startup/pageid.h"

PageDriveEmpty::PageDriveEmpty(QWidget* parent) : IPage(parent)
{
    // Has to run first: the lines below use the widgets, layouts and spacers it creates.
    buildForm();
    m_btnOpenFolder->setIcon(OrvButton::IconRight, QStringLiteral(":/pagedrive/open_32_32.svg"));
    m_btnOpenFolder->setButtonType(0);
    GuiUtils::setCssClass(m_btnOpenFolder, "accented_btn");
    // The 46 here and the fixed 615 by 84 size in buildForm match the numbers in the image's name,
    // so a new strip needs all three checked.
    m_wSpriteImage->setSprite(QStringLiteral(":/sprites/drive_intro_46f_615_84.png"), 46);
    m_lblDrvEmptyIcon->setPixmap(GuiUtils::svgToPixmap(QStringLiteral(":/statuses/sync_15_15.svg")));
    // Qt sends drag and drop events only to widgets that accept drops, so without this the filter
    // installed next would never see any.
    m_frDropArea->setAcceptDrops(true);
    m_frDropArea->installEventFilter(this);
    m_lblTitle->setFont(GuiUtils::createFont(30, false, false));
    GuiUtils::setCssClass(m_lblTitle, "orv_blue_text");
    m_lblDrvEmptyTxt->setFont(GuiUtils::createFont(12, true, false));
    GuiUtils::setCssClass(m_lblDrvEmptyTxt, "orv_lighter_text");

    // Works on the sizes, margins and spacings buildForm has set, so it must follow it. With no
    // UiScale the form keeps those plain values.
    if (const UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleHeight(m_btnOpenFolder);
        scale->scaleSize(m_wSpriteImage);
        scale->scaleSpacer(m_spacerAboveDrop, QSizePolicy::Minimum, QSizePolicy::Minimum);
        scale->scaleSpacer(m_spacerBelowDrop, QSizePolicy::Minimum, QSizePolicy::Minimum);
        scale->scaleMargins(m_vlPage);
        scale->scaleMargins(m_vlTop);
        scale->scaleMargins(m_vlBottom);
        scale->scaleSpacing(m_vlTop);
        scale->scaleSpacing(m_hlDriveEmptyText);
    }

    // A virtual call made in a constructor runs this class's own version, even for an object of a
    // derived class.
    retranslate();
    connect(m_btnOpenFolder, &OrvButton::clicked, this, &PageDriveEmpty::onBtnOpenFolderClicked);
    // The page uses its own public signal, so a drop reaches its slot the same way as it reaches
    // outside listeners.
    connect(this, &PageDriveEmpty::itemsDropped, this, &PageDriveEmpty::onItemsDropped);
}

PageDriveEmpty::~PageDriveEmpty() = default;

void PageDriveEmpty::buildForm()
{
    setObjectName(QStringLiteral("PageDriveEmptyClass"));
    resize(657, 452);
    // Passing the page installs this as its layout; the inner layouts are made without a parent
    // and get one from addLayout.
    m_vlPage = new QVBoxLayout(this);
    m_vlPage->setSpacing(0);
    m_vlPage->setContentsMargins(0, 20, 0, 20);

    m_vlTop = new QVBoxLayout;
    m_vlTop->setSpacing(25);
    m_vlTop->setContentsMargins(0, 50, 0, 70);
    // This spacer and its twin below the sprite start at height 0 and both grow, which keeps the
    // title and sprite in the middle of the upper part.
    m_vlTop->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding));
    m_lblTitle = new QLabel(this);
    m_lblTitle->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // The product's name: the same in every language.
    m_lblTitle->setText(QStringLiteral("Welcome to Orvane Drive!"));
    m_lblTitle->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_vlTop->addWidget(m_lblTitle);
    m_wSpriteImage = new OrvAnimation(this);
    m_wSpriteImage->setFixedSize(615, 84);
    m_vlTop->addWidget(m_wSpriteImage, 0, Qt::AlignHCenter);
    m_vlTop->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding));
    m_vlPage->addLayout(m_vlTop);

    m_vlBottom = new QVBoxLayout;
    m_vlBottom->setSpacing(0);
    m_vlBottom->setContentsMargins(0, 0, 0, 30);
    m_hlDriveEmptyText = new QHBoxLayout;
    m_hlDriveEmptyText->setSpacing(6);
    m_hlDriveEmptyText->setContentsMargins(0, 0, 0, 0);
    // Expanding spacers on both sides of the icon and text keep the pair centred in the row.
    m_hlDriveEmptyText->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_lblDrvEmptyIcon = new QLabel(this);
    m_hlDriveEmptyText->addWidget(m_lblDrvEmptyIcon);
    m_lblDrvEmptyTxt = new QLabel(this);
    m_hlDriveEmptyText->addWidget(m_lblDrvEmptyTxt);
    m_hlDriveEmptyText->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_vlBottom->addLayout(m_hlDriveEmptyText);
    // Kept as a member, as is the spacer below the drop area, because the constructor scales both
    // after the layout has taken them over.
    m_spacerAboveDrop = new QSpacerItem(20, 15, QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_vlBottom->addItem(m_spacerAboveDrop);
    m_frDropArea = new OrvDropWidget(this);
    // The drop area may grow in height, while the spacers around it and the button keep to their
    // sizes.
    m_frDropArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_frDropArea->setFrameShape(QFrame::StyledPanel);
    m_frDropArea->setFrameShadow(QFrame::Raised);
    m_vlBottom->addWidget(m_frDropArea);
    m_spacerBelowDrop = new QSpacerItem(20, 30, QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_vlBottom->addItem(m_spacerBelowDrop);
    m_btnOpenFolder = new OrvButton(this);
    m_btnOpenFolder->setFixedHeight(45);
    m_vlBottom->addWidget(m_btnOpenFolder, 0, Qt::AlignHCenter);
    m_vlPage->addLayout(m_vlBottom);
}

int PageDriveEmpty::pageId() const
{
    return PageId::DriveEmpty;
}

QString PageDriveEmpty::trackingName() const
{
    return QStringLiteral("PageDriveEmpty");
}

void PageDriveEmpty::retranslate()
{
    m_frDropArea->setText(tr("Drag files here to add to drive"));
    m_lblDrvEmptyTxt->setText(tr("Your drive is empty..."));
    m_btnOpenFolder->setText(tr("Open Drive Folder"));
    setWindowTitle(QString());
}

void PageDriveEmpty::activate()
{
    m_wSpriteImage->startAnimation();
}

// Sees the drop area's events before the drop area does. The filter is installed on that one
// widget, so watched is not checked, and the event type makes each cast valid. The base call
// returns false, so the events also go on to the drop area.
bool PageDriveEmpty::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
        // Without accepting the enter event, Qt would send no drop. The content is not looked at
        // here, so a drag without files is accepted too.
        static_cast<QDragEnterEvent*>(event)->acceptProposedAction();
        m_frDropArea->setHovered(true);
        break;
    case QEvent::DragLeave: m_frDropArea->setHovered(false); break;
    case QEvent::Drop: {
        QStringList paths;
        if (const QMimeData* mime = static_cast<QDropEvent*>(event)->mimeData()) {
            // Keeps one entry for each URL: a file URL for /tmp/a.txt followed by a web URL gives
            // "/tmp/a.txt" and "". Listeners must expect empty entries, and an empty list when the
            // drop carries no URLs.
            for (const QUrl& url : mime->urls())
                paths << url.toLocalFile();
        }
        // Qt sends no DragLeave after a drop, so the highlight is cleared here, and before the
        // signal, so that it is gone while the slots run.
        m_frDropArea->setHovered(false);
        emit itemsDropped(paths);
        break;
    }
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

void PageDriveEmpty::onBtnOpenFolderClicked()
{
    // With no main window the click does nothing.
    if (MainWindow* window = OrvDeskCore::instance()->getMainWindow())
        window->showView(ViewId::Drive, PageId::Drive, true);
}

void PageDriveEmpty::onItemsDropped(QStringList) {}
