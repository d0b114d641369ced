/*
 * Shows the progress and outcome of a search as a small state machine in a single bar. Calls to
 * startSearch and updateSearchStatus store the text and count, then go through setState, which
 * decides what is visible and ends by rebuilding the message. The message is elided to the room
 * its neighbours leave, so a change of width, language, count or visible neighbours has to reach
 * updateInfoText. Stop and retry clicks are only passed on as signals; they do not change the
 * state here. Hiding the bar from code returns it to Idle.
 */
#include "gui/filebrowser/filesplittersearchwidget.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/language/languagemanager.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvanimatedlabel.h"
#include "gui/orvwidgets/orvbuttonwidget.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"

namespace {

// The range is as long as the sweep in milliseconds, so the value rises by about one per
// millisecond. It shows activity, not how much of the search is done.
const int PROGRESS_MAXIMUM = 10000;
const int PROGRESS_SWEEP_MS = 10000;

QSize scaledSize(int width, int height)
{
    return QSize(GuiUtils::scaled(width), GuiUtils::scaled(height));
}

} // namespace

FileSplitterSearchWidget::FileSplitterSearchWidget(QWidget* parent) : QFrame(parent)
{
    // Comes first: the lines below scale and style the widgets it creates.
    setupUi();
    if (const UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleSize(this);
        scale->scaleMargins(m_ui.m_hlSearchInfo);
        scale->scaleSpacing(m_ui.m_hlSearchInfo);
        scale->scaleSpacer(m_ui.m_topSpacer, QSizePolicy::Minimum, QSizePolicy::Expanding);
        scale->scaleSpacer(m_ui.m_bottomSpacer, QSizePolicy::Minimum, QSizePolicy::Expanding);
        scale->scaleSpacer(m_ui.m_stretch, QSizePolicy::Expanding, QSizePolicy::Minimum);
    }
    const QSize iconSize = scaledSize(15, 15);
    // Replaces the unscaled 15 px of setupUi. Later setState renders the result icon at this
    // label's size, so the fixed size also sets the icon's sharpness.
    m_ui.m_lblIcon->setFixedSize(iconSize);
    m_ui.m_lblSearchingAnimation->load(QStringLiteral(":/pagerestore/loader_15_15.svg"), iconSize);
    const QSize stopSize = scaledSize(16, 16);
    m_ui.m_btnStopSearch->setFixedSize(stopSize);
    m_ui.m_btnStopSearch->setIcon(QIcon(QStringLiteral(":/common/remove_selected_16_16.svg")));
    m_ui.m_btnStopSearch->setIconSize(stopSize);
    m_ui.m_pbSearchProgress->setFixedHeight(GuiUtils::scaled(1));

    const QFont font = GuiUtils::createFont(11, false, false);
    m_ui.m_lblSearchInfo->setFont(font);
    m_ui.m_btnTryAgain->setFont(font);
    m_ui.m_btnTryAgain->textLabel()->setFont(font);

    // Drives the bar's "value" property by name. The range must already be set, since start and
    // end are read from the bar here and not followed afterwards.
    m_progressAnimation = new QPropertyAnimation(m_ui.m_pbSearchProgress, "value", this);
    m_progressAnimation->setStartValue(m_ui.m_pbSearchProgress->minimum());
    m_progressAnimation->setEndValue(m_ui.m_pbSearchProgress->maximum());
    m_progressAnimation->setDuration(PROGRESS_SWEEP_MS);
    // Repeats without end; setState stops it on each change of state.
    m_progressAnimation->setLoopCount(-1);

    // Called once by hand because skinChanged reports only later changes.
    setCssStyles();
    retranslateUi();
    connect(m_ui.m_btnStopSearch, &QPushButton::clicked, this, &FileSplitterSearchWidget::searchStopped);
    connect(m_ui.m_btnTryAgain, &OrvButtonWidget::clicked, this, &FileSplitterSearchWidget::btnTryAgainClicked);
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &FileSplitterSearchWidget::setCssStyles);
}

