/*
 * Shows the versions of one file in a tree and emits accepted() when the button is clicked. A flag
 * fixed at construction chooses between two sets of wording and two column layouts. The model
 * holds the records and the picked version, while the view's own selection is switched off;
 * getSelectedVersion() therefore asks the model. The file name arrives separately through
 * setFileName(), and the title and subtitle stay unset until then. An event filter on the viewport
 * clears the model's active cells when the pointer is over no row.
 */
#include "gui/dialogs/fileversions/dlgpreviousversionscontent.h"

#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "gui/delegates/previousversionsdelegate.h"
#include "gui/guiutils.h"
#include "gui/models/previousversionsmodel.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvdlgtitle.h"
#include "gui/orvwidgets/orvheaderview.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"
#include "platform/linux/icongrabber.h"
#include "utils/utils.h"

namespace {

// The texts and icon of one mode. The strings are kept in their source form, with %1 for the file
// name, and are translated at each use so that a language change can take effect.
struct Wording
{
    const char* title;
    const char* subtitle;
    const char* button;
    const char* icon;
};

const Wording kFileVersions{QT_TRANSLATE_NOOP("DlgPreviousVersionsContent", "All Versions of \"%1\""),
                            QT_TRANSLATE_NOOP("DlgPreviousVersionsContent", "Select Another Version of \"%1\""),
                            QT_TRANSLATE_NOOP("DlgPreviousVersionsContent", "Select Version"),
                            ":/common/check_white_15_15.svg"};
const Wording kPreviousVersions{
    QT_TRANSLATE_NOOP("DlgPreviousVersionsContent", "Previous Versions of \"%1\""),
    QT_TRANSLATE_NOOP("DlgPreviousVersionsContent", "View and Restore a Previous Version of \"%1\""),
    QT_TRANSLATE_NOOP("DlgPreviousVersionsContent", "Restore Selected"), ":/common/restore_white_15_15.svg"};

const Wording& wording(bool previousVersions)
{
    return previousVersions ? kPreviousVersions : kFileVersions;
}

} // namespace

DlgPreviousVersionsContent::DlgPreviousVersionsContent(bool previousVersions, QWidget* parent)
    : IDlgContent(parent), m_previousVersions(previousVersions)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DlgPreviousVersionsContentClass"));
    setFixedSize(509, 451);
    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setObjectName(QStringLiteral("m_mainLayout"));
    m_mainLayout->setSpacing(15);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_titleLayout = new QVBoxLayout();
    m_titleLayout->setObjectName(QStringLiteral("m_titleLayout"));
    m_titleLayout->setSpacing(15);
    m_titleLayout->setContentsMargins(20, 0, 0, 0);
    m_wTitle = new OrvDlgTitle(this);
    m_wTitle->setObjectName(QStringLiteral("m_wTitle"));
    m_wTitle->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_wTitle->setFixedHeight(42);
    // The title contains a file name, so it is plain text: a name with angle brackets or an
    // ampersand is shown as it is, not read as markup. The subtitle below needs the same.
    m_wTitle->setTitleTextFormat(Qt::PlainText);
    m_titleLayout->addWidget(m_wTitle);
    m_lblSubtitle = new QLabel(this);
    m_lblSubtitle->setObjectName(QStringLiteral("m_lblSubtitle"));
    m_lblSubtitle->setTextFormat(Qt::PlainText);
    m_titleLayout->addWidget(m_lblSubtitle);
    m_mainLayout->addLayout(m_titleLayout);
    m_tvVersions = new QTreeView(this);
    m_tvVersions->setObjectName(QStringLiteral("m_tvVersions"));
    m_tvVersions->setAlternatingRowColors(true);
    m_tvVersions->setSelectionMode(QAbstractItemView::NoSelection);
    m_tvVersions->setIndentation(0);
    // Without tracking, Qt sends mouse moves only while a button is held, and eventFilter() would
    // not notice the pointer passing onto empty space.
    m_tvVersions->setMouseTracking(true);
    m_mainLayout->addWidget(m_tvVersions);
    m_btnAccept = new OrvButton(this);
    m_btnAccept->setObjectName(QStringLiteral("m_btnAccept"));
    m_btnAccept->setFixedHeight(30);
    m_mainLayout->addWidget(m_btnAccept, 0, Qt::AlignHCenter);

    // The view is the parent but does not own the model through setModel(); the destructor deletes
    // it earlier than the parent would.
    m_model = new PreviousVersionsModel(m_tvVersions);
    m_delegate = new PreviousVersionsDelegate(m_tvVersions);
    m_header = new OrvHeaderView(m_tvVersions);
    m_model->setupColumns(previousVersions ? 1 : 0);
    m_tvVersions->setAttribute(Qt::WA_MouseTracking);
    m_tvVersions->setHeader(m_header);
    m_tvVersions->setItemDelegate(m_delegate);
    m_tvVersions->setModel(m_model);
    // A scroll area's mouse events go to its viewport, so a filter on the view itself would miss
    // them.
    m_tvVersions->viewport()->installEventFilter(this);
    m_header->setFirstSectionIndent(20);
    GuiUtils::fitSectionsToContents(m_header);
    m_header->setStretchLastSection(true);
    // Fixed keeps the user from dragging the column borders, while the last column still stretches
    // over the width that is left.
    m_header->setSectionResizeMode(QHeaderView::Fixed);
    m_btnAccept->setButtonType(1);
    m_btnAccept->setIcon(OrvButton::IconLeft, QString::fromLatin1(wording(previousVersions).icon));

    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &DlgPreviousVersionsContent::applyColorScheme);
    connect(m_btnAccept, &OrvButton::clicked, this, &DlgPreviousVersionsContent::onBtnAcceptClicked);
    if (UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleSize(this);
        scale->scaleHeight(m_wTitle);
        scale->scaleHeight(m_btnAccept);
        scale->scaleMargins(m_titleLayout);
        scale->scaleSpacing(m_mainLayout);
        scale->scaleSpacing(m_titleLayout);
    }
    m_lblSubtitle->setFont(GuiUtils::createFont(12, false, false));
    applyColorScheme();
    setTexts();
}

