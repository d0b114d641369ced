#include "gui/tooltips/tooltipfileversions.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/delegates/fileversionslistdelegate.h"
#include "gui/dialogs/fileversions/dlgpreviousversions.h"
#include "gui/guiutils.h"
#include "gui/mainwindow.h"
#include "gui/models/fileversionslistmodel.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"
#include "selection/restoreitemdata.h"

namespace {

const QString TRACKING_CATEGORY = QStringLiteral("TooltipFileVersions");

qint64 secondsOf(const FileVersionsData* version)
{
    return version->getDate().toSecsSinceEpoch();
}

} // namespace

TooltipFileVersions::TooltipFileVersions(QWidget* parent) : QWidget(parent)
{
    m_model = new FileVersionsListModel(this);
    m_delegate = new FileVersionsListDelegate(this);
    setupUi();
    m_dlgVersions = new DlgPreviousVersions(false, OrvDeskCore::instance()->getMainWindow());
    applyColorScheme();
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &TooltipFileVersions::applyColorScheme);
    connect(m_btnViewAll, &QPushButton::clicked, this, &TooltipFileVersions::onBtnViewAllClicked);
    connect(m_lvVersions, &QListView::clicked, this, &TooltipFileVersions::onVersionClicked, Qt::DirectConnection);
    retranslate();
}

TooltipFileVersions::~TooltipFileVersions()
{
    delete m_dlgVersions.data();
    // Still ours: nobody else holds them.
    releaseVersions();
}

DlgPreviousVersions* TooltipFileVersions::versionsDialog() const
{
    return m_dlgVersions;
}

void TooltipFileVersions::setupUi()
{
    setObjectName(QStringLiteral("TooltipFileVersionsClass"));
    setFixedWidth(GuiUtils::scaled(150));

    m_vlMain = new QVBoxLayout(this);
    m_vlMain->setObjectName(QStringLiteral("m_vlMain"));
    m_vlMain->setSpacing(0);
    m_vlMain->setContentsMargins(0, 0, 0, 0);

    m_lvVersions = new QListView(this);
    m_lvVersions->setObjectName(QStringLiteral("m_lvVersions"));
    m_lvVersions->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_lvVersions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lvVersions->setMouseTracking(true);
    m_lvVersions->setFrameShape(QFrame::NoFrame);
    m_lvVersions->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lvVersions->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lvVersions->setModel(m_model);
    m_lvVersions->setItemDelegate(m_delegate);
    m_lvVersions->setFixedHeight(0);
    m_vlMain->addWidget(m_lvVersions);

    m_lblSeparator = new QLabel(QStringLiteral("..."), this);
    m_lblSeparator->setObjectName(QStringLiteral("m_lblSeparator"));
    m_lblSeparator->setFixedHeight(GuiUtils::scaled(15));
    m_lblSeparator->setAlignment(Qt::AlignBottom | Qt::AlignHCenter);
    m_lblSeparator->setIndent(4);
    m_lblSeparator->setFont(GuiUtils::createFont(13, false, false));
    m_lblSeparator->hide();
    m_vlMain->addWidget(m_lblSeparator);

    m_wCurrentVersion = new QWidget(this);
    m_wCurrentVersion->setObjectName(QStringLiteral("m_wCurrentVersion"));
    m_wCurrentVersion->setFixedHeight(GuiUtils::scaled(25));
    m_hlCurrentVersion = new QHBoxLayout(m_wCurrentVersion);
    m_hlCurrentVersion->setObjectName(QStringLiteral("m_hlCurrentVersion"));
    m_hlCurrentVersion->setSpacing(GuiUtils::scaled(8));
    m_hlCurrentVersion->setContentsMargins(GuiUtils::scaled(8), 0, 0, 0);
    m_lblCurrentVersionIcon = new QLabel(m_wCurrentVersion);
    m_lblCurrentVersionIcon->setObjectName(QStringLiteral("m_lblCurrentVersionIcon"));
    m_lblCurrentVersionIcon->setFixedSize(GuiUtils::scaled(11), GuiUtils::scaled(11));
    m_lblCurrentVersionIcon->setPixmap(GuiUtils::svgToPixmap(QStringLiteral(":/common/date_white_11_11.svg")));
    m_lblCurrentVersionDate = new QLabel(m_wCurrentVersion);
    m_lblCurrentVersionDate->setObjectName(QStringLiteral("m_lblCurrentVersionDate"));
    m_lblCurrentVersionDate->setFont(GuiUtils::createFont(11, false, false));
    m_hlCurrentVersion->addWidget(m_lblCurrentVersionIcon);
    m_hlCurrentVersion->addWidget(m_lblCurrentVersionDate, 1);
    m_wCurrentVersion->hide();
    m_vlMain->addWidget(m_wCurrentVersion);

    m_btnViewAll = new QPushButton(this);
    m_btnViewAll->setObjectName(QStringLiteral("m_btnViewAll"));
    m_btnViewAll->setFixedHeight(GuiUtils::scaled(30));
    m_btnViewAll->setFont(GuiUtils::createFont(11, false, false));
    m_btnViewAll->hide();
    m_vlMain->addWidget(m_btnViewAll);
}

