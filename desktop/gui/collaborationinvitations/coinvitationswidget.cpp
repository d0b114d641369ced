#include "gui/collaborationinvitations/coinvitationswidget.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "gui/collaborationinvitations/coinvitationsdelegate.h"
#include "gui/collaborationinvitations/coinvitationswindowtype.h"
#include "gui/guiutils.h"
#include "gui/models/coinvitationsmodel.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/labels/orvelidedbutton.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"

namespace {
// No invitations come from the service yet: every panel shows these.
CoInvitationDataList placeholderInvitations()
{
    const CoInvitationData sample(QStringLiteral("someone@example.com"), QStringLiteral("Shared Folder"));
    return CoInvitationDataList{sample, sample, sample};
}
} // namespace

CoInvitationsWidget::CoInvitationsWidget(QWidget* parent) : QWidget(parent)
{
    setupUi();
    m_delegate = new CoInvitationsDelegate(m_lstInvitations);

    OrvDeskCore* core = OrvDeskCore::instance();
    m_lstInvitations->setAlternatingRowColors(true);
    m_lstInvitations->setAttribute(Qt::WA_MouseTracking);
    // The hover look of the buttons needs moves without a button held.
    m_lstInvitations->viewport()->setMouseTracking(true);
    m_lstInvitations->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_lstInvitations->setFrameStyle(QFrame::NoFrame);
    m_lstInvitations->setModel(core->getCoInvitationsModel());
    m_lstInvitations->setItemDelegate(m_delegate);
    m_lstInvitations->viewport()->installEventFilter(this);

    m_btnAcceptAll->setIcon(QStringLiteral(":/common/check_15_15.svg"));
    m_btnDeclineAll->setIcon(QStringLiteral(":/common/abort_15_15.svg"));
    m_btnAcceptAll->setLayoutMargins(0, 0, 0, 0);
    m_btnDeclineAll->setLayoutMargins(0, 0, 0, 0);

    if (const UiScale* scale = core->getUiScale()) {
        scale->scaleSize(m_btnAcceptAll);
        scale->scaleSize(m_btnDeclineAll);
        scale->scaleHeight(m_footerSeparatorLine);
        scale->scaleSpacer(m_buttonsSpacer, QSizePolicy::Fixed, QSizePolicy::Preferred);
        scale->scaleMargins(m_footerLayout);
    }

    adjustColorScheme();
    retranslate();

    connect(m_btnAcceptAll, &OrvElidedButton::pressed, this, &CoInvitationsWidget::acceptAllClicked);
    connect(m_btnDeclineAll, &OrvElidedButton::pressed, this, &CoInvitationsWidget::declineAllClicked);
    if (SkinManager* skin = core->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &CoInvitationsWidget::adjustColorScheme);

    core->setCoInvitationsModelData(placeholderInvitations());
}

void CoInvitationsWidget::setupUi()
{
    setObjectName(QStringLiteral("CoInvitationsWidgetClass"));
    resize(400, 300);
    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setSpacing(0);
    m_verticalLayout->setContentsMargins(0, 0, 0, 0);

    m_lstInvitations = new QListView(this);
    m_lstInvitations->setObjectName(QStringLiteral("m_lstInvitations"));
    m_lstInvitations->setSelectionMode(QAbstractItemView::NoSelection);
    m_verticalLayout->addWidget(m_lstInvitations);

    m_footerSeparatorLine = new QFrame(this);
    m_footerSeparatorLine->setObjectName(QStringLiteral("m_footerSeparatorLine"));
    m_footerSeparatorLine->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_footerSeparatorLine->setMinimumHeight(1);
    m_footerSeparatorLine->setMaximumHeight(1);
    m_footerSeparatorLine->setFrameShape(QFrame::StyledPanel);
    m_footerSeparatorLine->setFrameShadow(QFrame::Raised);
    m_verticalLayout->addWidget(m_footerSeparatorLine);

    m_footerLayout = new QHBoxLayout;
    m_footerLayout->setObjectName(QStringLiteral("m_footerLayout"));
    m_footerLayout->setSpacing(0);
    m_footerLayout->setContentsMargins(0, 4, 25, 4);
    m_footerLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    const auto makeButton = [this](const char* name) {
        auto* button = new OrvElidedButton(this);
        button->setObjectName(QLatin1String(name));
        button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        button->setMinimumHeight(30);
        button->setMaximumHeight(30);
        return button;
    };
    m_btnAcceptAll = makeButton("m_btnAcceptAll");
    m_footerLayout->addWidget(m_btnAcceptAll);
    m_buttonsSpacer = new QSpacerItem(25, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
    m_footerLayout->addItem(m_buttonsSpacer);
    m_btnDeclineAll = makeButton("m_btnDeclineAll");
    m_footerLayout->addWidget(m_btnDeclineAll);
    m_verticalLayout->addLayout(m_footerLayout);
}

void CoInvitationsWidget::setWindowType(int windowType)
{
    const auto scaled = [](int value) {
        const UiScale* scale = OrvDeskCore::instance()->getUiScale();
        return scale ? scale->scale(value) : value;
    };
    int footerRight = 0;
    int inset = 0;
    if (windowType == co_invitations::MainWindowType) {
        footerRight = scaled(25);
        inset = scaled(20);
    } else if (windowType == co_invitations::TrayWindow) {
        footerRight = scaled(45);
        inset = scaled(40);
    }
    QMargins margins = m_footerLayout->contentsMargins();
    margins.setRight(footerRight);
    m_footerLayout->setContentsMargins(margins);
    m_delegate->setRightInset(inset);
    m_lstInvitations->viewport()->update();
}

void CoInvitationsWidget::adjustColorScheme()
{
    GuiUtils::setCssClass(m_lstInvitations, QStringLiteral("alternating_rows_view"));
    GuiUtils::setCssClass(m_footerSeparatorLine, QStringLiteral("orv_border"));
    GuiUtils::setCssClass(m_lstInvitations->verticalScrollBar(), QStringLiteral("orv_tiny_scroll"));
    m_btnDeclineAll->setTextCssClass(QStringLiteral("orv_lighter_red"));
    m_btnAcceptAll->setTextCssClass(QStringLiteral("orv_blue_text"));
    m_delegate->applyColorScheme();
}

void CoInvitationsWidget::retranslate()
{
    m_delegate->retranslate();
    m_lstInvitations->viewport()->update();
    m_btnAcceptAll->setText(tr("Accept All"));
    m_btnDeclineAll->setText(tr("Decline All"));
}

void CoInvitationsWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    else
        QWidget::changeEvent(event);
}

bool CoInvitationsWidget::eventFilter(QObject* watched, QEvent* event)
{
    // The list hands a release to the delegate only on the row of the press: a press dragged to
    // another row, or off every row, would otherwise stay pressed.
    if (watched == m_lstInvitations->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = m_lstInvitations->indexAt(mouse->pos());
        if (mouse->button() == Qt::LeftButton && event->type() == QEvent::MouseButtonPress) {
            m_pressIndex = index;
        } else if (mouse->button() == Qt::LeftButton && (!index.isValid() || index != m_pressIndex)) {
            QAbstractItemModel* model = m_lstInvitations->model();
            m_delegate->cancelPress(model, model ? model->index(0, 0) : QModelIndex());
            m_lstInvitations->viewport()->update();
        }
    }
    return QWidget::eventFilter(watched, event);
}
