#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

#include "selection/ichild.h"
#include "utils/handedlist.h"

// One backed-up version of one file. Its parent is the FileVersionsTreeData that adopted it,
// which then owns it; until then whoever made it owns it.
class FileVersionsData : public IChild
{
public:
    FileVersionsData(const QDateTime& date, qint64 size, int number, const QString& text, bool marked,
                     const QString& label);
    ~FileVersionsData() override;

    FileVersionsData(const FileVersionsData&) = delete;
    FileVersionsData& operator=(const FileVersionsData&) = delete;
    // The same values without a parent; owned by the caller.
    FileVersionsData* copy() const;

    const QDateTime& getDate() const { return m_date; }
    void setDate(const QDateTime& date) { m_date = date; }
    qint64 getSize() const { return m_size; }
    void setSize(qint64 size) { m_size = size; }
    // Carried unchanged from the file-versions reply.
    int getNumber() const { return m_number; }
    void setNumber(int number) { m_number = number; }
    const QString& getText() const { return m_text; }
    void setText(const QString& text) { m_text = text; }
    // Selected (for deletion).
    bool isMarked() const { return m_marked; }
    void setMarked(bool marked) { m_marked = marked; }
    // Shown in the version's row of the previous-versions list.
    const QString& getLabel() const { return m_label; }
    void setLabel(const QString& label) { m_label = label; }

private:
    QDateTime m_date;
    qint64 m_size = 0;
    int m_number = 0;
    QString m_text;
    bool m_marked = true;
    QString m_label;
};

// Does not own its items: clearing it deletes nothing.
using FileVersionsDataList = QList<FileVersionsData*>;

// Versions sent to another thread (handOver(), takeHanded()).
using FileVersionsBatch = HandedList<FileVersionsData>;

Q_DECLARE_METATYPE(FileVersionsDataList)
Q_DECLARE_METATYPE(FileVersionsBatch)
