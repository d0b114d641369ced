#pragma once

#include <QString>
#include <QVariant>

// Reads the pages of a back-end listing ("data", "is_last_page", "next_token") for a unit that
// asks for one page at a time, and checks what a listing entry may carry.
//
// A reply that is not a JSON object, or a page that is not the last yet brings no new token,
// is refused: asking again would repeat the same page for ever. The unit then ends its listing
// with BAD_PAGE_ERROR.
class ListingPager
{
public:
    static constexpr quint32 BAD_PAGE_ERROR = 0xFFFFFFFF;

    // False, with a warning naming `what`, for a refused page; the token is then unchanged.
    bool read(const QString& response, const char* what);
    const QVariant& data() const { return m_data; }
    bool isLastPage() const { return m_lastPage; }
    // The token for the next page; empty for a first page.
    const QString& token() const { return m_token; }
    // The next request starts a listing from its first page.
    void reset();

    // An entry's row: a list of at least strlen(types) values whose types match, one letter per
    // value: 's' string, 'n' number, 'b' bool, '.' anything. Else false, with a warning.
    static bool readRow(const QVariant& entry, const char* types, QVariantList& row, const char* what);
    // A name of an entry inside its folder: not empty, ".", "..", and without "/", so that a reply
    // cannot steer a path out of its folder. Else false, with a warning.
    static bool isEntryName(const QString& name, const char* what);
    // A folder path of a structure listing: at least one part, each such a name (empty parts,
    // as of a leading or doubled "/", are skipped). Else false, with a warning.
    static bool isPathOfNames(const QString& path, const char* what);

private:
    QVariant m_data;
    bool m_lastPage = false;
    QString m_token;
};
