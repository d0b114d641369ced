/*
 * Builds a fixed-size panel with a list of file types, a Done button and a fold-out area for
 * typing further extensions. The list shows the model given to the constructor through a delegate
 * this class creates and deletes. Typed text goes from the Add button or the Enter key to
 * addExtensions(), which turns it into custom types and hands them to the model. Folding changes
 * the panel's fixed height by the height of the add area, with m_expanded recording which of the
 * two heights is in force. An event filter also ends a mouse press in the list that is not
 * released on its own row.
 */
#include "gui/orvwidgets/filetypes/filetypescontent.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "gui/delegates/filetypesdelegate.h"
#include "gui/guiutils.h"
#include "gui/models/filetypesmodel.h"
#include "platform/linux/icongrabber.h"
#include "utils/utils.h"

namespace {
const char* const kTrackingAction = "FileTypeWidget";
}

// Builds the panel at its full height, with the add area open, and folds it at the very end. The
// labels are set before that, and the click handlers are connected before it as well.
FileTypesContent::FileTypesContent(FileTypesModel* model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("FileTypesContentClass"));
    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setSpacing(0);
    m_verticalLayout->setContentsMargins(0, 0, 0, 0);
    m_verticalLayout->addSpacerItem(new QSpacerItem(20, GuiUtils::scaled(7), QSizePolicy::Minimum, QSizePolicy::Fixed));

    m_lvExtsList = new QListView(this);
    m_lvExtsList->setObjectName(QStringLiteral("m_lvExtsList"));
    m_lvExtsList->setFixedWidth(GuiUtils::scaled(205));
    m_lvExtsList->setFrameShape(QFrame::NoFrame);
    m_lvExtsList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_verticalLayout->addWidget(m_lvExtsList, 0, Qt::AlignRight);

    m_hlBtnDone = new QHBoxLayout();
    m_hlBtnDone->setObjectName(QStringLiteral("m_hlBtnDone"));
    m_hlBtnDone->setSpacing(0);
    m_hlBtnDone->setContentsMargins(0, GuiUtils::scaled(9), GuiUtils::scaled(10), GuiUtils::scaled(9));
    m_btnDone = new QPushButton(this);
    m_btnDone->setObjectName(QStringLiteral("m_btnDone"));
    m_btnDone->setFixedSize(GuiUtils::scaled(52), GuiUtils::scaled(23));
    m_hlBtnDone->addWidget(m_btnDone, 0, Qt::AlignRight);
    m_verticalLayout->addLayout(m_hlBtnDone);

    m_btnExpand = new QPushButton(this);
    m_btnExpand->setObjectName(QStringLiteral("m_btnExpand"));
    m_btnExpand->setCheckable(true);
    m_btnExpand->setFixedHeight(GuiUtils::scaled(25));
    m_btnExpand->setIconSize(QSize(GuiUtils::scaled(15), GuiUtils::scaled(15)));
    m_verticalLayout->addWidget(m_btnExpand);

    m_wAddExtensions = new QWidget(this);
    m_wAddExtensions->setObjectName(QStringLiteral("m_wAddExtensions"));
    m_wAddExtensions->setFixedHeight(GuiUtils::scaled(113));
    auto* addLayout = new QVBoxLayout(m_wAddExtensions);
    addLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    addLayout->setSpacing(0);
    addLayout->setContentsMargins(0, 0, 0, 0);
    m_lblFileExts = new QLabel(m_wAddExtensions);
    m_lblFileExts->setObjectName(QStringLiteral("m_lblFileExts"));
    m_lblFileExts->setAlignment(Qt::AlignCenter);
    m_lblFileExts->setMinimumHeight(GuiUtils::scaled(33));
    addLayout->addWidget(m_lblFileExts);
    m_pteNewExts = new QPlainTextEdit(m_wAddExtensions);
    m_pteNewExts->setObjectName(QStringLiteral("m_pteNewExts"));
    m_pteNewExts->setFixedWidth(GuiUtils::scaled(195));
    addLayout->addWidget(m_pteNewExts, 0, Qt::AlignHCenter);
    auto* addButtonRow = new QHBoxLayout();
    addButtonRow->setObjectName(QStringLiteral("m_loBtnAdd"));
    addButtonRow->setSpacing(0);
    addButtonRow->setContentsMargins(addButtonRow->contentsMargins().left(), 0, 0, 0);
    addButtonRow->addStretch();
    m_btnAdd = new QPushButton(m_wAddExtensions);
    m_btnAdd->setObjectName(QStringLiteral("m_btnAdd"));
    m_btnAdd->setMinimumSize(GuiUtils::scaled(70), GuiUtils::scaled(30));
    addButtonRow->addWidget(m_btnAdd);
    addButtonRow->addSpacerItem(new QSpacerItem(GuiUtils::scaled(17), 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    addLayout->addLayout(addButtonRow);
    m_verticalLayout->addWidget(m_wAddExtensions);

    m_expandPixmap = GuiUtils::svgToPixmap(QStringLiteral(":/common/expand_blue_15_15.svg"));
    m_collapsePixmap = GuiUtils::svgToPixmap(QStringLiteral(":/common/collapse_blue_15_15.svg"));
    // setItemDelegate() and setModel() do not take ownership: the delegate is deleted in the
    // destructor, and the model is not deleted here.
    m_delegate = new FileTypesDelegate();
    m_lvExtsList->setItemDelegate(m_delegate);
    m_lvExtsList->setModel(m_model);

    const QFont font = GuiUtils::createFont(11, false, false);
    // The casts give the braced list a single element type, which the loop cannot deduce from
    // pointers to different widget classes.
    for (QWidget* w : {static_cast<QWidget*>(m_btnDone), static_cast<QWidget*>(m_btnExpand),
                       static_cast<QWidget*>(m_btnAdd), static_cast<QWidget*>(m_lblFileExts),
                       static_cast<QWidget*>(m_pteNewExts)})
        w->setFont(font);
    m_pteNewExts->installEventFilter(this);
    // A list view receives its mouse events on the viewport, so the filter and the tracking are
    // set there and not on the view.
    m_lvExtsList->viewport()->installEventFilter(this);
    m_lvExtsList->viewport()->setMouseTracking(true);

    setFixedSize(GuiUtils::scaled(215), GuiUtils::scaled(350));
    // Taken while the area still has its fixed height. collapse() and expand() subtract and add
    // this same number, so the two heights stay in step.
    m_addAreaHeight = m_wAddExtensions->height();

    m_btnDone->setText(QStringLiteral("Done"));
    m_lblFileExts->setText(QStringLiteral("Enter file extensions"));
    m_btnAdd->setText(QStringLiteral("Add"));
    retranslate();

    connect(m_btnDone, &QPushButton::clicked, this, &FileTypesContent::onBtnDoneClicked);
    connect(m_btnExpand, &QPushButton::clicked, this, &FileTypesContent::onBtnExpandClicked);
    connect(m_btnAdd, &QPushButton::clicked, this, &FileTypesContent::onBtnAddClicked);

    // collapse() returns at once unless the panel counts as expanded, so the flag is raised first.
    // Unscaled, the panel then goes from 350 to 350 - 113 = 237.
    m_expanded = true;
    collapse();
}

FileTypesContent::~FileTypesContent()
{
    // The view is a child widget and is destroyed only after this body, so it must let go of the
    // delegate before the delegate is freed.
    m_lvExtsList->setItemDelegate(nullptr);
    delete m_delegate;
}

// The fixed size sets the minimum size too, so the hint follows folding: 237 when collapsed and
// 350 when expanded, before scaling.
QSize FileTypesContent::sizeHint() const
{
    return minimumSize();
}

QSize FileTypesContent::minimumSizeHint() const
{
    return minimumSize();
}

// The guard keeps a repeated call from taking the height off twice, which would leave 237 - 113 =
// 124. Text typed but not yet added is discarded.
void FileTypesContent::collapse()
{
    if (!m_expanded)
        return;
    m_expanded = false;
    setFixedHeight(height() - m_addAreaHeight);
    m_btnExpand->setIcon(QIcon(m_expandPixmap));
    // setChecked() does not emit clicked(), the signal connected here, so this cannot run
    // onBtnExpandClicked() again.
    m_btnExpand->setChecked(false);
    m_wAddExtensions->hide();
    m_pteNewExts->clear();
}

// Mirror of collapse(), with the same guard against adding the height twice.
void FileTypesContent::expand()
{
    if (m_expanded)
        return;
    m_expanded = true;
    setFixedHeight(height() + m_addAreaHeight);
    m_btnExpand->setIcon(QIcon(m_collapsePixmap));
    m_btnExpand->setChecked(true);
    m_wAddExtensions->show();
}

void FileTypesContent::retranslate()
{
    m_btnExpand->setText(QLatin1Char('\t') + tr("Add specific filetype"));
    m_pteNewExts->setPlaceholderText(tr("Example:") + QStringLiteral(" exe, jpg, png"));
}

// The constructor does not call this, so the CSS classes are missing until a caller does. The list
// is repainted at the end because its rows are drawn by the delegate, whose colours have just
// changed.
void FileTypesContent::applyColorScheme()
{
    m_delegate->applyColorScheme();
    GuiUtils::setCssClass(m_lvExtsList->verticalScrollBar(), QStringLiteral("orv_tiny_scroll"));
    GuiUtils::setCssClass(m_pteNewExts->verticalScrollBar(), QStringLiteral("orv_tiny_scroll"));
    GuiUtils::setCssClass(m_btnExpand, QStringLiteral("btn_expand file_types_content bg_white orv_blue_text"));
    GuiUtils::setCssClass(m_btnAdd, QStringLiteral("btn_add file_types_content bg_white"));
    GuiUtils::setCssClass(m_btnDone, QStringLiteral("accented_btn"));
    GuiUtils::setCssClass(m_lblFileExts, QStringLiteral("orv_text lbl_file_exts file_types_content"));
    GuiUtils::setCssClass(m_pteNewExts, QStringLiteral("orv_text orv_border_active"));
    m_lvExtsList->viewport()->update();
}

bool FileTypesContent::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pteNewExts && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter adds the typed extensions and is kept from the edit field. With Shift held it
        // falls through to the field as usual.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & Qt::ShiftModifier)) {
            logEvent(QStringLiteral("Key Enter pressed."));
            addExtensions();
            event->accept();
            return true;
        }
    } else if (m_model && watched == m_lvExtsList->viewport()) {
        // Once the pointer has left the list, a press begun there no longer counts.
        if (event->type() == QEvent::Leave)
            m_model->clearPress();
        else if (event->type() == QEvent::MouseButtonRelease) {
            // The view hands a release only to the row it was pressed on: off it, the press ends here.
            const QModelIndex at = m_lvExtsList->indexAt(static_cast<QMouseEvent*>(event)->pos());
            // Pressed on row 3 and released on row 5, or below the last row, the press is cleared.
            // Released on row 3 it is left for the normal handling, as the event is passed on in
            // either case.
            if (!at.isValid() || at.row() != m_model->pressedRow())
                m_model->clearPress();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The button is checkable, so the argument is its state after the click: true asks for the open
// area.
void FileTypesContent::onBtnExpandClicked(bool toggled)
{
    if (toggled) {
        expand();
        logEvent(QStringLiteral("Expanded Add File Type"));
    } else {
        collapse();
        logEvent(QStringLiteral("Collapsed Add File Type"));
    }
}

void FileTypesContent::onBtnAddClicked()
{
    logEvent(QStringLiteral("Btn Add Clicked"));
    addExtensions();
}

void FileTypesContent::onBtnDoneClicked()
{
    logEvent(QStringLiteral("Btn Done Clicked"));
    emit btnDoneClicked();
}

// Shared by the Add button and the Enter key. The text is split at commas, so "jpg, png,,jpg"
// gives the parts "jpg", " png" and "jpg"; trimming removes the blank before "png", and a type
// equal to one already collected is dropped.
void FileTypesContent::addExtensions()
{
    const QString text = m_pteNewExts->toPlainText();
    if (text.isEmpty())
        return;
    // The text has been copied, so the field can be emptied now; this happens even if no part
    // yields an extension.
    m_pteNewExts->clear();
    FileTypeDataList types;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString ext = Utils::toRawExtension(part.trimmed());
        // SkipEmptyParts drops the gap in ",,", but a part of blanks alone passes the split and is
        // empty only after trimming.
        if (ext.isEmpty())
            continue;
        FileTypeData type(0, ext, IconGrabber::getFileTypeIcon(ext), QStringList());
        // Marks the type as entered by hand before it is compared with the others and given to the
        // model.
        type.setCustom(true);
        if (!types.contains(type))
            types.append(type);
    }
    if (m_model)
        m_model->checkFileTypes(types);
}

void FileTypesContent::logEvent(const QString& label) const
{
    GuiUtils::logUsageEvent(m_trackingName, QString::fromLatin1(kTrackingAction), label);
}
