#include "orvdlgcontainer.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/idlgcontent.h"
#include "gui/orvwidgets/orvbuttonwidget.h"
#include "gui/orvwidgets/shadowprovider.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"

namespace {
const int kShadowMargin = 30;

// Nested layouts keep their own caches (which children are shown, heights for widths).
void invalidateTree(QLayout* layout)
{
    for (int i = 0; i < layout->count(); ++i) {
        if (QLayout* child = layout->itemAt(i)->layout())
            invalidateTree(child);
    }
    layout->invalidate();
}
}

OrvDlgContainer::OrvDlgContainer(QWidget* parent) : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint)
{
    m_shadow = new ShadowProvider(this, true);
    m_shadow->setShadowMargins(QMargins(kShadowMargin, kShadowMargin, kShadowMargin, kShadowMargin));
    m_shadow->setContentMargins(QMargins());

    m_inner = new QWidget;
    m_inner->setObjectName(QStringLiteral("OrvDlgContainerClass"));
    m_glDlgLayout = new QGridLayout(m_inner);
    m_glDlgLayout->setObjectName(QStringLiteral("m_glDlgLayout"));
    m_glDlgLayout->setSpacing(0);
    m_glDlgLayout->setContentsMargins(0, 0, 0, 0);

    m_wHeader = new QWidget(m_inner);
    m_wHeader->setObjectName(QStringLiteral("m_wHeader"));
    m_wHeader->setAttribute(Qt::WA_StyledBackground);
    m_wHeader->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_wHeader->setFixedHeight(33);
    m_headerLayout = new QHBoxLayout(m_wHeader);
    m_headerLayout->setObjectName(QStringLiteral("m_headerLayout"));
    m_headerLayout->setSpacing(0);
    m_headerLayout->setContentsMargins(13, 0, 0, 0);

    m_lblHeaderLogo = new QLabel(m_wHeader);
    m_lblHeaderLogo->setObjectName(QStringLiteral("m_lblHeaderLogo"));
    m_lblHeaderLogo->setFixedSize(20, 20);
    m_lblHeaderLogo->setScaledContents(true);
    m_lblHeaderLogo->setAlignment(Qt::AlignCenter);
    m_lblHeaderLogo->setPixmap(QPixmap(QStringLiteral(":/dialogs/dialog_logo_20_20.png")));
    m_lblHeaderLogo->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* logoSpacer = new QSpacerItem(15, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);

    m_lblHeaderTitle = new QLabel(m_wHeader);
    m_lblHeaderTitle->setObjectName(QStringLiteral("m_lblHeaderTitle"));
    m_lblHeaderTitle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_lblHeaderTitle->setTextFormat(Qt::PlainText);
    m_lblHeaderTitle->setFont(GuiUtils::createFont(12, false, false));
    m_lblHeaderTitle->setText(QStringLiteral("Orvane"));
    m_lblHeaderTitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The window's width comes from the content, not from a long title.
    m_lblHeaderTitle->setMinimumWidth(1);
    auto* titleSpacer = new QSpacerItem(15, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);

    m_btnClose = new QPushButton(m_wHeader);
    m_btnClose->setObjectName(QStringLiteral("m_btnClose"));
    m_btnClose->setFixedSize(35, 29);
    m_btnClose->setAutoDefault(false);
    m_btnClose->setFocusPolicy(Qt::NoFocus);

    m_headerLayout->addWidget(m_lblHeaderLogo);
    m_headerLayout->addItem(logoSpacer);
    m_headerLayout->addWidget(m_lblHeaderTitle);
    m_headerLayout->addItem(titleSpacer);
    m_headerLayout->addWidget(m_btnClose, 0, Qt::AlignRight | Qt::AlignTop);
    m_glDlgLayout->addWidget(m_wHeader, 0, 0);

    m_vlDlgContentLayout = new QVBoxLayout();
    m_vlDlgContentLayout->setObjectName(QStringLiteral("m_vlDlgContentLayout"));
    m_vlDlgContentLayout->setSpacing(0);
    m_vlDlgContentLayout->setContentsMargins(20, 15, 20, 15);
    m_glDlgLayout->addLayout(m_vlDlgContentLayout, 1, 0);

    if (UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleHeight(m_wHeader);
        scale->scaleSize(m_lblHeaderLogo);
        scale->scaleSize(m_btnClose);
        scale->scaleSpacer(logoSpacer, QSizePolicy::Fixed, QSizePolicy::Minimum);
        scale->scaleMargins(m_headerLayout);
        scale->scaleMargins(m_vlDlgContentLayout);
    }

    m_shadow->setContentWidget(m_inner);
    m_wHeader->installEventFilter(this);
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::close);
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &OrvDlgContainer::applyColorScheme);
    applyColorScheme();
}

