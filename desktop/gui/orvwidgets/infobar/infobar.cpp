/*
 * Builds the strip in fixed steps and then keeps its account figures current. setupUi() creates
 * the form, setupWidgets() adds the info-state layout and the user menu, scaleWidgets() adapts the
 * sizes, and applyStyles() and setupConnections() finish the work on widgets that exist by then.
 * Later, account updates drive the usage bar, the percentage and the space button, while the
 * e-mail is read when the bar is shown. Managers fetched from OrvDeskCore may be null, so each is
 * tested before use.
 */
#include "infobar.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QShowEvent>
#include <QSpacerItem>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <cmath>

#include "account/useraccount.h"
#include "gui/guiutils.h"
#include "gui/language/languagemanager.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvnavbar/arrowbutton.h"
#include "gui/skin/uiscale.h"
#include "gui/states/infostatehandlerregistry.h"
#include "gui/tooltips/tooltipcontainer.h"
#include "gui/tooltips/tooltipmenu.h"
#include "gui/wizards/wizardinitial.h"
#include "ipc/ipccommunicator.h"
#include "orvusagebar.h"
#include "spacebutton.h"
#include "startup/pageid.h"
#include "states/statesmanagersholder.h"

namespace {

// Without a language manager the result is the bare byte count with no unit: 1536 gives "1536".
QString formatSize(quint64 bytes, bool round)
{
    if (LanguageManager* languages = OrvDeskCore::instance()->getLanguageManager())
        return languages->sizeToString(bytes, round);
    return QString::number(bytes);
}

} // namespace

InfoBar::InfoBar(QWidget* parent) : QFrame(parent)
{
    setupUi();
    // A mouse event that the strip leaves unhandled stops here instead of going on to the parent
    // widget.
    setAttribute(Qt::WA_NoMousePropagation);
    setupWidgets();
    scaleWidgets();
    applyStyles();
    setupConnections();
}

InfoBar::~InfoBar()
{
    // The menu sits inside the pop-up, which sits on the arrow button: both go before the form.
    delete m_userMenu;
    delete m_menuPopup;
    delete m_infoStateLayout;
}