void TooltipFileVersions::setVersions(const FileVersionsDataList& versions, RestoreItemData* item)
{
    // The rows leave the old records before any of them goes.
    m_model->setVersions(versions);
    for (FileVersionsData* old : qAsConst(m_versions)) {
        if (!versions.contains(old))
            delete old;
    }
    m_item = item;
    m_versions = versions;
    m_currentIndex = -1;
    ++m_listSerial;

    if (item) {
        for (int i = 0; i < versions.size(); ++i) {
            if (versions.at(i) && secondsOf(versions.at(i)) == qint64(item->getShownDate())) {
                m_currentIndex = i;
                break;
            }
        }
    }

    const int rows = m_model->rowCount();
    if (m_currentIndex < 0) {
        // Another file's strip must not stay up.
        m_wCurrentVersion->hide();
        m_lblSeparator->hide();
    } else if (m_currentIndex < rows) {
        m_lvVersions->setCurrentIndex(m_model->index(m_currentIndex, 0));
        m_wCurrentVersion->hide();
        m_lblSeparator->hide();
    } else {
        m_lblCurrentVersionDate->setText(FileVersionsListDelegate::dateText(QDateTime::fromTime_t(item->getShownDate())));
        m_wCurrentVersion->show();
        m_lblSeparator->show();
    }
    m_btnViewAll->setVisible(rows < versions.size());
    m_lvVersions->setFixedHeight(rows * m_delegate->rowHeight());
    adjustSize();
}

void TooltipFileVersions::onVersionClicked(const QModelIndex& index)
{
    GuiUtils::logUsageEvent(TRACKING_CATEGORY, QStringLiteral("File version clicked"));
    if (index.isValid())
        chooseVersion(m_versions, index.row());
}

void TooltipFileVersions::onBtnViewAllClicked()
{
    GuiUtils::logUsageEvent(TRACKING_CATEGORY, QStringLiteral("View All button clicked"));
    if (m_currentIndex < 0 || !m_dlgVersions)
        return;
    // The dialog frees what it held when it gets a list: it gets copies, in the same positions.
    FileVersionsDataList copies;
    for (const FileVersionsData* version : qAsConst(m_versions))
        copies.append(version ? version->copy() : nullptr);
    m_dlgVersions->setFileName(m_item ? m_item->getName() : QString());
    m_dlgVersions->setVersions(copies, m_currentIndex);
    const quint64 serial = m_listSerial;
    const int result = m_dlgVersions->exec();
    // Mapped back by position. The copies hold the originals' values, so they serve even when the
    // originals went with a pop-up closed before the dialog came up; a list given meanwhile
    // belongs to another file. A dialog deleted meanwhile took its copies with it.
    if (m_dlgVersions && result == QDialog::Accepted && serial == m_listSerial)
        chooseVersion(copies, copies.indexOf(m_dlgVersions->getSelectedVersion()));
    // Hidden while the dialog was up: the records were kept for it until now.
    if (!isVisible())
        releaseVersions();
}

void TooltipFileVersions::chooseVersion(const FileVersionsDataList& versions, int position)
{
    const FileVersionsData* version = versions.value(position);
    if (!version || !m_item || secondsOf(version) == qint64(m_item->getShownDate()))
        return;
    // This version and every older one.
    quint64 total = 0;
    for (int i = position; i < versions.size(); ++i) {
        if (const FileVersionsData* older = versions.at(i))
            total += quint64(qMax<qint64>(0, older->getSize()));
    }
    m_item->setSize(quint64(qMax<qint64>(0, version->getSize())));
    m_item->setShownDate(quint32(secondsOf(version)));
    m_item->setSha256(version->getText());
    m_item->setModificationTime(quint32(version->getNumber()));
    m_item->setTotalVersionsSize(total);
    m_item->setVersionCount(quint32(versions.size() - position));
    m_currentIndex = position < m_versions.size() ? position : -1;
    emit currentVersionChanged();
}

void TooltipFileVersions::releaseVersions()
{
    m_model->setVersions({});
    qDeleteAll(m_versions);
    m_versions.clear();
    m_currentIndex = -1;
}

void TooltipFileVersions::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!m_dlgVersions || !m_dlgVersions->isVisible())
        releaseVersions();
}

void TooltipFileVersions::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    else
        QWidget::changeEvent(event);
}

void TooltipFileVersions::retranslate()
{
    m_btnViewAll->setText(tr("View All"));
}

void TooltipFileVersions::applyColorScheme()
{
    GuiUtils::setCssClass(m_lvVersions, QStringLiteral("orv_no_border"));
    GuiUtils::setCssClass(m_btnViewAll, QStringLiteral("orv_btn view_all_btn"));
    GuiUtils::setCssClass(m_lblCurrentVersionDate, QStringLiteral("orv_white_text"));
    GuiUtils::setCssClass(m_wCurrentVersion, QStringLiteral("bg_action_blue"));
    GuiUtils::setCssClass(m_lblSeparator, QStringLiteral("orv_blue_text"));
    m_delegate->applyColorScheme();
    m_lvVersions->viewport()->update();
}