OrvDlgContainer::~OrvDlgContainer()
{
    delete m_inner;
    delete m_shadow;
}

void OrvDlgContainer::setContent(IDlgContent* content)
{
    installContent(content);
    if (!content)
        return;
    connect(content, &IDlgContent::accepted, this, &QDialog::accept);
    connect(content, &IDlgContent::rejected, this, &QDialog::reject);
}

void OrvDlgContainer::setContentWidget(QWidget* widget)
{
    installContent(widget);
}

void OrvDlgContainer::installContent(QWidget* widget)
{
    if (m_content) {
        disconnect(m_content, nullptr, this, nullptr);
        m_vlDlgContentLayout->removeWidget(m_content);
    }
    m_content = widget;
    if (widget)
        m_vlDlgContentLayout->addWidget(widget);
    updateContainerSize();
}

IDlgContent* OrvDlgContainer::content() const
{
    return qobject_cast<IDlgContent*>(m_content.data());
}

void OrvDlgContainer::setTitle(const OrvTrString& title)
{
    m_title = title;
    setTitleText(title.translate());
}

void OrvDlgContainer::setTitleText(const QString& text)
{
    m_lblHeaderTitle->setText(
        QFontMetrics(m_lblHeaderTitle->font()).elidedText(text, Qt::ElideRight, m_lblHeaderTitle->width()));
}

QString OrvDlgContainer::titleText() const
{
    return m_lblHeaderTitle->text();
}

void OrvDlgContainer::setCloseButtonVisible(bool visible)
{
    m_btnClose->setVisible(visible);
}

void OrvDlgContainer::setHeaderVisible(bool visible)
{
    m_wHeader->setVisible(visible);
}

bool OrvDlgContainer::isHeaderVisible() const
{
    return !m_wHeader->isHidden();
}

void OrvDlgContainer::setHeaderLogo(const QString& svgPath)
{
    m_lblHeaderLogo->setPixmap(GuiUtils::svgToPixmap(svgPath, QSize()));
}

void OrvDlgContainer::setContentMargins(const QMargins& margins)
{
    m_vlDlgContentLayout->setContentsMargins(margins);
    if (UiScale* scale = OrvDeskCore::instance()->getUiScale())
        scale->scaleMargins(m_vlDlgContentLayout);
}

QMargins OrvDlgContainer::shadowMargins() const
{
    return m_shadow->shadowMargins();
}

void OrvDlgContainer::updateContainerSize()
{
    // The layouts between the content and the window would answer from their caches until the
    // event loop ran: a wrapped text that grew would be cut off.
    for (QWidget* widget = m_content; widget && widget != this; widget = widget->parentWidget()) {
        if (widget->layout())
            invalidateTree(widget->layout());
        widget->updateGeometry();
    }
    invalidateTree(layout());
    m_headerLayout->activate();
    m_inner->adjustSize();
    m_shadow->frame()->adjustSize();
    adjustSize();
}

void OrvDlgContainer::applyColorScheme()
{
    GuiUtils::setCssClass(m_wHeader, QStringLiteral("header orv_dlg_container"));
    GuiUtils::setCssClass(m_btnClose, QStringLiteral("orv_btn close"));
    GuiUtils::setCssClass(m_lblHeaderTitle, QStringLiteral("orv_white_text"));
}

bool OrvDlgContainer::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_dragging = true;
            m_pressPoint = mouse->localPos().toPoint();
        }
        break;
    }
    case QEvent::MouseMove:
        if (m_dragging)
            move(pos() + (static_cast<QMouseEvent*>(event)->localPos().toPoint() - m_pressPoint));
        break;
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void OrvDlgContainer::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    logUsage(QStringLiteral("Shown"));
}

void OrvDlgContainer::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    logUsage(QStringLiteral("Hidden"));
}

void OrvDlgContainer::logUsage(const QString& action)
{
    GuiUtils::logUsageEvent(trackingName(), action);
}

void OrvDlgContainer::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        setTitleText(m_title.translate());
        return;
    }
    QDialog::changeEvent(event);
}

void OrvDlgContainer::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier)) {
        if (m_content) {
            for (OrvButtonWidget* button : m_content->findChildren<OrvButtonWidget*>()) {
                if (button->isDefault() && button->isVisible() && button->isEnabled()) {
                    button->click();
                    return;
                }
            }
        }
    }
    // Push buttons keep the dialog's own rules; the frame's close button is never a default.
    QDialog::keyPressEvent(event);
}