void InfoBar::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("InfoBarClass"));
    setMinimumHeight(70);
    setMaximumHeight(70);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);

    horizontalLayout_3 = new QHBoxLayout(this);
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->setSpacing(0);
    horizontalLayout_3->setContentsMargins(1, 0, 1, 0);

    m_wInfo = new QWidget(this);
    m_wInfo->setObjectName(QStringLiteral("m_wInfo"));
    m_wInfo->setAttribute(Qt::WA_StyledBackground);
    m_wInfo->setMinimumHeight(70);
    m_wInfo->setMaximumHeight(70);
    horizontalLayout_3->addWidget(m_wInfo);

    verticalLayout = new QVBoxLayout(m_wInfo);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(1, 0, 1, 0);
    // Before scaling, the two spacers of 5 and the usage bar of 7 leave 70 - 5 - 7 - 5 = 53 pixels
    // of height for the row between them.
    m_topSpacer = new QSpacerItem(0, 5, QSizePolicy::Minimum, QSizePolicy::Fixed);
    verticalLayout->addItem(m_topSpacer);

    m_hlInfo = new QHBoxLayout();
    m_hlInfo->setObjectName(QStringLiteral("m_hlInfo"));
    m_hlInfo->setSpacing(0);
    {
        // Reads the margins first so that only left and right change; top and bottom keep the
        // layout's own values. The two columns below replace a single margin in the same way.
        const QMargins m = m_hlInfo->contentsMargins();
        m_hlInfo->setContentsMargins(0, m.top(), 6, m.bottom());
    }
    verticalLayout->addLayout(m_hlInfo);

    m_vlLeft = new QVBoxLayout();
    m_vlLeft->setObjectName(QStringLiteral("m_vlLeft"));
    m_vlLeft->setSpacing(0);
    {
        const QMargins m = m_vlLeft->contentsMargins();
        m_vlLeft->setContentsMargins(m.left(), 4, m.right(), m.bottom());
    }
    m_hlInfo->addLayout(m_vlLeft);

    m_hlRegInfo = new QHBoxLayout();
    m_hlRegInfo->setObjectName(QStringLiteral("m_hlRegInfo"));
    m_hlRegInfo->setSpacing(0);
    m_vlLeft->addLayout(m_hlRegInfo);

    m_lblUserIcon = new QLabel(m_wInfo);
    m_lblUserIcon->setObjectName(QStringLiteral("m_lblUserIcon"));
    m_lblUserIcon->setFixedSize(28, 16);
    m_hlRegInfo->addWidget(m_lblUserIcon);

    m_wArrowBtn = new ArrowButton(m_wInfo);
    m_wArrowBtn->setObjectName(QStringLiteral("m_wArrowBtn"));
    m_wArrowBtn->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    // The alignment keeps the button at its own width at the left of its cell. onArrowBtnPressed()
    // relies on the button's right edge to find the arrow.
    m_hlRegInfo->addWidget(m_wArrowBtn, 0, Qt::AlignLeft);

    m_vlRight = new QVBoxLayout();
    m_vlRight->setObjectName(QStringLiteral("m_vlRight"));
    m_vlRight->setSpacing(0);
    {
        const QMargins m = m_vlRight->contentsMargins();
        m_vlRight->setContentsMargins(m.left(), m.top(), m.right(), 5);
    }
    m_hlInfo->addLayout(m_vlRight);

    m_lblSpaceUsed = new QLabel(m_wInfo);
    m_lblSpaceUsed->setObjectName(QStringLiteral("m_lblSpaceUsed"));
    m_lblSpaceUsed->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    m_vlRight->addWidget(m_lblSpaceUsed);

    m_lblUsedOfTotal = new QLabel(m_wInfo);
    m_lblUsedOfTotal->setObjectName(QStringLiteral("m_lblUsedOfTotal"));
    m_lblUsedOfTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_vlRight->addWidget(m_lblUsedOfTotal);

    m_lblUsagePercent = new QLabel(m_wInfo);
    m_lblUsagePercent->setObjectName(QStringLiteral("m_lblUsagePercent"));
    m_lblUsagePercent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_vlRight->addWidget(m_lblUsagePercent, 0, Qt::AlignRight);

    m_wUsageBar = new OrvUsageBar(m_wInfo);
    m_wUsageBar->setObjectName(QStringLiteral("m_wUsageBar"));
    m_wUsageBar->setMinimumHeight(7);
    m_wUsageBar->setMaximumHeight(7);
    verticalLayout->addWidget(m_wUsageBar);

    m_bottomSpacer = new QSpacerItem(0, 5, QSizePolicy::Minimum, QSizePolicy::Fixed);
    verticalLayout->addItem(m_bottomSpacer);

    m_btnSpace = new SpaceButton(this);
    m_btnSpace->setObjectName(QStringLiteral("m_btnSpace"));
    m_btnSpace->setFixedSize(85, 70);
    horizontalLayout_3->addWidget(m_btnSpace);

    // Comes last because it writes to a label that must already exist.
    retranslateUi();
}

void InfoBar::retranslateUi()
{
    // The used-of-total text is not set here, since it needs account figures; updateUsedOfTotal()
    // composes it.
    m_lblSpaceUsed->setText(QCoreApplication::translate("InfoBarClass", "Space Used:"));
}

void InfoBar::setupWidgets()
{
    m_infoStateLayout = new QStackedLayout();
    // StackAll keeps all pages visible with the current one on top, where the default mode shows
    // only the current page.
    m_infoStateLayout->setStackingMode(QStackedLayout::StackAll);
    m_vlLeft->addLayout(m_infoStateLayout);
    if (StatesManagersHolder* states = OrvDeskCore::instance()->getStatesManagersHolder()) {
        if (InfoStateHandlerRegistry* registry = states->infoStateHandlerRegistry())
            registry->addHandler(InfoStateHandlerRegistry::MainWindow, m_infoStateLayout);
    }

    m_userMenu = new TooltipMenu(GuiUtils::scaled(140));
    m_userMenu->setButtonHeight(GuiUtils::scaled(25));
    // Lets eventFilter() see the menu's resizes and fit the pop-up to them.
    m_userMenu->installEventFilter(this);
    // The id given here is the one that onUserProfileBtnClicked() compares when the button is
    // clicked.
    m_userMenu->addButton(SignOut, OrvTrString("Sign Out", "InfoBar"));

    m_menuPopup = new TooltipContainer(m_wArrowBtn);
    m_menuPopup->setContentWidget(m_userMenu);
    m_menuPopup->setTooltipType(1);
    m_menuPopup->setPlaceBelow(true);

    const QFont small = GuiUtils::createFont(10, false, false);
    m_lblSpaceUsed->setFont(small);
    m_lblUsedOfTotal->setFont(small);
    m_lblUsagePercent->setFont(GuiUtils::createFont(12, true, false));
}

