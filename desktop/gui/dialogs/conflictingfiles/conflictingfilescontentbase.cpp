/*
 * Provides the common part of the conflicting-files contents: a button that unfolds a file table
 * with "Continue", and a size grip that works while the table is unfolded. The constructor creates
 * these widgets, but the button and the table area enter the layout only through addCustomArea(),
 * so anything meant to stand above them must be added before that call. Files go into the model
 * through setConflictingFiles() and come back through conflictingFiles(). setCustomRestoreMode()
 * switches the folding, and contentSizeChanged() tells the frame to ask for the size hints again.
 */
#include "gui/dialogs/conflictingfiles/conflictingfilescontentbase.h"

#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTableView>
#include <QVBoxLayout>

#include "gui/dialogs/conflictingfiles/conflictingfilesdelegate.h"
#include "gui/dialogs/conflictingfiles/conflictingfilesmodel.h"
#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvarrowedbutton.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvheaderview.h"
#include "gui/orvwidgets/orvsizegrip.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"

// Takes over model and delegate by making itself their parent, so both must be non-null, created
// with new and not shared with another owner.
ConflictingFilesContentBase::ConflictingFilesContentBase(ConflictingFilesModel* model,
                                                         ConflictingFilesDelegate* delegate, QWidget* parent)
    : IDlgContent(parent)
{
    m_vlContent = new QVBoxLayout(this);
    m_vlContent->setObjectName(QStringLiteral("m_vlContent"));
    m_vlContent->setSpacing(10);
    m_vlContent->setContentsMargins(0, 0, 0, 15);

    m_btnCustomRestore = new OrvArrowedButton(this);
    m_btnCustomRestore->setObjectName(QStringLiteral("m_btnCustomRestore"));
    m_btnCustomRestore->setFixedSize(286, 30);
    m_btnCustomRestore->setFont(GuiUtils::createFont(13, false, false));

    m_wExpandWidgets = new QWidget(this);
    m_wExpandWidgets->setObjectName(QStringLiteral("m_wExpandWidgets"));
    m_vlExpandWidgets = new QVBoxLayout(m_wExpandWidgets);
    m_vlExpandWidgets->setObjectName(QStringLiteral("m_vlExpandWidgets"));
    m_vlExpandWidgets->setSpacing(10);
    m_vlExpandWidgets->setContentsMargins(0, 0, 0, 0);
    m_tvConflictingFiles = new QTableView(m_wExpandWidgets);
    m_tvConflictingFiles->setObjectName(QStringLiteral("m_tvConflictingFiles"));
    m_tvConflictingFiles->setMinimumSize(500, 187);
    m_tvConflictingFiles->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Without tracking, moves arrive only while a button is held, and neither the cells nor
    // eventFilter() could follow a hovering pointer.
    m_tvConflictingFiles->setMouseTracking(true);
    m_tvConflictingFiles->setAlternatingRowColors(true);
    m_tvConflictingFiles->setShowGrid(false);
    m_tvConflictingFiles->verticalHeader()->hide();
    m_tvConflictingFiles->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_vlExpandWidgets->addWidget(m_tvConflictingFiles);
    m_btnContinue = new OrvButton(m_wExpandWidgets);
    m_btnContinue->setObjectName(QStringLiteral("m_btnContinue"));
    m_btnContinue->setFixedHeight(30);
    m_vlExpandWidgets->addWidget(m_btnContinue, 0, Qt::AlignHCenter);

    m_sizeGrip = new OrvSizeGrip(this);
    m_sizeGrip->setGripEnabled(false);

    m_btnContinue->setIcon(OrvButton::IconRight, QStringLiteral(":/common/arrow_right_15_15.svg"));
    m_btnContinue->setButtonType(1);
    m_btnContinue->setTextAlignment(Qt::AlignCenter);
    // This value is scaled on the spot, unlike the fixed sizes above, which the UiScale block at
    // the end scales. A measure should go through one of the two ways, or it is scaled twice.
    m_btnContinue->setMinTextWidth(GuiUtils::scaled(69));
    m_btnContinue->setRightMargin(GuiUtils::scaled(10));
    m_wExpandWidgets->hide();

    m_header = new OrvHeaderView(m_tvConflictingFiles);
    m_header->setWordWrap(true);
    m_header->setFirstSectionIndent(20);
    m_header->setMinimumSectionSize(GuiUtils::scaled(80));
    m_delegate = delegate;
    m_delegate->setParent(this);
    m_model = model;
    m_model->setParent(this);
    m_tvConflictingFiles->setHorizontalHeader(m_header);
    m_tvConflictingFiles->setItemDelegate(m_delegate);
    m_tvConflictingFiles->setModel(m_model);
    // An item view receives its mouse and leave events on the viewport, so a filter on the table
    // itself would miss them.
    m_tvConflictingFiles->viewport()->installEventFilter(this);
    // The order counts: the header has sections only after setModel(), so they are fitted after
    // it. All are then fixed at that width, and last section 0 is set to stretch, which the
    // general call would otherwise override.
    GuiUtils::fitSectionsToContents(m_header);
    m_header->setSectionResizeMode(QHeaderView::Fixed);
    m_header->setSectionResizeMode(0, QHeaderView::Stretch);

    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager()) {
        connect(skin, &SkinManager::skinChanged, this, &ConflictingFilesContentBase::applyColorScheme);
        connect(skin, &SkinManager::themeChanged, this, &ConflictingFilesContentBase::onThemeChanged);
    }
    // The size is stored before the signal, because the frame's answer to the signal is to read
    // sizeHint(), which relies on it.
    connect(m_sizeGrip, &OrvSizeGrip::sizeChanged, this, [this] {
        m_gripSize = size();
        emit contentSizeChanged();
    });

    if (const UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleSize(m_btnCustomRestore);
        scale->scaleSize(m_tvConflictingFiles);
        scale->scaleHeight(m_btnContinue);
        scale->scaleMargins(m_vlContent);
        scale->scaleSpacing(m_vlContent);
        scale->scaleSpacing(m_vlExpandWidgets);
    }
}