void FileSplitterSearchWidget::setupUi()
{
    setObjectName(QStringLiteral("FileSplitterSearchWidgetClass"));
    resize(733, 62);

    m_ui.m_mainLayout = new QVBoxLayout(this);
    m_ui.m_mainLayout->setObjectName(QStringLiteral("m_mainLayout"));
    m_ui.m_mainLayout->setSpacing(0);
    m_ui.m_mainLayout->setContentsMargins(0, 0, 0, 0);
    // This spacer and its twin below the row both expand, which keeps the row vertically centred.
    m_ui.m_topSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    m_ui.m_mainLayout->addItem(m_ui.m_topSpacer);

    m_ui.m_hlSearchInfo = new QHBoxLayout();
    m_ui.m_hlSearchInfo->setObjectName(QStringLiteral("m_hlSearchInfo"));
    m_ui.m_hlSearchInfo->setSpacing(8);
    m_ui.m_hlSearchInfo->setContentsMargins(10, -1, 15, 0);

    m_ui.m_lblSearchingAnimation = new OrvAnimatedLabel(this);
    m_ui.m_lblSearchingAnimation->setObjectName(QStringLiteral("m_lblSearchingAnimation"));
    m_ui.m_lblSearchingAnimation->setFixedSize(15, 15);
    m_ui.m_hlSearchInfo->addWidget(m_ui.m_lblSearchingAnimation);

    m_ui.m_lblIcon = new QLabel(this);
    m_ui.m_lblIcon->setObjectName(QStringLiteral("m_lblIcon"));
    m_ui.m_lblIcon->setFixedSize(15, 15);
    m_ui.m_hlSearchInfo->addWidget(m_ui.m_lblIcon);

    m_ui.m_lblSearchInfo = new QLabel(this);
    m_ui.m_lblSearchInfo->setObjectName(QStringLiteral("m_lblSearchInfo"));
    m_ui.m_lblSearchInfo->setTextFormat(Qt::PlainText);
    // The text is elided to the room left by the others; its own length must not widen the row.
    m_ui.m_lblSearchInfo->setMinimumWidth(1);
    m_ui.m_hlSearchInfo->addWidget(m_ui.m_lblSearchInfo);

    m_ui.m_btnTryAgain = new OrvButtonWidget(this);
    m_ui.m_btnTryAgain->setObjectName(QStringLiteral("m_btnTryAgain"));
    m_ui.m_btnTryAgain->setIconPosition(OrvButtonWidget::NoIcon);
    m_ui.m_btnTryAgain->setCursor(Qt::PointingHandCursor);
    m_ui.m_hlSearchInfo->addWidget(m_ui.m_btnTryAgain);

    // Takes up the spare width, so the stop button stays at the right edge and "Try Again" stays
    // next to the text.
    m_ui.m_stretch = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_ui.m_hlSearchInfo->addItem(m_ui.m_stretch);

    m_ui.m_btnStopSearch = new QPushButton(this);
    m_ui.m_btnStopSearch->setObjectName(QStringLiteral("m_btnStopSearch"));
    m_ui.m_btnStopSearch->setFixedSize(16, 16);
    m_ui.m_hlSearchInfo->addWidget(m_ui.m_btnStopSearch);

    m_ui.m_mainLayout->addLayout(m_ui.m_hlSearchInfo);
    m_ui.m_bottomSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    m_ui.m_mainLayout->addItem(m_ui.m_bottomSpacer);

    m_ui.m_pbSearchProgress = new QProgressBar(this);
    m_ui.m_pbSearchProgress->setObjectName(QStringLiteral("m_pbSearchProgress"));
    m_ui.m_pbSearchProgress->setTextVisible(false);
    m_ui.m_pbSearchProgress->setRange(0, PROGRESS_MAXIMUM);
    m_ui.m_pbSearchProgress->setValue(0);
    // Added after the lower spacer, so the line runs along the bottom edge of the bar.
    m_ui.m_mainLayout->addWidget(m_ui.m_pbSearchProgress);

    // Idle: only the (empty) icon label and the stop button.
    m_ui.m_lblSearchingAnimation->hide();
    m_ui.m_btnTryAgain->hide();
    m_ui.m_pbSearchProgress->hide();
}

void FileSplitterSearchWidget::retranslateUi()
{
    // Only the fixed caption is set here. The message depends on state and count and is rebuilt by
    // updateInfoText.
    m_ui.m_btnTryAgain->setText(tr("Try Again"));
}

void FileSplitterSearchWidget::setCssStyles()
{
    setBackgroundClass();
    GuiUtils::setCssClass(m_ui.m_lblSearchInfo, QStringLiteral("orv_lighter_text"));
    GuiUtils::setCssClass(m_ui.m_btnTryAgain, QStringLiteral("orv_blue_text"));
    GuiUtils::setCssClass(m_ui.m_btnStopSearch, QStringLiteral("orv_btn"));
    GuiUtils::setCssClass(m_ui.m_pbSearchProgress, QStringLiteral("search_progressbar"));
}

void FileSplitterSearchWidget::setBackgroundClass()
{
    // Idle matches neither branch and keeps the class of the state before it.
    if (m_state == Searching || m_state == Completed)
        GuiUtils::setCssClass(this, QStringLiteral("bg_white"));
    else if (m_state == Failed)
        GuiUtils::setCssClass(this, QStringLiteral("bg_search_bar_error"));
}

void FileSplitterSearchWidget::startSearch(const QString& text)
{
    // Text and count are stored before setState, which builds the message from them.
    m_searchText = text;
    m_count = 0;
    setState(Searching);
    show();
}

void FileSplitterSearchWidget::updateSearchStatus(int count, bool isLastPage, bool hasError)
{
    // The count replaces the former one and is not added to it: 120 on a middle page and then 150
    // on the last one end as "Completed" with 150. An error wins over isLastPage, and a middle
    // page changes only the text, not the state.
    m_count = count;
    if (hasError)
        setState(Failed);
    else if (!isLastPage)
        updateInfoText();
    else
        setState(Completed);
}

