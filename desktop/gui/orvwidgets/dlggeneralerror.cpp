/*
 * Builds a modal message box from a content widget and a thin dialog around it. The dialog hands
 * its setters on to the content, which keeps each text in source form, writes the translation into
 * its widget and ends in textChanged(), where the default button is chosen and a size change is
 * announced. The dialog answers that signal by updating its container size. Button clicks are
 * logged and then leave the content as accepted() or rejected(). Language and skin changes are
 * served from the stored texts and CSS classes, so those setters must store their value as well as
 * apply it.
 */
#include "dlggeneralerror.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvbuttonwidget.h"
#include "gui/orvwidgets/orvdlgtitle.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"

// The order matters: every widget exists before setTitle() runs, because that ends in
// textChanged(), which touches the accept button. Design sizes are given first and scaled
// afterwards.
DlgGeneralErrorContent::DlgGeneralErrorContent(QWidget* parent) : IDlgContent(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DlgGeneralErrorContentClass"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
    // Equal minimum and maximum widths pin the content at 460, while the height stays free to
    // follow the word-wrapped description.
    setMinimumSize(460, 0);
    setMaximumSize(460, QWIDGETSIZE_MAX);

    m_vlContent = new QVBoxLayout(this);
    m_vlContent->setObjectName(QStringLiteral("m_vlContent"));
    m_vlContent->setSpacing(17);
    m_vlContent->setContentsMargins(0, 0, 0, 0);

    m_wTitle = new OrvDlgTitle(this);
    m_wTitle->setObjectName(QStringLiteral("m_wTitle"));
    m_wTitle->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_wTitle->setFixedHeight(42);
    m_vlContent->addWidget(m_wTitle);

    m_lblDescription = new QLabel(this);
    m_lblDescription->setObjectName(QStringLiteral("m_lblDescription"));
    m_lblDescription->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_lblDescription->setFixedWidth(460);
    m_lblDescription->setWordWrap(true);
    m_vlContent->addWidget(m_lblDescription);

    m_hlButtons = new QHBoxLayout();
    m_hlButtons->setObjectName(QStringLiteral("m_hlButtons"));
    m_hlButtons->setSpacing(10);
    m_btnRejected = new OrvButtonWidget(this);
    m_btnRejected->setObjectName(QStringLiteral("m_btnRejected"));
    m_btnAccepted = new OrvButtonWidget(this);
    m_btnAccepted->setObjectName(QStringLiteral("m_btnAccepted"));
    // Equal stretches on both sides centre the row. A hidden button takes no room in a layout, so
    // a single visible button is centred too.
    m_hlButtons->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_hlButtons->addWidget(m_btnRejected);
    m_hlButtons->addWidget(m_btnAccepted);
    m_hlButtons->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_vlContent->addLayout(m_hlButtons);

    const QFont font = GuiUtils::createFont(12, false, false);
    m_lblDescription->setFont(font);
    for (OrvButtonWidget* button : {m_btnRejected, m_btnAccepted}) {
        button->setMinimumSize(80, 30);
        button->setFixedHeight(30);
        button->setIconPosition(OrvButtonWidget::NoIcon);
        button->setTextAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        button->setFont(font);
        // The text setters show a button again, so a box that is never given a reject text has one
        // button.
        button->hide();
    }

    setTitle(OrvTrString("Error", "DlgGeneralErrorContent"));
    setAcceptButtonCssClass(QStringLiteral("accented_btn"));
    setRejectButtonCssClass(QStringLiteral("unaccented_btn"));

    const QMargins buttonMargins(15, 0, 15, 0);
    if (UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleWidth(this);
        scale->scaleHeight(m_wTitle);
        scale->scaleWidth(m_lblDescription);
        scale->scaleSpacing(m_vlContent);
        scale->scaleSpacing(m_hlButtons);
        for (OrvButtonWidget* button : {m_btnRejected, m_btnAccepted}) {
            // The margins are plain numbers and not read from the button, so they are scaled here:
            // at double scale 15 becomes 30.
            button->setLayoutMargins(QMargins(scale->scale(15), 0, scale->scale(15), 0));
            scale->scaleSize(button);
        }
    } else {
        m_btnRejected->setLayoutMargins(buttonMargins);
        m_btnAccepted->setLayoutMargins(buttonMargins);
    }

    setIcon(QStringLiteral(":/dialogs/error_42_42.svg"));

    // The CSS classes were already applied above, so the first look does not wait for a skin
    // change.
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &DlgGeneralErrorContent::applyColorScheme);
    connect(m_btnAccepted, &OrvButtonWidget::clicked, this, &DlgGeneralErrorContent::onAcceptedBtnClicked);
    connect(m_btnRejected, &OrvButtonWidget::clicked, this, &DlgGeneralErrorContent::onRejectedBtnClicked);
}

