/*
 * Turns a password score into one of five levels, shown as a coloured word and as filled segments
 * of a bar. setStrength maps the score and, if the level differs from the current one, updates the
 * bar and the word. The translated words are cached by level, and the label is built again after a
 * language change or a resize, because the room for its text depends on both.
 */
#include "passwordstrengthwidget.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/uiscale.h"
#include "gui/tooltips/infoicon.h"
#include "strengthbar.h"
#include "tooltippassstrength.h"

namespace {

// The text is the English source, translated when the cache is filled; the colour serves both the
// bar and the label's markup.
struct Level
{
    const char* text;
    const char* colour;
};

// Index = level; the meter's own colours, the same in every skin.
const Level kLevels[] = {
    {"", ""},
    {QT_TRANSLATE_NOOP("PasswordStrengthWidget", "Weak"), "#963631"},
    {QT_TRANSLATE_NOOP("PasswordStrengthWidget", "Average"), "#CC9900"},
    {QT_TRANSLATE_NOOP("PasswordStrengthWidget", "Strong"), "#A3B600"},
    {QT_TRANSLATE_NOOP("PasswordStrengthWidget", "Very Strong"), "#74B600"},
};

} // namespace

PasswordStrengthWidget::PasswordStrengthWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PasswordStrengthWidgetClass"));
    m_vlMain = new QVBoxLayout(this);
    m_vlMain->setObjectName(QStringLiteral("m_vlMain"));
    m_vlMain->setSpacing(6);
    m_vlMain->setContentsMargins(0, 0, 0, 0);
    m_hlLabels = new QHBoxLayout;
    m_hlLabels->setObjectName(QStringLiteral("m_hlLabels"));
    m_hlLabels->setSpacing(0);
    m_lblPasswordStrength = new QLabel(this);
    m_lblPasswordStrength->setObjectName(QStringLiteral("m_lblPasswordStrength"));
    m_lblPasswordStrength->setFont(GuiUtils::createFont(11, false, false));
    m_lblState = new QLabel(this);
    m_lblState->setObjectName(QStringLiteral("m_lblState"));
    m_lblState->setTextFormat(Qt::RichText);
    QFont stateFont = GuiUtils::createFont(11, true, false);
    stateFont.setWeight(75);
    m_lblState->setFont(stateFont);
    // The level may shrink below its text (it is elided); the caption never does.
    m_lblState->setMinimumWidth(1);
    m_wInfoIcon = new InfoIcon(this);
    m_wInfoIcon->setObjectName(QStringLiteral("m_wInfoIcon"));
    m_tooltip = new TooltipPassStrength(m_wInfoIcon);
    m_wInfoIcon->setTooltipWidget(m_tooltip);
    m_wInfoIcon->setTooltipOrientation(0);
    // Kept as a member because the UiScale resizes it and updateStateLabel subtracts its width.
    m_iconSpacer = new QSpacerItem(4, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    m_hlLabels->addWidget(m_lblPasswordStrength, 0, Qt::AlignLeft);
    // Takes up the spare width, so the caption stays at the left and the level and icon at the
    // right.
    m_hlLabels->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_hlLabels->addWidget(m_lblState, 0, Qt::AlignRight);
    m_hlLabels->addItem(m_iconSpacer);
    m_hlLabels->addWidget(m_wInfoIcon);
    m_vlMain->addLayout(m_hlLabels);

    m_strengthBar = new StrengthBar(this);
    m_strengthBar->setObjectName(QStringLiteral("m_strengthBar"));
    m_strengthBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_strengthBar->setFixedHeight(4);
    // One segment for each level above 0, so the level doubles as the number of filled segments.
    m_strengthBar->setSegmentCount(4);
    m_strengthBar->setGap(GuiUtils::scaled(3));
    m_strengthBar->setEmptyColor(QColor(0xE1, 0xE1, 0xE1));
    m_vlMain->addWidget(m_strengthBar);

    if (UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleHeight(m_strengthBar);
        scale->scaleSpacing(m_vlMain);
        scale->scaleSpacer(m_iconSpacer, QSizePolicy::Fixed, QSizePolicy::Minimum);
    }
    // Must come after the label, spacer and icon exist, since filling in the texts also measures
    // them.
    retranslateUi();
}

// The tooltip content is a child of the info icon, deleted with it.
PasswordStrengthWidget::~PasswordStrengthWidget() = default;

// 0 gives level 0, up to 25 level 1, 26 to 50 level 2, 51 to 75 level 3 and more than that level
// 4. Negative scores fall into level 1. The result stays within 0 to 4, which matters because it
// indexes kLevels unchecked.
int PasswordStrengthWidget::levelForScore(int score)
{
    if (score == 0)
        return 0;
    if (score < 26)
        return 1;
    if (score <= 50)
        return 2;
    if (score <= 75)
        return 3;
    return 4;
}

void PasswordStrengthWidget::setStrength(int score)
{
    const int level = levelForScore(score);
    // Scores of 30 and 45 are both level 2, so going from one to the other redraws nothing.
    if (level == m_level)
        return;
    m_level = level;
    m_strengthBar->setFilledCount(level);
    // Level 0 fills no segment and gets an invalid colour in place of a table entry.
    m_strengthBar->setFillColor(level == 0 ? QColor() : QColor(QLatin1String(kLevels[level].colour)));
    updateStateLabel();
}

QString PasswordStrengthWidget::getPassStrengthText() const
{
    // Gives the source word from the table, not the cached translation, so the result is the same
    // in every language.
    return QLatin1String(kLevels[m_level].text);
}

void PasswordStrengthWidget::retranslateUi()
{
    m_lblPasswordStrength->setText(QCoreApplication::translate("PasswordStrengthWidgetClass", "Password strength:"));
    // Refilled in table order, so that a level is also the index of its word.
    m_levelTexts.clear();
    for (const Level& level : kLevels)
        m_levelTexts << (*level.text ? QCoreApplication::translate("PasswordStrengthWidget", level.text) : QString());
    updateStateLabel();
}

void PasswordStrengthWidget::updateStateLabel()
{
    // Only the level gives way in a narrow meter; the caption keeps its full width.
    const int room = width() - m_lblPasswordStrength->sizeHint().width() - m_iconSpacer->sizeHint().width()
                     - m_wInfoIcon->sizeHint().width();
    // A 200 px meter with a 110 px caption, a 4 px spacer and a 16 px icon leaves 70 px for the
    // word. In a very narrow one the difference turns negative, hence the floor of 0.
    const QString text = QFontMetrics(m_lblState->font()).elidedText(m_levelTexts.value(m_level), Qt::ElideRight,
                                                                     qMax(0, room));
    // Escaping comes after eliding: the width is measured on the characters the user sees, and the
    // cut cannot split an entity such as &amp;.
    m_lblState->setText(QStringLiteral("<font color='%1'>%2</font>")
                            .arg(QLatin1String(kLevels[m_level].colour), text.toHtmlEscaped()));
}

void PasswordStrengthWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void PasswordStrengthWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // width() already returns the new size here, so the word is elided for the room it now has.
    updateStateLabel();
}
