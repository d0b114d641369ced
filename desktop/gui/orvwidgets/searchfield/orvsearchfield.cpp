/*
 * Couples a line edit with two range panels through its text. A panel's Done puts its token into
 * the text; each text change then runs onTextChanged, which reads the tokens back into the panels
 * through syncFilter and colours them. An event filter on the drop-down hands keys and presses
 * over the field back to the field, and m_closedByFieldPress carries one such press over to the
 * handler that follows it. Return writes an open panel's token, syncs the panels with the text and
 * only then emits criteriaChanged, since getSearchCriteria takes the ranges from the panels.
 */
#include "orvsearchfield.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegExp>

#include "addsearchfilterwidget.h"
#include "daterangefilter.h"
#include "filesizefilter.h"
#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/dropdowncontainer.h"
#include "gui/orvwidgets/innershadoweffect.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"
#include "orvguiconstants.h"

namespace {

const QString SEARCH_ICON = QStringLiteral(":/orvsearchfield/search_16_16.svg");
const QString REMOVE_ICON = QStringLiteral(":/common/remove_selected_16_16.svg");
const QString HIGHLIGHT_COLOR = QStringLiteral("[action_blue]");
const QString SHADOW_COLOR = QStringLiteral("[light_blue]");
const QString FIELD_CLASS = QStringLiteral("orv_text orv_border");
const QString FIELD_ACTIVE_CLASS = QStringLiteral("orv_text orv_border_active");

// Every match of the pattern replaced by the text as it stands: a replacement is never read for
// back-references.
QString replaceMatches(const QString& text, QRegExp pattern, const QString& replacement)
{
    // The pattern is taken by value because a search stores its match in the QRegExp itself. In "a
    // k(1 - 2) b" a match at 2 of length 8 copies "a ", adds the replacement and sets last to 10;
    // the tail " b" follows after the loop.
    QString result;
    int last = 0;
    int pos = 0;
    while ((pos = pattern.indexIn(text, pos)) >= 0) {
        const int length = pattern.matchedLength();
        result += text.midRef(last, pos - last);
        result += replacement;
        last = pos + length;
        // After an empty match the search moves on by one character, or it would find the same
        // place again; last stays put, so the skipped character is still copied.
        pos = length > 0 ? last : pos + 1;
        if (pos > text.size())
            break;
    }
    result += text.midRef(qMin(last, text.size()));
    return result;
}

} // namespace

