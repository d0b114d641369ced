/*
 * Lays out the dialog body and keeps the names in a string list model that the delegate paints.
 * Construction runs in a fixed order: widgets, then model and delegate, then texts, sizes and
 * colours, because the later steps dereference what the earlier ones create. Switching the mode
 * hides or shows the list panel and sets a new fixed height, without touching the names. A click
 * on the send button leaves here only as the accepted signal.
 */
#include "gui/dialogs/dlgcollaborate/dlgcollaboratecontent.h"

#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QSpacerItem>
#include <QStringListModel>
#include <QVBoxLayout>

#include "gui/dialogs/dlgcollaborate/collaboratorsdelegate.h"
#include "gui/dialogs/orvaddemails.h"
#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/labels/orvelidedbutton.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"

namespace {
// Must equal the context literal in the QT_TRANSLATE_NOOP calls below: that macro only marks the
// text for the catalogue, and the lookup goes by this string.
const char* const kContext = "DlgCollaborateContent";
} // namespace

DlgCollaborateContent::DlgCollaborateContent(QWidget* parent)
    : IDlgContent(parent)
{
    setupUi();

    // The view takes no ownership of its model or delegate; having it as their parent is what
    // frees them.
    m_model = new QStringListModel(m_lvCollaborators);
    m_delegate = new CollaboratorsDelegate(m_lvCollaborators);
    m_lvCollaborators->setModel(m_model);
    m_lvCollaborators->setItemDelegate(m_delegate);
    m_btnRemoveAll->setIcon(QStringLiteral(":/common/remove_selected_16_16.svg"));
    m_btnRemoveAll->setLayoutMargins(0, 0, 0, 0);
    m_btnSendInvitation->setIcon(OrvButton::IconLeft, QStringLiteral(":/common/message_15_15.svg"));
    m_btnSendInvitation->setButtonType(1);
    m_lblCollaborators->setFont(GuiUtils::createFont(12, false, false));
    // The signal covers later skin changes only, hence the direct applyColorScheme() call further
    // down.
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &DlgCollaborateContent::applyColorScheme);
    connect(m_btnSendInvitation, &QPushButton::clicked, this, &DlgCollaborateContent::accepted);
    // Acts on the press, while the send button waits for a full click.
    connect(m_btnRemoveAll, &OrvElidedButton::pressed, this, &DlgCollaborateContent::onRemoveAllBtnClick);

    retranslateUi();

    if (UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleWidth(this);
        // Only stored here; they take effect at the next setEditMode() or setInviteMode(). With no
        // scale object the header's 320 and 170 stay in force.
        m_editHeight = scale->scale(320);
        m_inviteHeight = scale->scale(170);
        scale->scaleHeight(m_wCollaborators);
        scale->scaleHeight(m_btnSendInvitation);
        scale->scaleHeight(m_btnRemoveAll);
        for (QSpacerItem* spacer : {m_vsLabelGap, m_vsListGap, m_vsEmailsGap})
            scale->scaleSpacer(spacer, QSizePolicy::Fixed, QSizePolicy::Fixed);
        scale->scaleMargins(m_vlCollaborateContent);
        scale->scaleMargins(m_vlCollaborators);
    }
    m_delegate->updateScale();

    applyColorScheme();

    // No operation brings the folder's collaborators yet.
    m_model->setStringList({QStringLiteral("user.one"), QStringLiteral("user.two")});
}