void InfoBar::scaleWidgets()
{
    // Works on the sizes, spacers and margins that setupUi() has set, so it must run after it. The
    // arrow size gets a value even without a scale object, because applyStyles() and
    // onArrowBtnPressed() both read it.
    UiScale* scale = OrvDeskCore::instance()->getUiScale();
    m_arrowSize = scale ? scale->scale(23, 16) : QSize(23, 16);
    if (!scale)
        return;
    // The casts give the elements one common type; a braced list of mixed pointer types would not
    // compile in this loop.
    for (QWidget* w : {static_cast<QWidget*>(m_btnSpace), m_wInfo, static_cast<QWidget*>(m_wUsageBar),
                       static_cast<QWidget*>(m_lblSpaceUsed), static_cast<QWidget*>(m_lblUsagePercent),
                       static_cast<QWidget*>(m_lblUserIcon)})
        scale->scaleSize(w);
    scale->scaleSpacer(m_topSpacer, QSizePolicy::Minimum, QSizePolicy::Minimum);
    scale->scaleSpacer(m_bottomSpacer, QSizePolicy::Minimum, QSizePolicy::Minimum);
    scale->scaleMargins(m_vlLeft);
    scale->scaleMargins(m_vlRight);
    scale->scaleMargins(m_hlInfo);
}

void InfoBar::applyStyles()
{
    GuiUtils::setCssClass(this, QStringLiteral("infobar"));
    GuiUtils::setCssClass(m_wInfo, QStringLiteral("infobar_central_widget"));
    GuiUtils::setCssClass(m_lblUserIcon, QStringLiteral("user_icon"));
    GuiUtils::setCssClass(m_lblSpaceUsed, QStringLiteral("orv_white_text"));
    GuiUtils::setCssClass(m_lblUsedOfTotal, QStringLiteral("orv_white_text"));
    // Needs m_arrowSize, so scaleWidgets() has to run before this.
    m_wArrowBtn->setArrow(m_arrowSize, QStringLiteral("arrow_down"), QStringLiteral("arrow_down hover"));
    // The e-mail comes from outside: plain text, coloured by its style class.
    m_wArrowBtn->textLabel()->setTextFormat(Qt::PlainText);
    m_wArrowBtn->setTextCssClass(QStringLiteral("infobar_email"));
}

void InfoBar::setupConnections()
{
    connect(m_wArrowBtn, &ArrowButton::pressed, this, &InfoBar::onArrowBtnPressed);
    connect(m_userMenu, &TooltipMenu::btnClicked, this, &InfoBar::onUserProfileBtnClicked);
    // This signal is what brings in new space figures; without an account the bar, the percentage
    // and the space button are not filled from here.
    if (UserAccount* account = OrvDeskCore::instance()->getUserAccount())
        connect(account, &UserAccount::userSpaceUpdated, this, &InfoBar::onUserSpaceUpdated);
}

void InfoBar::changeEvent(QEvent* event)
{
    // The used-of-total text is built again because both its pattern and its formatted sizes
    // depend on the language. The event still goes on to QFrame.
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        updateUsedOfTotal();
    }
    QFrame::changeEvent(event);
}

void InfoBar::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Only a show made by the program reads the e-mail again, so a changed account
    // appears at the next such show.
    if (!event->spontaneous()) {
        if (UserAccount* account = OrvDeskCore::instance()->getUserAccount())
            m_wArrowBtn->textLabel()->setText(account->getUserEmail());
        GuiUtils::setCssClass(m_btnSpace, QStringLiteral("orv_btn space_left"));
        m_btnSpace->updateLabel();
    }
    QWidget::showEvent(event);
}

