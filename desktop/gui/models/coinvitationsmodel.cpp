#include "gui/models/coinvitationsmodel.h"

#include <QCoreApplication>

namespace {
// The catalogues keep this text under the base class's context.
QString translatedRowTemplate()
{
    return QCoreApplication::translate("QAbstractListModel", "<b>%1</b> invited you to collaborate on folder <b>%2</b>");
}
} // namespace

CoInvitationsModel::CoInvitationsModel(QObject* parent)
    : QAbstractListModel(parent), m_rowTemplate(translatedRowTemplate())
{
}

void CoInvitationsModel::retranslate()
{
    // Views show the new text at their next repaint.
    m_rowTemplate = translatedRowTemplate();
}

void CoInvitationsModel::setModelData(const CoInvitationDataList& data)
{
    beginResetModel();
    m_invitations = data;
    endResetModel();
}

int CoInvitationsModel::rowCount(const QModelIndex&) const
{
    return m_invitations.size();
}

QVariant CoInvitationsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_invitations.size())
        return QVariant();
    switch (role) {
    case ButtonStateRole:
        return m_buttonState;
    case TextRole: {
        // Both names are escaped, so a name holding markup is shown as typed; one arg() call
        // keeps a "%2" inside the inviter from being filled with the folder name.
        const CoInvitationData& invitation = m_invitations.at(index.row());
        return m_rowTemplate.arg(invitation.getInviter().toHtmlEscaped(),
                                 invitation.getFolderName().toHtmlEscaped());
    }
    default:
        return QVariant();
    }
}

bool CoInvitationsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    switch (role) {
    case AnswerRole:
        removeRows(index.row(), 1);
        return true;
    case ButtonStateRole: {
        const int state = value.toInt();
        if (index.row() == m_mouseRow && state == m_buttonState)
            return false;
        m_mouseRow = index.row();
        m_buttonState = state;
        // A release on a button that removed the last row ends with the row gone.
        if (index.row() < m_invitations.size())
            emit dataChanged(index, index);
        return true;
    }
    default:
        return true;
    }
}

bool CoInvitationsModel::removeRows(int row, int count, const QModelIndex& parent)
{
    const int first = qMax(0, row);
    const int last = int(qMin(qint64(row) + count - 1, qint64(m_invitations.size()) - 1));
    if (first > last)
        return true;
    beginRemoveRows(parent, first, last);
    m_invitations.erase(m_invitations.begin() + first, m_invitations.begin() + last + 1);
    endRemoveRows();
    return true;
}