void FileSplitterSearchWidget::setState(int state)
{
    // A repeated state leaves before the animation is stopped, so the sweep goes on without
    // jumping back to its start.
    if (state == m_state)
        return;
    m_state = state;
    m_progressAnimation->stop();
    // Valid even before a layout has run, because setFixedSize also resizes the label.
    const QSize iconSize = m_ui.m_lblIcon->size();
    switch (state) {
    case Searching:
        m_ui.m_pbSearchProgress->show();
        m_ui.m_lblSearchingAnimation->show();
        m_ui.m_lblIcon->hide();
        m_ui.m_btnTryAgain->hide();
        // The sweep starts from the minimum each time, since it was stopped above.
        m_progressAnimation->start();
        break;
    case Completed:
    case Failed:
        m_ui.m_pbSearchProgress->hide();
        m_ui.m_lblSearchingAnimation->hide();
        m_ui.m_lblIcon->setPixmap(GuiUtils::svgToPixmap(state == Completed
                                                            ? QStringLiteral(":/pagerestore/check_15_15.svg")
                                                            : QStringLiteral(":/common/warning_red_15_15.svg"),
                                                        iconSize));
        m_ui.m_lblIcon->show();
        m_ui.m_btnTryAgain->setVisible(state == Failed);
        break;
    default:
        m_ui.m_pbSearchProgress->hide();
        m_ui.m_lblSearchingAnimation->hide();
        // The label is emptied but shown, so it keeps its square in the row.
        m_ui.m_lblIcon->clear();
        m_ui.m_lblIcon->show();
        break;
    }
    setBackgroundClass();
    // Has to be last: the room for the text depends on which neighbours were shown or hidden
    // above.
    updateInfoText();
}

QString FileSplitterSearchWidget::stateText() const
{
    // The patterns carry the count as %L1, repeated inside the plural parts, and the searched text
    // as %2. The error message has no placeholders and returns at once, as does Idle with an empty
    // text.
    QString text;
    switch (m_state) {
    case Searching: text = tr("Searching... %L1 {/%L1/Files|File/} {/%L1/Found|Found/} for \"%2\""); break;
    case Completed: text = tr("Search Completed. %L1 {/%L1/Files|File/} {/%L1/Found|Found/} for \"%2\""); break;
    case Failed: return tr("Search Encountered an Unexpected Error and Could not Complete Successfully...");
    default: return QString();
    }
    // Clamped before the cast, because -1 as quint64 would read 18446744073709551615.
    const QString count = GuiUtils::toEnglishString(quint64(qMax(m_count, 0)));
    const LanguageManager* language = OrvDeskCore::instance()->getLanguageManager();
    // The count goes in first. With %L1 used up, %2 is the lowest placeholder left, which is the
    // one the final arg call fills.
    text = language ? language->parsePluralStr(text, QStringList{count}) : text.arg(count);
    // The searched text goes in last and whole: placeholders in it are never expanded.
    return text.arg(m_searchText);
}

void FileSplitterSearchWidget::updateInfoText()
{
    const QMargins margins = m_ui.m_hlSearchInfo->contentsMargins();
    // The stretch's own hint too: when the row is short the layout takes the shortfall from the
    // stretch and the label alike, which would cut the end of the elided text.
    int available = width() - margins.left() - margins.right() - m_ui.m_stretch->sizeHint().width();
    for (QWidget* other : {static_cast<QWidget*>(m_ui.m_lblSearchingAnimation), static_cast<QWidget*>(m_ui.m_lblIcon),
                           static_cast<QWidget*>(m_ui.m_btnTryAgain), static_cast<QWidget*>(m_ui.m_btnStopSearch)}) {
        // Tests isHidden and not isVisible: startSearch changes the state before the bar is shown,
        // and until then isVisible is false for each child, which would count no neighbour at all.
        if (other->isHidden())
            continue;
        // Fixed widgets have their width before any layout ran; the link its hint.
        const int otherWidth =
            other->minimumWidth() == other->maximumWidth() ? other->minimumWidth() : other->sizeHint().width();
        // Unscaled, a 733 px bar starts with 733 - 10 - 15 - 40 = 668. While searching, the
        // animation takes 15 + 8 and the stop button 16 + 8, which leaves 621 px for the text.
        available -= otherWidth + m_ui.m_hlSearchInfo->spacing();
    }
    const QFontMetrics metrics(m_ui.m_lblSearchInfo->font());
    // Elides the full text from stateText, not the label's present one, so a bar that grows again
    // gets its lost letters back. Below zero the width is held at 0.
    m_ui.m_lblSearchInfo->setText(metrics.elidedText(stateText(), Qt::ElideMiddle, qMax(available, 0)));
}

void FileSplitterSearchWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The caption comes first, as its new width changes the room left for the message.
        retranslateUi();
        updateInfoText();
        return;
    }
    QFrame::changeEvent(event);
}

void FileSplitterSearchWidget::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // Runs for each new width, since the label holds text already cut for the old one.
    updateInfoText();
}

// Going back to Idle stops the endless animation and lets the next startSearch count as a change
// of state. Hiding a parent from code has the same effect, as its children then get a hide event
// that is not spontaneous.
void FileSplitterSearchWidget::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    // Minimising the window hides it spontaneously; the search goes on.
    if (!event->spontaneous())
        setState(Idle);
}