OrvSearchField::OrvSearchField(QWidget* parent) : QLineEdit(parent)
{
    const int s16 = GuiUtils::scaled(16);
    const int s8 = GuiUtils::scaled(8);
    m_searchIcon = QIcon(GuiUtils::svgToPixmap(SEARCH_ICON, QSize(s16, s16)));
    m_removeIcon = QIcon(GuiUtils::svgToPixmap(REMOVE_ICON, QSize(s16, s16)));

    m_layout = new QHBoxLayout(this);
    m_btnLine = new QPushButton(this);
    m_btnLine->setObjectName(QStringLiteral("m_btnLine"));
    m_dropdown = new DropdownContainer(this);
    m_addFilterWidget = new AddSearchFilterWidget(m_dropdown);
    m_dateFilter = new DateRangeFilter(m_dropdown);
    m_sizeFilter = new FileSizeFilter(m_dropdown);
    m_trackingName = QStringLiteral("OrvSearchField ") + objectName();
    m_skinManager = OrvDeskCore::instance()->getSkinManager();

    m_btnLine->setFocusPolicy(Qt::NoFocus);
    m_btnLine->setIcon(m_searchIcon);
    m_btnLine->setCursor(Qt::ArrowCursor);
    m_layout->addWidget(m_btnLine, 0, Qt::AlignRight);
    m_layout->setSpacing(0);

    m_dropdown->installEventFilter(this);
    m_dropdown->setContentWidget(m_addFilterWidget);
    setContextMenuPolicy(Qt::NoContextMenu);
    setFont(GuiUtils::createFont(11, false, false));
    m_addFilterWidget->setObjectName(QStringLiteral("OrvSearchFieldSearchFilter"));

    m_btnLine->setIconSize(QSize(s16, s16));
    m_btnLine->setFixedSize(s16, s16);
    // The same s8 and s16 make up the right text margin below, so the button's size, this margin
    // and that one change together.
    m_layout->setContentsMargins(0, 0, s8, 0);
    // The text never runs under the button.
    setTextMargins(s8, 0, s8 + s16, 0);
    if (const UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleSize(m_addFilterWidget);
        scale->scaleSize(m_dateFilter);
        scale->scaleSize(m_sizeFilter);
    }

    // The format must be ready before the text can change, because syncFilter copies it into each
    // highlight.
    loadHighlight();
    applyStyleClasses();

    connect(this, &QLineEdit::textChanged, this, &OrvSearchField::onTextChanged);
    connect(this, &QLineEdit::textEdited, this, &OrvSearchField::onTextEdited);
    connect(this, &QLineEdit::returnPressed, this, &OrvSearchField::onReturnPressed);
    connect(m_btnLine, &QPushButton::pressed, this, &OrvSearchField::onLineButtonPressed);
    if (m_skinManager)
        connect(m_skinManager, &SkinManager::skinChanged, this, &OrvSearchField::onSkinChanged);
    connect(m_addFilterWidget, &AddSearchFilterWidget::fileSizeClicked, this, &OrvSearchField::onFileSizeClicked);
    connect(m_addFilterWidget, &AddSearchFilterWidget::dateModifiedClicked, this,
            &OrvSearchField::onDateModifiedClicked);
    connect(m_dateFilter, &ISearchFilter::btnDoneClicked, this, &OrvSearchField::onFilterBtnDoneClicked);
    connect(m_sizeFilter, &ISearchFilter::btnDoneClicked, this, &OrvSearchField::onFilterBtnDoneClicked);

    putInnerShadow();
}

OrvSearchField::~OrvSearchField()
{
    // The drop-down goes first, while this filter of its events is still whole.
    m_dropdown->removeEventFilter(this);
    // With the filter removed, a Hide sent during the deletion no longer reaches eventFilter,
    // which would swap the content of a drop-down that is being destroyed.
    delete m_dropdown;
}

QVariantMap OrvSearchField::getSearchCriteria() const
{
    // Taking a token out can join the text around it into a new one: repeat until none is left.
    QString userText = text();
    // Each pass that changes the text also shortens it, so the loop ends. Where a size token
    // splits a date token, the first pass removes the size token, the second the date token that
    // has closed up, and the third finds nothing.
    for (;;) {
        const QString before = userText;
        userText = replaceMatches(userText, m_dateFilter->regExp(), QString());
        userText = replaceMatches(userText, m_sizeFilter->regExp(), QString());
        if (userText == before)
            break;
    }
    // The text is the whole query: a filter without its token in it asks for nothing, whatever
    // its panel holds (the date panel starts on today before any text was typed).
    const QString query = text();
    const auto values = [&query](const ISearchFilter* filter) {
        QRegExp pattern = filter->regExp();
        if (pattern.indexIn(query) < 0)
            return QVariantMap{{search_filter::RANGE_START, 0ULL}, {search_filter::RANGE_END, 0ULL}};
        // These are the panel's values, not a new reading of the token. A range picked since the
        // last text change would show up here, which is why onReturnPressed syncs both panels
        // before it emits criteriaChanged.
        return filter->getFilterValues();
    };
    return {{search_filter::USER_TEXT, userText.trimmed()},
            {search_filter::DATE_MODIFIED, values(m_dateFilter)},
            {search_filter::FILE_SIZE, values(m_sizeFilter)}};
}

void OrvSearchField::setInnerShadowEnabled(bool enabled)
{
    // putInnerShadow tests this flag, so losing the focus later does not bring a disabled shadow
    // back.
    m_innerShadowEnabled = enabled;
    if (enabled)
        putInnerShadow();
    else
        setGraphicsEffect(nullptr);
}