bool InfoBar::eventFilter(QObject* watched, QEvent* event)
{
    // The filter is installed before the pop-up is created, so a resize of the menu can arrive
    // while m_menuPopup is still null.
    if (watched == m_userMenu && event->type() == QEvent::Resize && m_menuPopup)
        m_menuPopup->adjustContentSize();
    return QFrame::eventFilter(watched, event);
}

void InfoBar::setEstimatedUsage(double percent)
{
    // Only the bar shows the estimate; the labels keep the figures of the last account update.
    m_wUsageBar->setEstimated(true, percent);
}

void InfoBar::onArrowBtnPressed()
{
    // A pop-up never shown yet has no size of its own: centring on it would miss the arrow.
    m_menuPopup->adjustSize();
    const int w = m_menuPopup->width();
    const int right = m_wArrowBtn->mapToGlobal(QPoint(m_wArrowBtn->width() - 1, 0)).x();
    // Centres the pop-up on the arrow at the button's right end. With right at 500, a pop-up 140
    // wide and an arrow 23 wide, x is 500 - 70 - 11 = 419; adding the half width of 70 gives 489,
    // the middle of the arrow.
    m_menuPopup->showTooltip(GuiUtils::scaled(3), right - w / 2 - m_arrowSize.width() / 2, w / 2, QRect());
}

void InfoBar::onUserProfileBtnClicked(int id)
{
    // The sign-out steps may close windows; the bar may go with them.
    QPointer<InfoBar> self(this);
    OrvDeskCore* core = OrvDeskCore::instance();
    if (id == SignOut)
        core->signOut();
    // Uses only the id and no member, so it works even if the bar was destroyed during the
    // sign-out.
    GuiUtils::logUsageEvent(QStringLiteral("InfoBar"),
                            QStringLiteral("%1 button clicked")
                                .arg(id == SignOut ? QStringLiteral("Sign Out") : QStringLiteral("Not Handled")));
    // Hiding the menu reads a member, which is possible only while the bar still exists.
    if (self)
        m_menuPopup->hide();
}

void InfoBar::onUserSpaceUpdated(uint errCode)
{
    // On an error the figures shown before stay in place.
    if (errCode != 0) {
        qWarning() << "TODO: Do we have to handle the user space error here?";
        return;
    }
    UserAccount* account = OrvDeskCore::instance()->getUserAccount();
    if (!account)
        return;
    updateUsedOfTotal();
    const quint64 used = account->getUsedSpace();
    const quint64 total = account->getTotalSpace();
    // A total of zero counts as 0 percent instead of being divided by. The conversion to double
    // comes before the division, as an integer quotient would drop the fraction: 3 of 8 gives
    // 37.5. The result is not capped, so 12 of 10 gives 120.
    const double percent = total == 0 ? 0.0 : double(used) / double(total) * 100.0;
    m_wUsageBar->setUsage(true, percent);
    // The colour is read after setUsage(), so the text takes the bar's colour in its new state.
    // Rounding down turns 37.5 into "37%" and 99.9 into "99%", so "100%" appears only once the
    // used space reaches the total. The last percent sign in the pattern has no digit after it, so
    // arg() leaves it as text.
    m_lblUsagePercent->setText(
        QStringLiteral("<html><head><style> body {color:%1; } </style></head> <body>%2%</body></html>")
            .arg(m_wUsageBar->usageColor().name(), QString::number(qint64(std::floor(percent)))));
    // The free space comes from the account itself and is not worked out as total minus used.
    m_btnSpace->setSpaceLeft(formatSize(account->getFreeSpace(), false));
}

void InfoBar::updateUsedOfTotal()
{
    UserAccount* account = OrvDeskCore::instance()->getUserAccount();
    if (!account)
        return;
    // Both sizes go into one arg() call, which fills the markers in a single pass; a translation
    // may therefore put %2 before %1.
    m_lblUsedOfTotal->setText(
        tr("%1 of %2").arg(formatSize(account->getUsedSpace(), false), formatSize(account->getTotalSpace(), false)));
}