void DlgCollaborateContent::setupUi()
{
    setObjectName(QStringLiteral("DlgCollaborateContentClass"));
    resize(470, 215);
    // Replaces the width from resize(). The height stays free until a mode fixes it.
    setFixedWidth(470);

    m_vlCollaborateContent = new QVBoxLayout(this);
    m_vlCollaborateContent->setObjectName(QStringLiteral("m_vlCollaborateContent"));
    m_vlCollaborateContent->setSpacing(0);
    m_vlCollaborateContent->setContentsMargins(0, 10, 0, 0);

    // One panel holds label, list and "Remove all", so a single hide() takes them and their space
    // out of the layout. Of its 155 pixels, 15 go to the bottom margin, 10 and 7 to the gaps and
    // 15 to the button, which leaves 108 for the label and the list before scaling.
    m_wCollaborators = new QWidget(this);
    m_wCollaborators->setObjectName(QStringLiteral("m_wCollaborators"));
    m_wCollaborators->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_wCollaborators->setFixedHeight(155);
    m_vlCollaborators = new QVBoxLayout(m_wCollaborators);
    m_vlCollaborators->setObjectName(QStringLiteral("m_vlCollaborators"));
    m_vlCollaborators->setSpacing(0);
    m_vlCollaborators->setContentsMargins(0, 0, 0, 15);
    m_lblCollaborators = new QLabel(QStringLiteral("Collaborators"), m_wCollaborators);
    m_lblCollaborators->setObjectName(QStringLiteral("m_lblCollaborators"));
    m_vlCollaborators->addWidget(m_lblCollaborators);
    m_vsLabelGap = new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_vlCollaborators->addItem(m_vsLabelGap);
    m_lvCollaborators = new QListView(m_wCollaborators);
    m_lvCollaborators->setObjectName(QStringLiteral("m_lvCollaborators"));
    // String list model items are editable by default; without this a double click would open an
    // editor on the name.
    m_lvCollaborators->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_vlCollaborators->addWidget(m_lvCollaborators);
    m_vsListGap = new QSpacerItem(20, 7, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_vlCollaborators->addItem(m_vsListGap);
    m_btnRemoveAll = new OrvElidedButton(m_wCollaborators);
    m_btnRemoveAll->setObjectName(QStringLiteral("m_btnRemoveAll"));
    m_btnRemoveAll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_btnRemoveAll->setFixedHeight(15);
    m_vlCollaborators->addWidget(m_btnRemoveAll, 0, Qt::AlignRight);
    m_vlCollaborateContent->addWidget(m_wCollaborators);

    m_wAddEmails = new OrvAddEmails(this);
    m_wAddEmails->setObjectName(QStringLiteral("m_wAddEmails"));
    m_vlCollaborateContent->addWidget(m_wAddEmails);
    // Belongs to the outer layout, not to the panel, so it remains in both modes.
    m_vsEmailsGap = new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_vlCollaborateContent->addItem(m_vsEmailsGap);

    m_btnSendInvitation = new OrvButton(this);
    m_btnSendInvitation->setObjectName(QStringLiteral("m_btnSendInvitation"));
    m_btnSendInvitation->setFixedHeight(30);
    m_vlCollaborateContent->addWidget(m_btnSendInvitation, 0, Qt::AlignRight);
}

// Replaces the whole list; duplicates and empty strings are kept as rows.
void DlgCollaborateContent::setCollaborators(const QStringList& list)
{
    m_model->setStringList(list);
}

QStringList DlgCollaborateContent::collaborators() const
{
    return m_model->stringList();
}

// The panel is hidden, not emptied, so names and removals survive a switch to this mode and back.
void DlgCollaborateContent::setInviteMode()
{
    m_wAddEmails->setTitle(OrvTrString(QT_TRANSLATE_NOOP("DlgCollaborateContent", "Send Invitation"), kContext));
    m_wCollaborators->hide();
    // Fixes minimum and maximum alike, so the surrounding dialog has to fit itself again
    // afterwards, as DlgCollaborate::applyMode() does.
    setFixedHeight(m_inviteHeight);
}

void DlgCollaborateContent::setEditMode()
{
    m_wAddEmails->setTitle(OrvTrString(QT_TRANSLATE_NOOP("DlgCollaborateContent", "Invite more people"), kContext));
    m_wCollaborators->show();
    setFixedHeight(m_editHeight);
}

void DlgCollaborateContent::onRemoveAllBtnClick()
{
    // With no rows the count is 0 and the model changes nothing.
    m_model->removeRows(0, m_model->rowCount());
}

void DlgCollaborateContent::applyColorScheme()
{
    GuiUtils::setCssClass(m_btnSendInvitation, QStringLiteral("accented_btn"));
    GuiUtils::setCssClass(m_lblCollaborators, QStringLiteral("orv_text"));
    GuiUtils::setCssClass(m_lvCollaborators, QStringLiteral("orv_border"));
    GuiUtils::setCssClass(m_lvCollaborators->verticalScrollBar(), QStringLiteral("orv_tiny_scroll"));
    m_btnRemoveAll->setTextCssClass(QStringLiteral("orv_blue_text"));
    m_delegate->applyColorScheme();
    // The view cannot tell that the delegate's colours changed, so the rows are repainted
    // explicitly.
    m_lvCollaborators->viewport()->update();
}

void DlgCollaborateContent::retranslateUi()
{
    // The second argument makes this a catalogue entry of its own, apart from the equally worded
    // title in setInviteMode().
    m_btnSendInvitation->setText(tr("Send Invitation", "Button title"));
    m_btnRemoveAll->setText(tr("Remove all"));
    m_delegate->retranslateUi();
    m_lvCollaborators->viewport()->update();
}