// Takes the unscaled spacer height and scales it here. The spacer is a separate layout item, so it
// keeps its height while the table area below is folded.
void ConflictingFilesContentBase::addCustomArea(int spacerHeight)
{
    m_vlContent->addWidget(m_btnCustomRestore, 0, Qt::AlignHCenter);
    m_vlContent->addItem(new QSpacerItem(20, GuiUtils::scaled(spacerHeight), QSizePolicy::Minimum, QSizePolicy::Fixed));
    m_vlContent->addWidget(m_wExpandWidgets);
}

void ConflictingFilesContentBase::setConflictingFiles(const RestoreFileDataList& files)
{
    m_model->setFiles(files);
    m_conflictingFilesCount = files.size();
    updateCountTexts();
}

RestoreFileDataList ConflictingFilesContentBase::conflictingFiles() const
{
    return m_model->files();
}

// The one switch between the option buttons and the table. Leaving or entering the mode forgets
// the size set by the grip: an invalid QSize is -1 x -1, so expandedTo() in sizeHint() yields the
// minimum, and the dialog starts from its smallest size. The signal comes last, when the hints
// already describe the new state.
void ConflictingFilesContentBase::setCustomRestoreMode(bool on)
{
    setOptionButtonsEnabled(!on);
    m_btnCustomRestore->setChecked(on);
    m_wExpandWidgets->setVisible(on);
    m_sizeGrip->setGripEnabled(on);
    m_gripSize = QSize();
    updateGeometry();
    emit contentSizeChanged();
}

bool ConflictingFilesContentBase::isCustomRestoreMode() const
{
    return m_btnCustomRestore->isChecked();
}

// A dragged size never goes below the minimum: with 700 x 400 from the grip and a minimum of 560 x
// 450 the hint is 700 x 450. With the grip disabled the minimum alone counts.
QSize ConflictingFilesContentBase::sizeHint() const
{
    // The frame's re-layout passes the content through its old size first: the size the grip
    // set is kept apart.
    return m_sizeGrip->isGripEnabled() ? m_gripSize.expandedTo(minimumSizeHint()) : minimumSizeHint();
}

QSize ConflictingFilesContentBase::minimumSizeHint() const
{
    // The frame sizes itself from hints, which leave out the height wrapped labels need.
    QSize least = IDlgContent::minimumSizeHint();
    // The width is settled first because the height of wrapped text depends on it; a height
    // computed for a narrower width would be too large.
    least.setWidth(qMax(least.width(), minimumWidth()));
    if (layout() && layout()->hasHeightForWidth())
        least.setHeight(qMax(least.height(), layout()->totalHeightForWidth(least.width())));
    return least;
}

// The constructor only connects this to skinChanged, so the first colouring needs a separate call.
// The delegate is no widget and cannot trigger a repaint by itself, hence the update() at the end.
void ConflictingFilesContentBase::applyColorScheme()
{
    GuiUtils::setCssClass(m_btnCustomRestore, QStringLiteral("unaccented_btn"));
    GuiUtils::setCssClass(m_btnContinue, QStringLiteral("accented_btn"));
    GuiUtils::setCssClass(m_tvConflictingFiles, QStringLiteral("orv_view_border alternating_rows_view"));
    GuiUtils::setCssClass(m_tvConflictingFiles->horizontalScrollBar(), QStringLiteral("orv_scroll"));
    GuiUtils::setCssClass(m_tvConflictingFiles->verticalScrollBar(), QStringLiteral("orv_scroll"));
    m_delegate->applyColorScheme();
    m_header->applyColorScheme();
    m_tvConflictingFiles->viewport()->update();
}

void ConflictingFilesContentBase::onThemeChanged(os_themes::Themes)
{
    m_tvConflictingFiles->viewport()->update();
}

void ConflictingFilesContentBase::retranslateHeaders()
{
    m_model->retranslateHeaders();
}

// Clears the model's active cells when the pointer leaves the viewport and also when it moves over
// an empty part of it, such as the space below the last row, where no Leave event comes. The event
// is not consumed, so the table still handles it.
bool ConflictingFilesContentBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tvConflictingFiles->viewport()) {
        if (event->type() == QEvent::Leave) {
            m_model->resetActiveCells();
        } else if (event->type() == QEvent::MouseMove) {
            // localPos() is relative to the viewport, the coordinates indexAt() expects.
            const QPoint pos = static_cast<QMouseEvent*>(event)->localPos().toPoint();
            if (!m_tvConflictingFiles->indexAt(pos).isValid())
                m_model->resetActiveCells();
        }
    }
    return QObject::eventFilter(watched, event);
}
