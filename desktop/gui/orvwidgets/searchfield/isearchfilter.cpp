/*
 * Holds what the filter panels share: the key with the pattern for its typed token, access to the
 * range box, and helpers that build, scale and style the common controls. A derived constructor
 * builds its form with beginForm(), the make functions and addPresetButton(), and only then scales
 * and styles it. The value functions check the range box pointer, so they also work for a filter
 * that has none.
 */
#include "isearchfilter.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvrangefield/orvrangebox.h"
#include "gui/skin/uiscale.h"
#include "orvguiconstants.h"

namespace {
// Shared by every filter; %1 is the key, matched literally.
const QString TOKEN_TEMPLATE = QStringLiteral("(%1)\\((.+) - (.+)\\)");
const int FONT_SIZE = 11;
} // namespace

ISearchFilter::ISearchFilter(QWidget* parent) : QFrame(parent)
{
    m_regExp.setMinimal(true);
}

// The captures are the key, the start and the end: with the key "size:", the text "size:(1 KB - 5
// MB)" gives "size:", "1 KB" and "5 MB".
QRegExp ISearchFilter::tokenPattern(const QString& key)
{
    // Keys are translations: escaping keeps a translator's punctuation from becoming syntax.
    QRegExp pattern(TOKEN_TEMPLATE.arg(QRegExp::escape(key)), Qt::CaseSensitive, QRegExp::RegExp);
    // Without minimal matching, a text holding two tokens with this key could match from the first
    // key to the last closing bracket.
    pattern.setMinimal(true);
    return pattern;
}

void ISearchFilter::setFilterKey(const QString& key)
{
    m_filterKey = key;
    // Replaced together with the key, so that typed tokens are matched against the same key the
    // display text starts with.
    m_regExp = tokenPattern(key);
}

// A filter that does not override this accepts no typed range.
bool ISearchFilter::setFilterValues(const QString&, const QString&)
{
    return false;
}

// Both ends must be filled; a half-filled range counts as having no values.
bool ISearchFilter::hasValues() const
{
    return m_rangeBox && !m_rangeBox->m_minField->isEmpty() && !m_rangeBox->m_maxField->isEmpty();
}

void ISearchFilter::clearValues()
{
    if (!m_rangeBox)
        return;
    m_rangeBox->m_minField->clear();
    m_rangeBox->m_maxField->clear();
}

QString ISearchFilter::getDisplayText() const
{
    return m_rangeBox ? m_filterKey + m_rangeBox->getDisplayText() : QString();
}

bool ISearchFilter::isValid() const
{
    return true;
}

void ISearchFilter::onBtnDoneClicked()
{
    // Passes the filter itself along, so one receiver can serve several filters.
    emit btnDoneClicked(this);
}

QVariantMap ISearchFilter::rangeValues() const
{
    // Without a range box both ends are 0, which looks like a real range; hasValues() tells the
    // two apart.
    const qulonglong start = m_rangeBox ? m_rangeBox->m_minField->value() : 0;
    const qulonglong end = m_rangeBox ? m_rangeBox->m_maxField->value() : 0;
    return {{search_filter::RANGE_START, start}, {search_filter::RANGE_END, end}};
}

QVBoxLayout* ISearchFilter::beginForm(const QString& formName, int width, int height)
{
    if (objectName().isEmpty())
        setObjectName(formName);
    resize(width, height);
    setFrameShape(QFrame::NoFrame);
    setFrameShadow(QFrame::Raised);
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

QLabel* ISearchFilter::makeTitle(QSizePolicy::Policy horizontal)
{
    m_lblTitle = new QLabel(this);
    m_lblTitle->setObjectName(QStringLiteral("m_lblTitle"));
    m_lblTitle->setSizePolicy(horizontal, QSizePolicy::Fixed);
    m_lblTitle->setMinimumHeight(33);
    m_lblTitle->setMaximumHeight(33);
    m_lblTitle->setAlignment(Qt::AlignCenter);
    m_lblTitle->setFont(GuiUtils::createFont(FONT_SIZE, false, false));
    return m_lblTitle;
}

OrvRangeBox* ISearchFilter::makeRangeBox(int type, int width)
{
    m_rangeBox = new OrvRangeBox(this);
    m_rangeBox->setObjectName(QStringLiteral("m_rangeBox"));
    m_rangeBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_rangeBox->setFixedSize(width, 22);
    m_rangeBox->setType(type);
    return m_rangeBox;
}

QPushButton* ISearchFilter::makeDoneButton()
{
    m_btnDone = new QPushButton(this);
    m_btnDone->setObjectName(QStringLiteral("m_btnDone"));
    m_btnDone->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_btnDone->setFixedSize(52, 23);
    m_btnDone->setFont(GuiUtils::createFont(FONT_SIZE, false, false));
    connect(m_btnDone, &QPushButton::clicked, this, &ISearchFilter::onBtnDoneClicked);
    return m_btnDone;
}

QPushButton* ISearchFilter::addPresetButton(QGridLayout* grid, int row, int column, int id, const char* name)
{
    auto* button = new QPushButton(this);
    button->setObjectName(QLatin1String(name));
    button->setMinimumHeight(25);
    button->setMaximumHeight(25);
    button->setFont(GuiUtils::createFont(FONT_SIZE, false, false));
    grid->addWidget(button, row, column);
    // Clicks are reported by the group's idClicked signal, so the button needs no connection of
    // its own; an id of -1 would make Qt choose one.
    m_btnGroup.addButton(button, id);
    return button;
}

// Needs the title, range box, Done button and presets to exist already: the pointers are passed on
// unchecked.
void ISearchFilter::scaleCommonParts() const
{
    const UiScale* scale = OrvDeskCore::instance()->getUiScale();
    if (!scale)
        return;
    scale->scaleHeight(m_lblTitle);
    scale->scaleSize(m_rangeBox);
    scale->scaleSize(m_btnDone);
    for (QAbstractButton* button : m_btnGroup.buttons())
        scale->scaleHeight(button);
}

void ISearchFilter::applyCommonColorScheme()
{
    GuiUtils::setCssClass(m_lblTitle, QStringLiteral("orv_text dropdown_title"));
    GuiUtils::setCssClass(m_btnDone, QStringLiteral("accented_btn"));
    for (QAbstractButton* button : m_btnGroup.buttons())
        GuiUtils::setCssClass(button, QStringLiteral("orv_btn clickable_label"));
}

// getFilterName() is virtual, so the event carries the concrete filter's name; only the button id
// is added, not the chosen range.
void ISearchFilter::logPresetClicked(int id) const
{
    GuiUtils::logUsageEvent(getFilterName(), QStringLiteral("Button %1 clicked").arg(id));
}