DlgPreviousVersionsContent::~DlgPreviousVersionsContent()
{
    // The model (and with it the version records) goes before the widgets; the header and the
    // delegate go with the view.
    m_tvVersions->setModel(nullptr);
    // Deleting a child also removes it from its parent, so the view will not delete the model a
    // second time.
    delete m_model;
}

void DlgPreviousVersionsContent::setFileName(const QString& fileName)
{
    m_fileName = fileName;
    // The icon is as tall as the title row at this moment, so it follows the scaling done in the
    // constructor: with no scaling the row is 42 high and a pixmap of up to 42 by 42 is requested.
    const int side = m_wTitle->height();
    const QIcon icon = IconGrabber::getFileTypeIcon(Utils::getExtension(fileName));
    m_wTitle->setIcon(icon.pixmap(QSize(side, side), QIcon::Normal, QIcon::Off));
    setTexts();
}

void DlgPreviousVersionsContent::setVersions(const FileVersionsDataList& versions, int selectedIndex)
{
    m_model->setVersions(versions, selectedIndex);
}

FileVersionsData* DlgPreviousVersionsContent::getSelectedVersion() const
{
    return m_model->getSelectedVersion();
}

// Needs the delegate and the header to exist, so the constructor calls it after creating them.
// Both have a colour scheme of their own and must be told about a skin change before the view is
// updated.
void DlgPreviousVersionsContent::applyColorScheme()
{
    GuiUtils::setCssClass(m_lblSubtitle, QStringLiteral("orv_text"));
    GuiUtils::setCssClass(m_tvVersions, QStringLiteral("orv_view_border alternating_rows_view"));
    GuiUtils::setCssClass(m_tvVersions->verticalScrollBar(), QStringLiteral("orv_scroll"));
    GuiUtils::setCssClass(m_tvVersions->horizontalScrollBar(), QStringLiteral("orv_scroll"));
    GuiUtils::setCssClass(m_btnAccept, QStringLiteral("accented_btn"));
    m_delegate->applyColorScheme();
    m_header->applyColorScheme();
    m_tvVersions->update();
}

void DlgPreviousVersionsContent::setTexts()
{
    const Wording& words = wording(m_previousVersions);
    // Skipped while no name is known, which is the case for the constructor's call; otherwise the
    // title would show empty quotes.
    if (!m_fileName.isEmpty()) {
        // The pattern is translated first and the name put in afterwards, since a text already
        // holding the name would match no translation. For "a.txt" in the previous-versions mode
        // the untranslated title reads: Previous Versions of "a.txt".
        m_wTitle->setTitle(tr(words.title).arg(m_fileName));
        m_lblSubtitle->setText(tr(words.subtitle).arg(m_fileName));
    }
    m_btnAccept->setText(tr(words.button));
}

void DlgPreviousVersionsContent::retranslateUi()
{
    setTexts();
    // The column headings come from the model, so setTexts() does not reach them.
    m_model->retranslateHeaders();
}

void DlgPreviousVersionsContent::onBtnAcceptClicked()
{
    // Logs the source text, not the translated one, so the event reads the same in every language,
    // for example "Restore Selected button clicked."
    GuiUtils::logUsageEvent(QStringLiteral("DlgPreviousVersionsContent"),
                            QString::fromLatin1(wording(m_previousVersions).button) + QStringLiteral(" button clicked."));
    // Emitted whether or not a version is picked, so the receiver has to check
    // getSelectedVersion() for null.
    emit accepted();
}

bool DlgPreviousVersionsContent::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tvVersions->viewport()) {
        if (event->type() == QEvent::Leave) {
            m_model->resetActiveCells();
        } else if (event->type() == QEvent::MouseMove) {
            const QPoint pos = static_cast<QMouseEvent*>(event)->localPos().toPoint();
            // Covers the space below the last row, where the pointer is over no item but has not
            // left the viewport, so no Leave event comes. The event position is relative to the
            // viewport, as indexAt() expects.
            if (!m_tvVersions->indexAt(pos).isValid())
                m_model->resetActiveCells();
        }
    }
    // The base class returns false, so the view still gets the events watched here and handles
    // them as usual.
    return QObject::eventFilter(watched, event);
}
