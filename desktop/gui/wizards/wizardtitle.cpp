#include "wizardtitle.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QSpacerItem>
#include <QTextDocument>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/labels/orvwordwraplabel.h"
#include "gui/skin/uiscale.h"
#include "gui/tooltips/infoicon.h"

WizardTitle::WizardTitle(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("WizardTitleClass"));
    m_vlMainLayout = new QVBoxLayout(this);
    m_vlMainLayout->setObjectName(QStringLiteral("m_vlMainLayout"));
    m_vlMainLayout->setSpacing(0);
    m_vlMainLayout->setContentsMargins(40, 11, 20, 0);

    m_hlBtns = new QHBoxLayout();
    m_hlBtns->setObjectName(QStringLiteral("m_hlBtns"));
    m_hlBtns->setSpacing(10);
    m_hlBtns->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_vlMainLayout->addLayout(m_hlBtns);

    m_topGap = new QSpacerItem(20, 36, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_vlMainLayout->addItem(m_topGap);

    m_hlTitle = new QHBoxLayout();
    m_hlTitle->setObjectName(QStringLiteral("m_hlTitle"));
    m_hlTitle->setSpacing(10);
    m_lblTitle = new OrvWordWrapLabel(this);
    m_lblTitle->setObjectName(QStringLiteral("m_lblTitle"));
    m_lblTitle->setWordWrap(true);
    m_titleFont = GuiUtils::createFont(30, false, false);
    m_lblTitle->setFont(m_titleFont);
    m_hlTitle->addWidget(m_lblTitle);
    m_wInfoIcon = new InfoIcon(this);
    m_wInfoIcon->setObjectName(QStringLiteral("m_wInfoIcon"));
    m_wInfoIcon->setIconPixmap(GuiUtils::svgToPixmap(QStringLiteral(":/wizards/help_15_15_title.svg"), QSize(-1, -1)));
    m_wInfoIcon->hide();
    m_hlTitle->addWidget(m_wInfoIcon);
    m_hlTitle->addItem(new QSpacerItem(40, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_vlMainLayout->addLayout(m_hlTitle);

    if (const UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleMargins(m_vlMainLayout);
        scale->scaleSpacing(m_hlBtns);
        scale->scaleSpacing(m_hlTitle);
        scale->scaleSpacer(m_topGap, QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
}

void WizardTitle::setTitle(const QString& text)
{
    m_lblTitle->setText(text);
    fitTitle();
}

QString WizardTitle::title() const
{
    return m_lblTitle->text();
}

void WizardTitle::setTitleCssClass(const QVariant& cssClass)
{
    GuiUtils::setCssClass(m_lblTitle, cssClass);
}

void WizardTitle::setSpacing(int spacing)
{
    m_vlMainLayout->setSpacing(spacing);
}

int WizardTitle::spacing() const
{
    return m_vlMainLayout->spacing();
}

void WizardTitle::setTitleFont(const QFont& font)
{
    m_titleFont = font;
    fitTitle();
}

void WizardTitle::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (event->size().width() != event->oldSize().width())
        fitTitle();
}

void WizardTitle::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    fitTitle();
}

void WizardTitle::fitTitle()
{
    // The pages are laid out for a one-line title; a second line would be cut off below.
    QFont font = m_titleFont;
    const QString text = m_lblTitle->text();
    const QMargins margins = m_vlMainLayout->contentsMargins();
    int room = width() - margins.left() - margins.right() - m_lblTitle->besideText();
    if (!m_wInfoIcon->isHidden())
        room -= m_wInfoIcon->sizeHint().width() + m_hlTitle->spacing();
    int pixels = font.pixelSize();
    // Before it is shown the bar has no width of its own yet.
    if (isVisible() && pixels > 0 && room > 0 && !Qt::mightBeRichText(text)) {
        // A title may break its lines itself: each of them has to fit.
        const QStringList lines = text.split(QLatin1Char('\n'));
        const auto widest = [&lines](const QFont& f) {
            int w = 0;
            for (const QString& line : lines)
                w = qMax(w, GuiUtils::textWidth(line, f));
            return w;
        };
        const int smallest = qMax(1, pixels * 2 / 3);
        while (pixels > smallest && widest(font) > room)
            font.setPixelSize(--pixels);
    }
    if (m_lblTitle->font() != font)
        m_lblTitle->setFont(font);
}

void WizardTitle::setTopSpacing(int height)
{
    m_topGap->changeSize(0, height, QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_vlMainLayout->invalidate();
}

void WizardTitle::addButton(QWidget* button)
{
    m_hlBtns->addWidget(button);
}

void WizardTitle::setInfoWidget(QWidget* widget)
{
    m_wInfoIcon->setTooltipWidget(widget);
    m_wInfoIcon->show();
    fitTitle();
}