bool OrvSearchField::eventFilter(QObject* watched, QEvent* ev)
{
    if (watched != m_dropdown)
        return QLineEdit::eventFilter(watched, ev);
    switch (ev->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // The position is relative to the drop-down, so it is compared with the field's rectangle
        // in screen coordinates.
        const QPoint global = m_dropdown->mapToGlobal(static_cast<QMouseEvent*>(ev)->pos());
        if (QRect(mapToGlobal(QPoint(0, 0)), size()).contains(global)) {
            // The release that follows on the field must not open the drop-down again.
            m_closedByFieldPress = true;
            setFocus();
            // Hiding sends the Hide event, so the case below runs before this one returns.
            m_dropdown->hide();
            ev->accept();
            return true;
        }
        break;
    }
    // The field gets the key through a direct call to event(), and the drop-down still gets it
    // afterwards, as the base filter does not stop it. An edit made this way closes the drop-down
    // in onTextEdited.
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // Typing goes on in the field while the drop-down is open.
        if (!isReadOnly())
            event(ev);
        break;
    case QEvent::Hide:
        setFocus();
        // The next opening starts at the choice of filters, whichever panel was showing when the
        // drop-down closed.
        m_dropdown->setContentWidget(m_addFilterWidget);
        logEvent(QStringLiteral("Hide DropDown"));
        break;
    default:
        break;
    }
    return QLineEdit::eventFilter(watched, ev);
}

void OrvSearchField::keyPressEvent(QKeyEvent* event)
{
    // With the drop-down open, Escape also arrives here by way of eventFilter; the visibility test
    // keeps that key from stopping the search.
    if (event->key() == Qt::Key_Escape && !m_dropdown->isVisible())
        emit searchStopped();
    QLineEdit::keyPressEvent(event);
}

void OrvSearchField::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->pos())) {
        QString label = QStringLiteral("Hide dropdown");
        if (!m_closedByFieldPress) {
            m_dropdown->showDropdown();
            m_dropdown->setFocus();
            setFocus(Qt::OtherFocusReason);
            label = QStringLiteral("Show dropdown");
        }
        logEvent(QStringLiteral("SearchField clicked."), label);
    }
    // Cleared on every release, whatever the button or position, so that the flag covers one press
    // and the next click opens the drop-down again.
    m_closedByFieldPress = false;
    QLineEdit::mouseReleaseEvent(event);
}

void OrvSearchField::focusInEvent(QFocusEvent* event)
{
    // setGraphicsEffect deletes the effect it replaces, so the shadow is gone while the field has
    // the focus and focusOutEvent has to have a new one made.
    setGraphicsEffect(nullptr);
    update();
    QLineEdit::focusInEvent(event);
}

void OrvSearchField::focusOutEvent(QFocusEvent* event)
{
    // No shadow is put back while the drop-down is open. The Hide event returns the focus to the
    // field, and the plain border and the shadow come back when the focus is next lost with the
    // drop-down closed.
    if (m_dropdown->isVisible()) {
        // The field keeps its active border while the user works in the drop-down.
        GuiUtils::setCssClass(this, FIELD_ACTIVE_CLASS);
    } else {
        GuiUtils::setCssClass(this, FIELD_CLASS);
        putInnerShadow();
    }
    QLineEdit::focusOutEvent(event);
}

void OrvSearchField::resizeEvent(QResizeEvent* event)
{
    const QMargins margins = m_dropdown->contentMargins();
    // The panel fits inside the drop-down's margins: a field 300 wide with margins of 10 on each
    // side gives a panel of 280. The width is set before the drop-down updates its own size.
    m_addFilterWidget->setFixedWidth(width() - margins.left() - margins.right());
    m_dropdown->updateSizeAndPosition();
    QLineEdit::resizeEvent(event);
}

void OrvSearchField::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateTokens();
        return;
    }
    QLineEdit::changeEvent(event);
}

