/*
 * Runs a checkable button whose checked state drives its arrow. In the main window, checking it
 * opens the pop-up, and the pop-up's Hide event, caught by the event filter, unchecks it again, so
 * the arrow follows the pop-up however that closes. In the tray kind a toggle changes just the
 * arrow. The count text is rewritten by a new count and by a language change, but only a new count
 * alters visibility.
 */
#include "gui/collaborationinvitations/coinvitationsbar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSpacerItem>

#include "gui/collaborationinvitations/coinvitationswidget.h"
#include "gui/collaborationinvitations/coinvitationswindowtype.h"
#include "gui/collaborationinvitations/invitationmanager.h"
#include "gui/guiutils.h"
#include "gui/language/languagemanager.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"
#include "gui/tooltips/tooltipcontainer.h"

CoInvitationsBar::CoInvitationsBar(int windowType, QWidget* parent) : QPushButton(parent), m_windowType(windowType)
{
    // The labels and the layout have to exist first, as the rest of the constructor writes to
    // them.
    setupUi();
    m_scale = OrvDeskCore::instance()->getUiScale();
    m_lblText->setFont(GuiUtils::createFont(11, false, false));
    m_lblIcon->setPixmap(GuiUtils::svgToPixmap(QStringLiteral(":/common/collaborate_15_15.svg")));

    // A window type that matches neither branch gets no arrow pixmaps and no pop-up, and
    // onToggled() ignores it.
    if (m_windowType == co_invitations::TrayWindow) {
        m_collapsedArrow = GuiUtils::svgToPixmap(QStringLiteral(":/common/navigate_left_16_16.svg"));
        m_expandedArrow = GuiUtils::svgToPixmap(QStringLiteral(":/common/navigate_right_16_16.svg"));
        m_lblFrontArrow->setPixmap(m_collapsedArrow);
    } else if (m_windowType == co_invitations::MainWindowType) {
        m_popup = new TooltipContainer(m_lblBackArrow);
        m_invitationsWidget = new CoInvitationsWidget(nullptr);
        m_invitationsWidget->setFixedSize(m_scale ? m_scale->scale(570, 189) : QSize(570, 189));
        m_popup->setTooltipType(1);
        m_popup->setContentWidget(m_invitationsWidget);
        m_popup->setContentMargins(QMargins(0, 0, 0, 0));
        m_popup->adjustSize();
        // This is how the bar learns that the pop-up closed. Without it the button would stay
        // checked with its arrow expanded.
        m_popup->installEventFilter(this);
        m_collapsedArrow = GuiUtils::svgToPixmap(QStringLiteral(":/common/navigate_up_16_16.svg"));
        m_expandedArrow = GuiUtils::svgToPixmap(QStringLiteral(":/common/navigate_down_16_16.svg"));
        m_lblBackArrow->setPixmap(m_collapsedArrow);
        m_lblViewAll->setFont(GuiUtils::createFont(11, true, false));
        m_lblViewAll->setText(tr("View All"));
    }

    // A button that is not checkable ignores setChecked() and emits no toggled(), on which the
    // arrow and the pop-up depend.
    setCheckable(true);

    // The unscaled margins go in before the scaling below, which is handed the layout and not the
    // numbers.
    m_horizontalLayout->setContentsMargins(10, 10, 20, 10);
    if (m_scale) {
        m_scale->scaleHeight(this);
        m_scale->scaleSize(m_lblFrontArrow);
        m_scale->scaleSize(m_lblBackArrow);
        m_scale->scaleSize(m_lblIcon);
        m_scale->scaleMargins(m_horizontalLayout);
        m_horizontalLayout->setSpacing(m_scale->scale(10));
    } else {
        m_horizontalLayout->setSpacing(10);
    }

    applyColorScheme();

    connect(this, &QPushButton::toggled, this, &CoInvitationsBar::onToggled);
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &CoInvitationsBar::applyColorScheme);

    // A child hidden explicitly stays hidden when its parent is shown, so the bar waits for
    // setCount() to reveal it.
    hide();
}