// Common end of the text setters and of retranslateUi(). It reads the stored texts, so a setter
// has to store before calling it. With an accept text and no reject text the accept button becomes
// the default; setting a reject text later runs this again and takes the default away.
void DlgGeneralErrorContent::textChanged()
{
    // Return confirms a one-button notice; a question has no default, so it never confirms
    // something the user did not choose.
    m_btnAccepted->setDefault(!m_acceptButtonText.isEmpty() && m_rejectButtonText.isEmpty());
    // The layout learns of the changed size hint before the signal goes out, so a receiver that
    // measures the content finds the new size.
    updateGeometry();
    emit contentSizeChanged();
}

// The constructor sets "Error" through this method, and that title stays until a caller replaces
// it.
void DlgGeneralErrorContent::setTitle(const OrvTrString& title)
{
    m_title = title;
    m_wTitle->setTitle(title.translate());
    textChanged();
}

void DlgGeneralErrorContent::setDescription(const OrvTrString& description)
{
    m_description = description;
    m_lblDescription->setText(description.translate());
    textChanged();
}

// Giving the text also reveals the button. Nothing in this class hides it again after
// construction, so the setters cannot turn a question back into a notice.
void DlgGeneralErrorContent::setAcceptButtonText(const OrvTrString& text)
{
    m_acceptButtonText = text;
    m_btnAccepted->setText(text.translate());
    m_btnAccepted->show();
    textChanged();
}

void DlgGeneralErrorContent::setRejectButtonText(const OrvTrString& text)
{
    m_rejectButtonText = text;
    m_btnRejected->setText(text.translate());
    m_btnRejected->show();
    textChanged();
}

// The class name is kept because applyColorScheme() has to apply it again after a skin change.
void DlgGeneralErrorContent::setAcceptButtonCssClass(const QString& cssClass)
{
    m_acceptButtonCssClass = cssClass;
    GuiUtils::setCssClass(m_btnAccepted, cssClass);
}

void DlgGeneralErrorContent::setRejectButtonCssClass(const QString& cssClass)
{
    m_rejectButtonCssClass = cssClass;
    GuiUtils::setCssClass(m_btnRejected, cssClass);
}

void DlgGeneralErrorContent::setIcon(const QString& imagePath)
{
    m_wTitle->setIcon(imagePath);
}

// Writes to the widgets directly and not through the setters, because those would show a button
// that was never given a text.
void DlgGeneralErrorContent::retranslateUi()
{
    m_wTitle->setTitle(m_title.translate());
    m_lblDescription->setText(m_description.translate());
    m_btnAccepted->setText(m_acceptButtonText.translate());
    m_btnRejected->setText(m_rejectButtonText.translate());
    textChanged();
}

// Reads the text back from the title widget, so the result is the translated title and not the
// stored source text.
QString DlgGeneralErrorContent::titleText() const
{
    return m_wTitle->title();
}

QString DlgGeneralErrorContent::descriptionText() const
{
    return m_lblDescription->text();
}

void DlgGeneralErrorContent::applyColorScheme()
{
    GuiUtils::setCssClass(m_btnAccepted, m_acceptButtonCssClass);
    GuiUtils::setCssClass(m_btnRejected, m_rejectButtonCssClass);
}

// The click is logged before the signal, so the record exists whatever a receiver then does with
// the dialog.
void DlgGeneralErrorContent::onAcceptedBtnClicked()
{
    GuiUtils::logUsageEvent(QStringLiteral("DlgGeneralErrorContent"), QStringLiteral("Accepted button clicked"));
    emit accepted();
}

void DlgGeneralErrorContent::onRejectedBtnClicked()
{
    GuiUtils::logUsageEvent(QStringLiteral("DlgGeneralErrorContent"), QStringLiteral("Rejected button clicked"));
    emit rejected();
}

// The content's constructor already announces a size change for its default title, but nothing is
// connected then. The connection is made before setContent(), so later changes reach the
// container.
DlgGeneralError::DlgGeneralError(QWidget* parent) : OrvDlgContainer(parent), m_content(new DlgGeneralErrorContent(this))
{
    setModal(true);
    connect(m_content, &DlgGeneralErrorContent::contentSizeChanged, this, &DlgGeneralError::updateContainerSize);
    setContentMargins(QMargins(20, 15, 20, 15));
    setContent(m_content);
}

DlgGeneralError::~DlgGeneralError()
{
    // m_content is a QPointer, so if the content was destroyed earlier this deletes null, which
    // does nothing.
    delete m_content;
}

void DlgGeneralError::setTitle(const OrvTrString& title)
{
    m_content->setTitle(title);
}

void DlgGeneralError::setDescription(const OrvTrString& description)
{
    m_content->setDescription(description);
}

void DlgGeneralError::setAcceptButtonText(const OrvTrString& text)
{
    m_content->setAcceptButtonText(text);
}

void DlgGeneralError::setRejectButtonText(const OrvTrString& text)
{
    m_content->setRejectButtonText(text);
}

void DlgGeneralError::setAcceptButtonCssClass(const QString& cssClass)
{
    m_content->setAcceptButtonCssClass(cssClass);
}

void DlgGeneralError::setRejectButtonCssClass(const QString& cssClass)
{
    m_content->setRejectButtonCssClass(cssClass);
}

void DlgGeneralError::setIcon(const QString& imagePath)
{
    m_content->setIcon(imagePath);
}
