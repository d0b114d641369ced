#pragma once

#include <httplib.h>

#include <cstddef>
#include <string>

// The headers a request is checked and read by, found in one walk of its headers. Each lookup by
// name in the library's header map compares names a letter at a time, case-insensitively, at
// every step of the tree; a request asked for eight of them that way. Names match as the map's
// look-ups do (ASCII case ignored); of a header sent twice the one a look-up finds comes first.
class OrvDoubleRequestHeaders
{
public:
    // storageKey: the name of the handed-out storage key header (empty: not looked for).
    OrvDoubleRequestHeaders(const httplib::Request& req, const std::string& storageKey);

    // Null when the request has none.
    const std::string* contentLength() const { return m_contentLength; }
    const std::string* contentType() const { return m_contentType; }
    const std::string* accessId() const { return m_accessId; }
    const std::string* userAgent() const { return m_userAgent; }
    const std::string* authorization() const { return m_authorization; }
    const std::string* sessionId() const { return m_sessionId; }
    const std::string* storageKey() const { return m_storageKey; }
    bool transferEncoding() const { return m_transferEncoding; }
    // A body of known length that is neither chunked nor compressed: its bytes are read as they come.
    bool plainBody() const { return m_contentLength && !m_transferEncoding && !m_contentEncoding; }
    // As the library reads it (strtoull); 0 without the header.
    size_t declaredLength() const;

    // ASCII letters compared without case, as the library's header map compares names.
    static bool sameName(const std::string& a, const char* b, size_t length);

private:
    const std::string* m_contentLength = nullptr;
    const std::string* m_contentType = nullptr;
    const std::string* m_accessId = nullptr;
    const std::string* m_userAgent = nullptr;
    const std::string* m_authorization = nullptr;
    const std::string* m_sessionId = nullptr;
    const std::string* m_storageKey = nullptr;
    bool m_transferEncoding = false;
    bool m_contentEncoding = false;
};