CoInvitationsBar::~CoInvitationsBar()
{
    // A destroyed widget leaves its parent's list of children, so with the list deleted first the
    // pop-up cannot delete it a second time. Both pointers are null in the tray kind, where
    // deleting them does nothing.
    delete m_invitationsWidget;
    delete m_popup;
}

void CoInvitationsBar::setupUi()
{
    setObjectName(QStringLiteral("CoInvitationsBarClass"));
    resize(400, 35);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setMinimumHeight(35);
    setMaximumHeight(35);
    m_horizontalLayout = new QHBoxLayout(this);
    m_horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    // A side of 0 sets no fixed size, so text labels follow their text. The order of the calls is
    // the order of the labels in the row.
    const auto makeLabel = [this](const char* name, int side) {
        auto* label = new QLabel(this);
        label->setObjectName(QLatin1String(name));
        if (side > 0)
            label->setFixedSize(side, side);
        m_horizontalLayout->addWidget(label);
        return label;
    };
    m_lblFrontArrow = makeLabel("m_lblFrontArrow", 16);
    m_lblIcon = makeLabel("m_lblIcon", 15);
    m_lblText = makeLabel("m_lblText", 0);
    m_lblViewAll = makeLabel("m_lblViewAll", 0);
    m_lblBackArrow = makeLabel("m_lblBackArrow", 16);
    // Takes up the spare width, which keeps the labels packed together at the start of the row.
    m_horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

void CoInvitationsBar::setCount(uint count)
{
    if (count == 0) {
        setVisible(false);
        return;
    }
    setVisible(true);
    showCountText(count);
}

// Leaves visibility alone, so a language change can rewrite the text of a hidden bar without
// showing it.
void CoInvitationsBar::showCountText(uint count)
{
    const QString text = tr("(%1) Pending {/%1/Invites|Invite/} for Collaboration");
    const LanguageManager* language = OrvDeskCore::instance()->getLanguageManager();
    // The choice between the plural forms belongs to the language manager; without one, arg() just
    // puts the count in place of both %1 marks.
    m_lblText->setText(language ? language->parsePluralStr(text, count) : text.arg(count));
}

void CoInvitationsBar::onToggled(bool checked)
{
    if (m_windowType == co_invitations::MainWindowType) {
        m_lblBackArrow->setPixmap(checked ? m_expandedArrow : m_collapsedArrow);
        // Unchecking leaves the pop-up alone: it closes itself, which unchecks the bar.
        if (checked)
            m_popup->showTooltip(0);
    } else if (m_windowType == co_invitations::TrayWindow) {
        m_lblFrontArrow->setPixmap(checked ? m_expandedArrow : m_collapsedArrow);
    }
}

bool CoInvitationsBar::eventFilter(QObject* watched, QEvent* event)
{
    // Unchecking an unchecked button emits nothing, so Escape followed by Hide runs onToggled()
    // once. Neither event is swallowed: the base filter returns false and the pop-up still handles
    // them.
    if (watched == m_popup) {
        if (event->type() == QEvent::Hide)
            setChecked(false);
        else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            setChecked(false);
    }
    return QPushButton::eventFilter(watched, event);
}

void CoInvitationsBar::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class toggles only on a release inside the button, so a press dragged off a checked
    // bar is handled here. On a bar 35 high, a release at y = 40 unchecks it.
    if (m_windowType == co_invitations::MainWindowType && isChecked() &&
        !rect().contains(event->localPos().toPoint()))
        setChecked(false);
    QPushButton::mouseReleaseEvent(event);
}

void CoInvitationsBar::changeEvent(QEvent* event)
{
    if (event->type() != QEvent::LanguageChange) {
        QPushButton::changeEvent(event);
        return;
    }
    // The tray kind's "View All" is filled here too, in the label's own font.
    if (const InvitationManager* manager = OrvDeskCore::instance()->getInvitationManager())
        showCountText(uint(manager->pendingCount()));
    m_lblViewAll->setText(tr("View All"));
}

void CoInvitationsBar::applyColorScheme()
{
    GuiUtils::setCssClass(this, QStringLiteral("background colab_invit_bar"));
    GuiUtils::setCssClass(m_lblText, QStringLiteral("orv_lighter_text"));
    GuiUtils::setCssClass(m_lblViewAll, QStringLiteral("orv_blue_text"));
}
