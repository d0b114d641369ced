#pragma once

#include <QAbstractListModel>
#include <QStringList>

#include "records/filetypedata.h"

// The file categories and single extensions of the file-types pop-up, the check state of each,
// and what was checked and unchecked since the owner last called clearChanges(). The rows
// belong to the backup-categories manager, which hands them over with setFileTypes() and
// resets the model around every change of them. Two types are the same when their names are
// equal ignoring case. GUI thread only.
class FileTypesModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role : int {
        // A left press on the row not yet released (not on its remove icon). Written with
        // true on a press and false on the release, which toggles the row's check.
        PressedRole = Qt::UserRole,
        // The category's name; a single extension with a leading ".".
        TextRole = Qt::UserRole + 21,
        IconRole = Qt::UserRole + 22,
        CheckedRole = Qt::UserRole + 23,
        // An extension the user added, which can be removed.
        RemovableRole = Qt::UserRole + 24,
        // Write only: a press (true) and release (false) on the remove icon remove the type.
        RemoveRole = Qt::UserRole + 26,
    };

    explicit FileTypesModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Not owned; null empties the model. The checks and the change lists start again.
    Q_INVOKABLE void setFileTypes(FileTypeDataList* list);
    // Checks the given types; the ones no row holds stay in items and are asked to be added.
    // Before any list every type is checked and asked for.
    void checkFileTypes(FileTypeDataList& items);
    // The checks stay.
    void clearChanges();
    // Unchecks everything; the change lists stay.
    void clearSelection();

    // Extensions of the types checked since clearChanges() and still checked, each once.
    QStringList getSelectedFileTypes() const;
    // Extensions of the types unchecked since clearChanges() that no checked type still covers.
    QStringList getDeselectedFileTypes() const;
    // The checked types' texts in the order they were checked, joined with ", ".
    QString getSelectedNames() const;
    // Forgets a press not yet released (the mouse left the list or came up off its row).
    void clearPress();
    // The row of a left press not yet released; -1 when none.
    int pressedRow() const { return m_pressedRow; }

signals:
    void addItemsRequest(FileTypeDataList items);
    void removeItemRequest(FileTypeData item);
    void selectionChanged();
    void itemPressed(QString name, bool isChecked);

public slots:
    void onBeginDataReset();
    // Unchecks the types the list no longer holds; without a list the checks stay.
    void onEndDataReset();

private:
    static QString textOf(const FileTypeData& type);
    static QStringList extensionsOf(const FileTypeDataList& types, bool unique);
    // Keeps the change lists minimal: a check and an uncheck of one type cancel out.
    void recordChange(const FileTypeData& type, bool checked);

    FileTypeDataList* m_fileTypes = nullptr;
    FileTypeDataList m_addedTypes;
    FileTypeDataList m_removedTypes;
    FileTypeDataList m_checkedTypes;
    int m_rowHeight = 25;
    int m_pressedRow = -1;
    bool m_removePressed = false;
};
