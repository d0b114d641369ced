// 100,000 OrvFsItem rows in a flat source, sorted through BackupTableModel::setHeaderData by
// name, size, date and path, beside std::stable_sort of the same pointers with
// FsItemSortComparator; then one paint pass of 10,000 rows with BackupRestoreTableDelegate.
#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "filesystem/orvfsitem.h"
#include "gui/delegates/backuprestoretabledelegate.h"
#include "gui/models/backuptablemodel.h"
#include "sorting/fsitemsortcomparator.h"

namespace {

constexpr int kRows = 100000;
constexpr int kPaintRows = 10000;

// Items in a flat list, each carried as its index's internal pointer; the roles the table reads.
class FlatSource : public QAbstractItemModel
{
public:
    explicit FlatSource(const std::vector<OrvFsItem*>& items) : m_items(items) {}
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override
    {
        // The model has one column and no children, so an index under a valid parent, in another
        // column or out of range comes back invalid.
        if (parent.isValid() || column != 0 || row < 0 || row >= int(m_items.size()))
            return QModelIndex();
        return createIndex(row, 0, m_items[size_t(row)]);
    }
    QModelIndex parent(const QModelIndex&) const override { return QModelIndex(); }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_items.size());
    }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return 1; }
    // Expects an index made by index() above, because the item is read straight from its internal
    // pointer without a check.
    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* item = static_cast<const OrvFsItem*>(index.internalPointer());
        switch (role) {
        case Qt::UserRole + 3: return item->getName();
        case Qt::UserRole + 4: return 2;
        case Qt::UserRole + 6: return item->isFolder();
        case Qt::UserRole + 7: return QVariant::fromValue<quint64>(item->getSize());
        default: return QVariant();
        }
    }

private:
    // Held by reference, not copied: the vector must outlive the model and keep its size while a
    // table reads from it.
    const std::vector<OrvFsItem*>& m_items;
};

double msSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication exists, so whatever looks up the home or configuration folder in
    // this process finds an empty temporary one. Being declared first, the folder is also removed
    // last.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    // 1,000 parent folders, so the path column has real keys; names of mixed case.
    std::mt19937_64 random(7);
    // The fixed seed gives the same names, sizes and dates on every run, so figures from two runs
    // compare the same data.
    std::vector<std::unique_ptr<OrvFsItem>> folders;
    for (int i = 0; i < 1000; ++i)
        folders.push_back(std::make_unique<OrvFsItem>(QStringLiteral("/data/Folder%1").arg(random() % 100000), OrvFsItem::Folder));
    std::vector<OrvFsItem*> items;
    items.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        auto* item = new OrvFsItem(QStringLiteral("%1file_%2.txt").arg(i % 2 ? "A" : "b").arg(random() % 1000000), OrvFsItem::File);
        // Sizes stay below 2^40 bytes, so many need more than 32 bits. The dates on the next line
        // span 1500000000 to 1799999999.
        item->setSize(random() % (quint64(1) << 40));
        item->setModificationTime(1500000000 + random() % 300000000);
        // Items are dealt out in turn: rows 0, 1000 and 2000 share folder 0, and each folder ends
        // with 100 files. Neighbouring rows therefore have different parents, which gives the path
        // sort real work.
        folders[size_t(i) % folders.size()]->appendChild(item);
        items.push_back(item);
    }

    FlatSource source(items);
    BackupTableModel table;
    std::printf("%-10s %14s %32s %8s\n", "column", "table sort ms", "std::stable_sort (same cmp) ms", "ratio");
    // The same id picks the table column and the comparator's key, so both sides sort by the same
    // thing.
    const struct { const char* name; uint id; } columns[] = {{"name", 4}, {"size", 0}, {"date", 9}, {"path", 10}};
    for (const auto& column : columns) {
        // The source is taken off and put back before the timer starts, so attaching it is not
        // part of the figure.
        table.setSourceModel(nullptr);
        table.setSourceModel(&source);
        QElapsedTimer timer;
        timer.start();
        table.setHeaderData(table.columnIndex(column.id), Qt::Horizontal, true, Qt::UserRole + 23);
        // Kept inside the timed span, so a sort put off until the rows are asked for would still
        // be counted.
        table.rowCount();
        const double ours = msSince(timer);

        // Copied from the untouched list before the timer restarts: the copy costs nothing in the
        // figure, and no column starts from the previous one's order.
        std::vector<OrvFsItem*> copy = items;
        timer.restart();
        std::stable_sort(copy.begin(), copy.end(), FsItemSortComparator(true, int(column.id)));
        const double peer = msSince(timer);
        std::printf("%-10s %14.1f %32.1f %8.2f\n", column.name, ours, peer, ours / peer);
    }

    BackupRestoreTableDelegate delegate;
    // One row high: all rows are painted over the same strip, and the three cells (290 + 80 + 150
    // = 520) fit its width of 600.
    QImage canvas(600, 24, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    QStyleOptionViewItem option;
    const int sections[] = {0, 2, 4};
    const int widths[] = {290, 80, 150};
    QElapsedTimer timer;
    timer.start();
    for (int row = 0; row < kPaintRows; ++row) {
        int left = 0;
        for (int i = 0; i < 3; ++i) {
            // The left edge runs 0, 290, 370 and starts again at 0 with the next row.
            option.rect = QRect(left, 0, widths[i], 24);
            delegate.paint(&painter, option, table.index(row, sections[i]));
            left += widths[i];
        }
    }
    std::printf("delegate paint, %d rows x 3 cells: %.1f ms per pass\n", kPaintRows, msSince(timer));
    return 0;
}
