/*
 * Shows a title over two buttons and turns their clicks into signals; the receiver decides what
 * follows. The constructor runs setupUi() first, since fonts, focus, style classes, connections
 * and scaling all work on the widgets it creates. Texts are set at the end of setupUi() and again
 * on a language change.
 */
#include "addsearchfilterwidget.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/uiscale.h"

AddSearchFilterWidget::AddSearchFilterWidget(QWidget* parent) : QFrame(parent)
{
    setupUi();
    const QFont font = GuiUtils::createFont(11, false, false);
    m_lblTitle->setFont(font);
    m_btnDateModified->setFont(font);
    m_btnFileSize->setFont(font);
    // Neither the panel nor its buttons take keyboard focus, so a click here leaves it with the
    // widget that has it.
    setFocusPolicy(Qt::NoFocus);
    m_btnDateModified->setFocusPolicy(Qt::NoFocus);
    m_btnFileSize->setFocusPolicy(Qt::NoFocus);
    applyColorScheme();

    connect(m_btnFileSize, &QPushButton::clicked, this, &AddSearchFilterWidget::fileSizeClicked);
    connect(m_btnDateModified, &QPushButton::clicked, this, &AddSearchFilterWidget::dateModifiedClicked);

    // The sizes set in setupUi() are unscaled, so scaling has to come after it; a null scale
    // leaves them alone.
    if (const UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleSize(m_lblTitle);
        scale->scaleHeight(m_btnDateModified);
        scale->scaleHeight(m_btnFileSize);
    }
}

void AddSearchFilterWidget::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("AddSearchFilterWidgetClass"));
    resize(177, 58);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMinimumHeight(58);
    setMaximumHeight(58);
    setFrameShape(QFrame::NoFrame);
    setFrameShadow(QFrame::Plain);
    setLineWidth(0);
    setWindowTitle(QString());

    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setSpacing(0);
    m_verticalLayout->setContentsMargins(0, 0, 0, 0);

    m_lblTitle = new QLabel(this);
    m_lblTitle->setObjectName(QStringLiteral("m_lblTitle"));
    m_lblTitle->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
    m_lblTitle->setMinimumHeight(33);
    m_lblTitle->setAlignment(Qt::AlignCenter);
    m_verticalLayout->addWidget(m_lblTitle);

    // Has no parent yet; addLayout() below hands it to the vertical layout, which then owns it.
    m_filtersLayout = new QHBoxLayout();
    m_filtersLayout->setObjectName(QStringLiteral("m_filtersLayout"));
    m_filtersLayout->setSpacing(18);
    // Loops over the addresses of the two members, so each new button is stored in its field; the
    // order here is also their order in the row.
    for (QPushButton** button : {&m_btnDateModified, &m_btnFileSize}) {
        *button = new QPushButton(this);
        (*button)->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
        (*button)->setMinimumHeight(25);
        (*button)->setMaximumHeight(25);
        m_filtersLayout->addWidget(*button);
    }
    m_btnDateModified->setObjectName(QStringLiteral("m_btnDateModified"));
    m_btnFileSize->setObjectName(QStringLiteral("m_btnFileSize"));
    m_verticalLayout->addLayout(m_filtersLayout);

    retranslateUi();
}

void AddSearchFilterWidget::retranslateUi()
{
    m_lblTitle->setText(QCoreApplication::translate("AddSearchFilterWidgetClass", "Add a Search Filter"));
    m_btnFileSize->setText(QCoreApplication::translate("AddSearchFilterWidgetClass", "Size:"));
    // Looked up with tr() under the class's own context, unlike the two texts above, so its
    // translation is filed separately.
    m_btnDateModified->setText(tr("Date Modified:"));
}

void AddSearchFilterWidget::applyColorScheme()
{
    GuiUtils::setCssClass(m_lblTitle, QStringLiteral("orv_text dropdown_title"));
    GuiUtils::setCssClass(m_btnDateModified, QStringLiteral("orv_btn clickable_label"));
    GuiUtils::setCssClass(m_btnFileSize, QStringLiteral("orv_btn clickable_label"));
}

void AddSearchFilterWidget::changeEvent(QEvent* event)
{
    // A language change is handled here in full and not passed on to QFrame; other changes are.
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        return;
    }
    QFrame::changeEvent(event);
}
