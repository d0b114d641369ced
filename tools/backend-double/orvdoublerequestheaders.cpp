/*
 * Sorts a request's headers in a single pass into one pointer or flag for each role, so that later
 * checks read a member instead of searching the map again. The pointers lead into the request's
 * own header values: the request must outlive this object, and its headers must not change
 * meanwhile. Names are compared by sameName(), which the two local same() helpers feed with a
 * string or a literal.
 */
#include "orvdoublerequestheaders.h"

#include <cstdlib>

#include "orvhttpconstants.h"

namespace {

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// The names looked for, converted once.
struct Names
{
    const std::string accessId = orv_http::HEAD_ACCESS_ID.toStdString();
    const std::string sessionId = orv_http::HEAD_SESSION_ID.toStdString();
    const std::string contentType = orv_http::HEAD_CONTENT_TYPE.toStdString();
    const std::string userAgent = orv_http::HEAD_USER_AGENT.toStdString();
    const std::string authorization = orv_http::HEAD_AUTHORIZATION.toStdString();
};

const Names& names()
{
    static const Names n;
    return n;
}

bool same(const std::string& a, const std::string& b)
{
    return OrvDoubleRequestHeaders::sameName(a, b.data(), b.size());
}

// N counts the literal's closing NUL, so one less is compared: "Content-Length" has N = 15 and 14
// letters.
template <size_t N>
bool same(const std::string& a, const char (&b)[N])
{
    return OrvDoubleRequestHeaders::sameName(a, b, N - 1);
}

} // namespace

bool OrvDoubleRequestHeaders::sameName(const std::string& a, const char* b, size_t length)
{
    // Equal lengths come first: the loop can then index both names, and a mere prefix never
    // matches.
    if (a.size() != length)
        return false;
    for (size_t i = 0; i < length; ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

OrvDoubleRequestHeaders::OrvDoubleRequestHeaders(const httplib::Request& req, const std::string& storageKey)
{
    const Names& n = names();
    // The map is ordered by name: of names sent twice the first met is the one a look-up finds.
    const auto first = [](const std::string*& slot, const std::string& value) {
        if (!slot)
            slot = &value;
    };
    for (const auto& header : req.headers) {
        const std::string& name = header.first;
        // Each header fills one role at most. The storage key's name is tried last, so a name
        // listed above it wins.
        if (same(name, "Content-Length"))
            first(m_contentLength, header.second);
        else if (same(name, "Transfer-Encoding"))
            m_transferEncoding = true;
        else if (same(name, "Content-Encoding"))
            m_contentEncoding = true;
        else if (same(name, n.contentType))
            first(m_contentType, header.second);
        else if (same(name, n.accessId))
            first(m_accessId, header.second);
        else if (same(name, n.userAgent))
            first(m_userAgent, header.second);
        else if (same(name, n.authorization))
            first(m_authorization, header.second);
        else if (same(name, n.sessionId))
            first(m_sessionId, header.second);
        else if (!storageKey.empty() && same(name, storageKey))
            first(m_storageKey, header.second);
    }
}

size_t OrvDoubleRequestHeaders::declaredLength() const
{
    // strtoull stops at the first character that is no digit: "12abc" gives 12, "abc" gives 0.
    return m_contentLength ? size_t(std::strtoull(m_contentLength->c_str(), nullptr, 10)) : 0;
}