void OrvSearchField::retranslateTokens()
{
    // Copied before retranslateUi sets the new keys and patterns: the tokens in the text still
    // carry the old key and are found with the old patterns.
    const QRegExp oldDatePattern = m_dateFilter->regExp();
    const QRegExp oldSizePattern = m_sizeFilter->regExp();
    m_dateFilter->retranslateUi();
    m_sizeFilter->retranslateUi();
    QString newText = text();
    if (newText.isEmpty())
        return;

    // Each token is written again from the range it gives, under the new key; one that does not
    // parse stays as it is, words under the old key.
    QRegExp date = oldDatePattern;
    // The first date token gives the range. With the key changed from Old to New, "x Old(a - b)"
    // becomes "x New(a - b)", the ends as the panel now writes them.
    if (date.indexIn(newText) >= 0 && m_dateFilter->setFilterValues(date.cap(2), date.cap(3)))
        newText = replaceMatches(newText, oldDatePattern, m_dateFilter->getDisplayText());
    QRegExp sizeToken = oldSizePattern;
    if (sizeToken.indexIn(newText) >= 0 && m_sizeFilter->setFilterValues(sizeToken.cap(2), sizeToken.cap(3)))
        newText.replace(sizeToken.cap(0), m_sizeFilter->getDisplayText());

    // setText emits no textChanged when the text is the same, so the panels and highlights are
    // then brought up to date by a direct call.
    if (newText == text())
        onTextChanged(newText);
    else
        setText(newText);
}

void OrvSearchField::onFilterBtnDoneClicked(ISearchFilter* filter)
{
    if (filter->hasValues()) {
        QString newText = text();
        const QString token = filter->getDisplayText();
        QRegExp pattern = filter->regExp();
        // With no token yet, "report" becomes "report", a space, the token and a closing space,
        // ready for the next word. Otherwise the token is replaced where it stands, and several
        // matches all receive the same one.
        if (pattern.indexIn(newText) < 0) {
            if (!newText.isEmpty() && !newText.endsWith(QLatin1Char(' ')))
                newText += QLatin1Char(' ');
            newText += token + QLatin1Char(' ');
        } else {
            newText = replaceMatches(newText, pattern, token);
        }
        // setText runs onTextChanged, which reads the token back into the panel and highlights it.
        // It does not emit textEdited, so onTextEdited does not close the drop-down.
        setText(newText);
    }
    m_dropdown->setContentWidget(m_addFilterWidget);
    m_dropdown->setFocus();
    setFocus();
    logEvent(filter->getFilterName(), QStringLiteral("Done clicked"));
}

void OrvSearchField::onDateModifiedClicked()
{
    // A filter never clicked keeps the range it was made with.
    if (m_dateFilter->isValid())
        syncFilter(m_dateFilter, nullptr);
    m_dropdown->setContentWidget(m_dateFilter);
    logEvent(QStringLiteral("Date Modified clicked"));
}

void OrvSearchField::onFileSizeClicked()
{
    // Without an attribute list the panel takes its range from the text, while the highlights stay
    // as they are.
    syncFilter(m_sizeFilter, nullptr);
    m_dropdown->setContentWidget(m_sizeFilter);
    logEvent(QStringLiteral("File Size clicked"));
}

void OrvSearchField::onTextEdited(QString)
{
    // Only the user's own edits come here; text set by code emits textChanged alone.
    if (m_dropdown->isVisible())
        m_dropdown->hide();
}

void OrvSearchField::onTextChanged(QString text)
{
    m_btnLine->setIcon(text.isEmpty() ? m_searchIcon : m_removeIcon);
    if (m_dropdown->isVisible())
        setFocus();
    // Both syncs below rebuild the ranges and attributes from nothing, so a token that has gone
    // leaves no highlight behind.
    m_highlightedRanges.clear();
    QList<QInputMethodEvent::Attribute> attributes;
    syncFilter(m_dateFilter, &attributes);
    syncFilter(m_sizeFilter, &attributes);
    // An input-method event without text only sets the formats of the text the field holds.
    QInputMethodEvent formats(QString(), attributes);
    QLineEdit::inputMethodEvent(&formats);
}

