/*
 * Plain value record pairing an inviter with a folder name; both are empty strings when
 * default-constructed, and nothing is validated.
 */
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// A pending invitation to a shared folder.
class CoInvitationData
{
public:
    CoInvitationData() = default;
    CoInvitationData(const QString& inviter, const QString& folderName)
        : m_inviter(inviter)
        , m_folderName(folderName)
    {
    }

    // User name or e-mail address of who invites.
    const QString& getInviter() const { return m_inviter; }
    void setInviter(const QString& inviter) { m_inviter = inviter; }
    const QString& getFolderName() const { return m_folderName; }
    void setFolderName(const QString& folderName) { m_folderName = folderName; }

private:
    QString m_inviter;
    QString m_folderName;
};

using CoInvitationDataList = QList<CoInvitationData>;

// Lets the record and its list travel in a QVariant. The macro needs the complete type, so it has
// to follow the class.
Q_DECLARE_METATYPE(CoInvitationData)
Q_DECLARE_METATYPE(CoInvitationDataList)
