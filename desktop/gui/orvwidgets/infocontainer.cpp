/*
 * Builds a panel with a header above one exchangeable content widget and derives the panel's size
 * from that content. All parts sit in a frame, which is either the container itself or an inner
 * widget held by the shadow provider. Resizes of an inner frame and, in following mode, of the
 * content arrive through the event filter; those of the container arrive in resizeEvent. Both
 * paths keep the collapse strip in place.
 */
#include "infocontainer.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/collapsewidget.h"
#include "gui/orvwidgets/shadowprovider.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"

namespace {
// The transparent border around a shadowed panel; not scaled.
const int SHADOW_MARGIN = 20;
} // namespace

InfoContainer::InfoContainer(bool withShadow, QWidget* parent, bool followContent)
    : QWidget(parent), m_followContent(followContent), m_withShadow(withShadow)
{
    if (withShadow) {
        m_shadow = new ShadowProvider(this, true);
        m_shadow->setShadowMargins(QMargins(SHADOW_MARGIN, SHADOW_MARGIN, SHADOW_MARGIN, SHADOW_MARGIN));
        m_shadow->setContentMargins(QMargins());
        const QMargins margins = m_shadow->shadowMargins();
        // Both sides of the border add to the outer size: margins of 20 give 40 in width and 40 in
        // height.
        m_shadowExtraSize = QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
        m_frame = new QWidget();
        m_shadow->setContentWidget(m_frame);
        // The strip lives on the inner frame, which the shadow's layouts resize after us.
        m_frame->installEventFilter(this);
    } else {
        // Without a shadow the container is its own frame, so its resizes reach resizeEvent and
        // the strip needs no filter.
        m_frame = this;
    }
    m_frame->setObjectName(QStringLiteral("InfoContainerClass"));

    m_vlMain = new QVBoxLayout(m_frame);
    m_vlMain->setObjectName(QStringLiteral("m_vlMain"));
    m_vlMain->setSpacing(0);
    m_vlMain->setContentsMargins(0, 0, 0, 0);

    m_wHeader = new QWidget(m_frame);
    m_wHeader->setObjectName(QStringLiteral("m_wHeader"));
    m_wHeader->setAttribute(Qt::WA_StyledBackground);
    m_wHeader->setFixedHeight(33);
    m_hlHeader = new QHBoxLayout(m_wHeader);
    m_hlHeader->setObjectName(QStringLiteral("m_hlHeader"));
    m_hlHeader->setSpacing(10);
    m_hlHeader->setContentsMargins(20, 0, 0, 0);
    m_lblIcon = new QLabel(m_wHeader);
    m_lblIcon->setObjectName(QStringLiteral("m_lblIcon"));
    m_lblIcon->setFixedSize(15, 15);
    m_hlHeader->addWidget(m_lblIcon);
    m_lblHeader = new QLabel(m_wHeader);
    m_lblHeader->setObjectName(QStringLiteral("m_lblHeader"));
    m_lblHeader->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_lblHeader->setFont(GuiUtils::createFont(11, true, false));
    m_hlHeader->addWidget(m_lblHeader);
    m_vlMain->addWidget(m_wHeader);

    if (UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleHeight(m_wHeader);
        scale->scaleSize(m_lblIcon);
        scale->scaleMargins(m_hlHeader);
        scale->scaleSpacing(m_hlHeader);
    }
    applyColorScheme();
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &InfoContainer::applyColorScheme);
}

InfoContainer::~InfoContainer()
{
    // The content may have been deleted elsewhere; the QPointer is then null.
    if (m_content)
        m_content->removeEventFilter(this);
}

void InfoContainer::applyColorScheme()
{
    GuiUtils::setCssClass(m_wHeader, QStringLiteral("info_container header"));
    GuiUtils::setCssClass(m_lblHeader, QStringLiteral("orv_lighter_text"));
}

void InfoContainer::setIcon(const QString& svgPath)
{
    m_lblIcon->setPixmap(GuiUtils::svgToPixmap(svgPath));
}

void InfoContainer::setTitle(const QString& title)
{
    m_lblHeader->setText(title);
}

void InfoContainer::setHeaderVisible(bool visible)
{
    m_wHeader->setVisible(visible);
}

void InfoContainer::setContentWidget(QWidget* widget)
{
    // The old content's filter goes too, so a later resize of the hidden widget no longer reaches
    // this container.
    if (m_content) {
        m_vlMain->removeWidget(m_content);
        m_content->removeEventFilter(this);
        m_content->hide();
    }
    m_content = widget;
    if (!widget)
        return;
    m_vlMain->addWidget(widget);
    widget->show();

    QSize target = widget->size();
    // isVisibleTo also works before the panel is shown, when isVisible would be false and the
    // header left out. Content of 300 x 200 with a header of 33 and 40 of shadow gives 340 x 273.
    if (m_wHeader->isVisibleTo(this))
        target.rheight() += m_wHeader->height();
    if (m_withShadow)
        target += m_shadowExtraSize;
    if (m_followContent) {
        resize(target);
        // Installed after the resize, so layout changes which that call sets off at once are not
        // followed.
        widget->installEventFilter(this);
    } else {
        setFixedSize(target);
    }
    // Only an inner frame: adjusting the container itself would undo the size just set.
    if (m_frame != this)
        m_frame->adjustSize();
    // A widget newly put into the frame is stacked above its siblings and would cover the strip.
    if (m_collapse)
        m_collapse->raise();
}

void InfoContainer::addCollapseWidget(int side)
{
    if (m_collapse)
        return;
    // The strip is not part of the layout, so updatePosition has to run whenever the frame is
    // resized.
    m_collapse = new CollapseWidget(m_frame, side);
    connect(m_collapse, &CollapseWidget::pressed, this, &InfoContainer::collapsePressed);
    m_collapse->raise();
    m_collapse->show();
}

void InfoContainer::setCollapseSide(int side)
{
    if (m_collapse)
        m_collapse->setSide(side);
}

QMargins InfoContainer::shadowMargins() const
{
    return m_shadow ? m_shadow->shadowMargins() : QMargins();
}

void InfoContainer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_collapse)
        m_collapse->updatePosition();
}

bool InfoContainer::eventFilter(QObject* watched, QEvent* event)
{
    // The resize() below can lay the content out again and send it another Resize event;
    // m_following keeps that nested event from starting a further round. The content carries this
    // filter only in following mode, so otherwise the branch is not reached.
    if (watched == m_content && event->type() == QEvent::Resize && m_content->isVisible() && !m_following) {
        m_following = true;
        QSize target = m_content->size();
        if (m_withShadow)
            target += m_shadowExtraSize;
        resize(target);
        m_following = false;
    } else if (watched == m_frame && event->type() == QEvent::Resize && m_collapse) {
        m_collapse->updatePosition();
    }
    return QWidget::eventFilter(watched, event);
}