void OrvSearchField::syncFilter(ISearchFilter* filter, QList<QInputMethodEvent::Attribute>* attributes)
{
    QRegExp pattern = filter->regExp();
    // Only the first match counts. A missing or unreadable token empties the panel, so that it
    // does not keep a range the text no longer gives.
    const int pos = pattern.indexIn(text());
    if (pos < 0 || !filter->setFilterValues(pattern.cap(2), pattern.cap(3))) {
        filter->clearValues();
        return;
    }
    if (!attributes)
        return;
    // For a token at 7 with length 12 and the cursor at 20, the format starts at -13, and the line
    // edit adds the cursor to get 7 again. The list of ranges keeps the plain position 7.
    const int length = pattern.matchedLength();
    // Format positions count from the cursor.
    attributes->append(QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, pos - cursorPosition(), length,
                                                    m_highlightFormat));
    m_highlightedRanges.append(qMakePair(pos, length));
}

void OrvSearchField::onLineButtonPressed()
{
    if (!text().isEmpty()) {
        logEvent(QStringLiteral("Remove Button Pressed"));
        // clear() runs onTextChanged first, so the panels are empty and the search icon is back by
        // the time searchStopped goes out.
        clear();
        emit searchStopped();
    } else {
        if (!m_closedByFieldPress) {
            m_dropdown->showDropdown();
            setFocus();
        }
        logEvent(QStringLiteral("Search Button Pressed"));
    }
    m_closedByFieldPress = false;
}

void OrvSearchField::onSkinChanged()
{
    // The highlight is loaded before onTextChanged, which copies m_highlightFormat into the new
    // attributes.
    loadHighlight();
    applyStyleClasses();
    m_addFilterWidget->applyColorScheme();
    // The tokens keep the format they were given: give them the new one.
    onTextChanged(text());
    update();
}

void OrvSearchField::onReturnPressed()
{
    if (text().trimmed().isEmpty())
        return;
    // Return counts as Done for an open panel. This must come before hide(): the Hide event puts
    // the filter choice back as content, and a panel no longer visible would lose its unwritten
    // range to the syncs below.
    if (m_sizeFilter->isVisible())
        onFilterBtnDoneClicked(m_sizeFilter);
    if (m_dateFilter->isVisible())
        onFilterBtnDoneClicked(m_dateFilter);
    if (m_dropdown->isVisible())
        m_dropdown->hide();
    // A range picked in a panel but never written with "Done" is not part of the query.
    syncFilter(m_dateFilter, nullptr);
    syncFilter(m_sizeFilter, nullptr);
    // Emitted last, so that an owner calling getSearchCriteria from its slot gets ranges that
    // match the text.
    emit criteriaChanged();
}

void OrvSearchField::loadHighlight()
{
    m_highlightColor = m_skinManager ? m_skinManager->getColor(HIGHLIGHT_COLOR) : QColor();
    m_highlightFormat = QTextCharFormat();
    m_highlightFormat.setForeground(QBrush(m_highlightColor, Qt::SolidPattern));
}

void OrvSearchField::applyStyleClasses()
{
    GuiUtils::setCssClass(this, m_dropdown->isVisible() ? FIELD_ACTIVE_CLASS : FIELD_CLASS);
    GuiUtils::setCssClass(m_btnLine, QStringLiteral("orv_btn"));
}

void OrvSearchField::putInnerShadow()
{
    if (!m_innerShadowEnabled)
        return;
    auto* shadow = new InnerShadowEffect(this);
    shadow->setColor(m_skinManager ? m_skinManager->getColor(SHADOW_COLOR) : QColor(QStringLiteral("#F5F9FE")));
    shadow->setBandWidths(3, 1, 1, 2);
    setGraphicsEffect(shadow);
}

void OrvSearchField::logEvent(const QString& action, const QString& label) const
{
    GuiUtils::logUsageEvent(m_trackingName, action, label);
}
