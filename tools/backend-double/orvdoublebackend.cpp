/*
 * Answers the service's API calls from lists held in memory and kept in state.json across
 * restarts. handle() parses a batch, takes m_mutex, picks the method by path and writes the answer
 * out after the lock is gone. A backup runs through snapshotStart, beginUpload, negotiateUpload,
 * uploadUrls, partStored and completeUpload, and its versions become visible at snapshotComplete.
 * Contents lie as blobs in the data folder, or on an S3 gateway when m_s3 is set. Sessions and the
 * saver's flag have mutexes of their own. open() has to succeed before calls are handled.
 */
#include "orvdoublebackend.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#include <openssl/crypto.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <openssl/evp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>
#include <cstdio>
#include <cstring>

#include "orvconstants.h"
#include "orvhttpconstants.h"
#include "orvdoublefiles.h"
#include "orvdoublejsontext.h"
#include "orvdoubles3gateway.h"
#include "orvdoubles3storage.h"

using namespace orv_http;

// An address in object form lists this header with its key beside the URL; an address given as a
// plain string names no header.
const QByteArray OrvDoubleBackend::STORAGE_KEY_HEADER = QByteArrayLiteral("X-Orv-Storage-Key");

namespace {

// Error codes of the double's replies (inside {"Error":{"Code":..}}) and of batch entries.
constexpr int kBadRequest = 100001;
// What a real back end answers for a session or sign-in token it no longer knows: logged out.
constexpr int kLoggedOut = 502002;
constexpr int kInvalidEmail = 101001;
constexpr int kPasswordLength = 101002;
constexpr int kAccountExists = 101004;
constexpr int kWrongPassword = 101003;
// Sign-up answers a bad length with 101002, the password change with this code. addDevice() uses
// the same number for its name length, so the code tells the two cases apart only together with
// the call that was made.
constexpr int kBadNewPasswordLength = 500001;
constexpr int kDeviceNameTaken = 101006;
constexpr int kDeviceNameLength = 500001;
constexpr int kMinDeviceNameLength = 3;
constexpr int kMaxDeviceNameLength = 120;
constexpr int kNotConfirmed = 502004;
constexpr int kWrongCredentials = 502008;
constexpr int kMinPasswordLength = 6;
constexpr int kMaxPasswordLength = 50;
// Some of these end a whole call through error(), others stand as the code of one batch entry in a
// reply that is itself a success. kUnknownJob does both: uploadUrls() refuses the call with it,
// negotiateUpload() and completeUpload() mark the entry.
constexpr int kNoOpenSnapshot = 102001;
constexpr int kUnknownJob = 102002;
constexpr int kDeltaValuesMissing = 102003;
constexpr int kSnapshotOpen = 102004;
constexpr int kNotFound = 102005;
constexpr int kDeleteWhileSnapshotOpen = 102203;
constexpr int kNotNewestSnapshot = 102205;
// Not a failure of the upload: beginUpload() puts it in the entry of a file whose newest version
// already has the same SHA-256, and makes no job for it.
constexpr int kSameContent = 102106;
constexpr int kPartMissing = 102108;
constexpr int kEtagMismatch = 102109;
constexpr int kChecksumMismatch = 102110;
constexpr int kPatchFailed = 102111;
constexpr int kStorageFailed = 102112; // the S3 gateway refused or did not answer

// 2,592,000 seconds, used when the options give no positive lifetime.
constexpr qint64 kJwtLifetimeSec = 30 * 24 * 3600;
// The LL suffix makes the whole product 64 bits wide: 53,687,091,200 does not fit an int.
constexpr qint64 kQuotaBytes = 50LL * 1024 * 1024 * 1024;
constexpr int kDefaultPageSize = 100;
// state.json keeps the salt and hash of an account but not the rounds, so another number here
// would make the stored passwords fail their check.
constexpr int kPbkdf2Rounds = 20000;
// Write received parts and take whole-file parts' SHA-256: five part uploads at a time, two
// tasks for each whole-file part.
constexpr int kPartWorkers = 4;
// Completions of one complete_upload asked of the S3 gateway at a time.
constexpr size_t kGatewayCompletions = 8;

// The enum below gives places in this list, and checkBeginUpload() has arrays of nine for it, so a
// change of the order or the length has to be made in all three. The order is also the one in
// which that method expects the fields, which saves it the search.
const QStringList kBeginUploadKeys = {POST_ABS_FILE_NAME, POST_MD5, POST_SHA256, POST_SIZE, POST_MOD_DATE,
                                      POST_SIGN_MD5, POST_SIGN_SHA256, POST_SIGN_SIZE, POST_CREATION_DATE};
// Places in kBeginUploadKeys.
enum : int {
    kFieldAbsFileName,
    kFieldMd5,
    kFieldSha256,
    kFieldSize,
    kFieldModDate,
    kFieldSignMd5,
    kFieldSignSha256,
    kFieldSignSize,
    kFieldCreationDate
};

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The body is ready as it stands: the reply's document stays null and handle() leaves the body
// alone. The default is the empty object of calls that have nothing to report.
OrvDoubleReply ok(const QByteArray& body = QByteArrayLiteral("{}"))
{
    OrvDoubleReply reply;
    reply.body = body;
    return reply;
}

// Written out by handle() once m_mutex is released.
OrvDoubleReply ok(const QJsonDocument& document)
{
    OrvDoubleReply reply;
    reply.document = document;
    return reply;
}

// The storage addresses' clock.
qint64 nowMs()
{
    // Steady, so setting the computer's date neither ends nor prolongs an address. Its values must
    // not be mixed with the session and token expiries, which count from the epoch.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// True only when the whole text is a number. "123" is built up as 1, 12, 123; "12a" stops at the
// letter, goes on to QString's reading and fails there. A failure there leaves 0 in out, so use
// out only after a true result.
bool toNumber(const QString& text, quint64& out)
{
    if (text.isEmpty())
        return false;
    // Up to 19 digits alone (the form's sizes and dates) cannot overflow: read here, anything
    // else as QString reads it.
    if (text.size() <= 19) {
        quint64 n = 0;
        const QChar* c = text.constData();
        const QChar* const end = c + text.size();
        for (; c != end && c->unicode() >= '0' && c->unicode() <= '9'; ++c)
            n = n * 10 + (c->unicode() - '0');
        // Stopping before the end means some other character, such as a blank or a sign; QString's
        // reading below decides about it, as it does about texts of 20 digits and more.
        if (c == end) {
            out = n;
            return true;
        }
    }
    bool good = false;
    out = text.toULongLong(&good);
    return good;
}

// Absent, empty and malformed texts all give the fallback. Calls that must tell a malformed number
// from a missing one use toNumber() themselves.
quint64 numberOr(const QString& text, quint64 fallback)
{
    quint64 n = 0;
    return toNumber(text, n) ? n : fallback;
}

// ":<letters or _>:" alone or before "/...", as ^:[A-Za-z_]+:(/.*)?$ matches it: no line feed
// after the tag but a last one. Walked by hand: every item of every begin_upload is checked.
bool isTagged(const QString& path)
{
    // From here on end leaves out one closing line feed, so the checks below see the text without
    // it. ":D:" and ":D:/a" pass; ":D:a" fails for the character after the tag, and "::" is too
    // short to hold a letter.
    int end = path.size();
    if (end > 0 && path.at(end - 1) == QLatin1Char('\n'))
        --end;
    if (end < 3 || path.at(0) != QLatin1Char(':'))
        return false;
    int i = 1;
    for (; i < end; ++i) {
        const ushort c = path.at(i).unicode();
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'))
            break;
    }
    // i still at 1 is a tag without a letter, as in ":1:"; i at the end is a tag without its
    // closing colon, as in ":abc".
    if (i == 1 || i == end || path.at(i) != QLatin1Char(':'))
        return false;
    if (++i == end)
        return true;
    if (path.at(i) != QLatin1Char('/'))
        return false;
    // A feed found at end is the closing one left out above; one found earlier lies inside the
    // path and refuses it.
    const int feed = path.indexOf(QLatin1Char('\n'), i);
    return feed < 0 || feed >= end;
}

// Goes up one level at a time: ":D:/a/b" gives ":D:/a", that gives ":D:", and that has no slash
// and gives the empty string. Loops that climb to the top tag end on that empty string.
QString parentOf(const QString& path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

// dataKey non-empty: "data" is an object holding the page's items under that key.
OrvDoubleReply page(const QJsonArray& items, const OrvFormBody& form, const QString& dataKey = QString())
{
    // The token is the decimal place of the first item wanted, so paging needs no state here: the
    // caller builds the full list anew for each page and this cuts it. Page size 0 or a malformed
    // one becomes 100.
    const int size = int(numberOr(form.value(POST_PAGE_SIZE), kDefaultPageSize));
    const int pageSize = size > 0 ? size : kDefaultPageSize;
    const int offset = int(numberOr(form.value(POST_TOKEN), 0));
    QJsonArray data;
    for (int i = offset; i < items.size() && i < offset + pageSize; ++i)
        data.append(items.at(i));
    // With 250 items and pages of 100 the tokens are "100" and "200", and the third page, 200 +
    // 100 >= 250, is the last. Equality counts as last too, so 200 items make two pages and no
    // empty third one; an empty list is a last page at once.
    const bool last = offset + pageSize >= items.size();
    QJsonObject object;
    if (dataKey.isEmpty()) {
        object.insert(VALUE_DATA, data);
    } else {
        QJsonObject keyed;
        keyed.insert(dataKey, data);
        object.insert(VALUE_DATA, keyed);
    }
    object.insert(VALUE_IS_LAST_PAGE, last);
    object.insert(VALUE_NEXT_TOKEN, last ? QString() : QString::number(offset + pageSize));
    return ok(QJsonDocument(object));
}

} // namespace

// Only takes the options over; work that can fail is in open(). Two of them are turned into things
// to be used up: the number of token logins still to refuse, and the one snapshot still to be
// reported as open.
OrvDoubleBackend::OrvDoubleBackend(const OrvDoubleOptions& options)
    : m_options(options)
    , m_tokenLoginFailuresLeft(options.failTokenLogins)
    , m_openSnapshotPending(options.openSnapshot)
{
}

// The saver has to be gone before the last write, since stateFile() uses the cached version texts
// without a lock. After an open() that failed there is no saver to join and m_dirty was not set,
// so an unreadable state.json is not overwritten.
OrvDoubleBackend::~OrvDoubleBackend()
{
    if (m_saver.joinable()) {
        {
            // Set under the mutex the saver waits with: otherwise it could test the flag, miss the
            // wake-up that follows and sleep on while join() waits for it.
            std::lock_guard<std::mutex> guard(m_saveMutex);
            m_stopSaver = true;
        }
        m_saveWake.notify_all();
        m_saver.join();
    }
    bool dirty = false;
    {
        // The flag is taken and its mutex given back before m_mutex is locked below. save() takes
        // the two the other way round, with m_mutex held by its callers, so holding both here in
        // this order could deadlock.
        std::lock_guard<std::mutex> guard(m_saveMutex);
        dirty = m_dirty;
        m_dirty = false;
    }
    if (dirty) {
        std::lock_guard<std::mutex> lock(m_mutex);
        writeStateFile(stateFile(savedState()));
    }
}

// Fails a whole call, with the body written at once. A problem with one item of a batch goes into
// that entry's code instead, mostly in a reply of status 200.
OrvDoubleReply OrvDoubleBackend::error(int status, int code, const QString& message)
{
    QJsonObject inner;
    inner.insert(PARAM_CODE, code);
    inner.insert(PARAM_MSG, message);
    QJsonObject outer;
    outer.insert(PARAM_ERROR, inner);
    OrvDoubleReply reply;
    reply.status = status;
    reply.body = json(outer);
    return reply;
}

// The order counts: folders before the stores that use them, load() before the secret and the
// users, which depend on what the file held, and the saver last. On false, error holds the reason
// and no state has been written.
bool OrvDoubleBackend::open(QString& error)
{
    QDir dir(m_options.dataDir);
    if (!dir.mkpath(QStringLiteral("blobs")) || !dir.mkpath(QStringLiteral("tmp"))) {
        error = QStringLiteral("cannot create folders under %1").arg(m_options.dataDir);
        return false;
    }
    // Owner only: state.json in this folder holds the signing secret and the password hashes
    // beside the stored files.
    QFile::setPermissions(m_options.dataDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!m_options.s3Env.isEmpty()) {
        m_gateway = std::make_unique<OrvDoubleS3Gateway>();
        if (!m_gateway->load(m_options.s3Env, error))
            return false;
        // From here on m_s3 being set is what the other methods test to choose between the gateway
        // and the double's own blobs. It is made only after the gateway's settings were read.
        m_s3 = std::make_unique<OrvDoubleS3Storage>(*m_gateway, m_options.dataDir + QStringLiteral("/tmp"), m_options.s3ExpiredAddresses);
    }
    m_files = std::make_unique<OrvDoubleFileSupply>(m_options.dataDir + QStringLiteral("/blobs"));
    m_workers = std::make_unique<OrvDoubleWorkers>(kPartWorkers);
    if (!load(error))
        return false;
    // On a first start there is none. A secret read by load() has to be kept, as a new one would
    // void the sign-in tokens handed out before the restart.
    if (m_secret.isEmpty())
        m_secret = QByteArray::fromHex(OrvDoubleFiles::randomId(32).toLatin1());
    for (const auto& user : m_options.users) {
        // Set anew only when changed: a new generation would void the tokens handed out before.
        if (!checkPassword(user.first, user.second))
            setPassword(user.first, user.second);
        // Accounts from the options need no confirmation, whether they are new or were waiting for
        // one in the loaded state.
        m_accounts[user.first].confirmed = true;
    }
    // Written at once: tokens handed out from now on are signed with this secret.
    writeStateFile(stateFile(savedState()));
    // Started last: load() and the write above use the lists and the cached version texts without
    // a lock, which works while no saver runs.
    m_saver = std::thread([this] { saverLoop(); });
    return true;
}

QString OrvDoubleBackend::s3Endpoint() const
{
    return m_gateway ? m_gateway->endpoint() : QString();
}

QString OrvDoubleBackend::blobPath(const QString& blobId) const
{
    return QStringLiteral("%1/blobs/%2").arg(m_options.dataDir, blobId);
}

// Gives a fresh name and creates nothing. Whoever writes the file removes it; materialize()
// collects such names in a list for its caller to delete.
QString OrvDoubleBackend::tempPath() const
{
    return m_options.dataDir + QStringLiteral("/tmp/") + OrvDoubleFiles::randomId();
}

std::shared_ptr<OrvDoublePartFile> OrvDoubleBackend::newPartFile(bool wholeFile)
{
    return std::make_shared<OrvDoublePartFile>(*m_files, wholeFile);
}

// ---------------------------------------------------------------- accounts and sessions

QByteArray OrvDoubleBackend::passwordHash(const QByteArray& salt, const QString& password) const
{
    const QByteArray utf8 = password.toUtf8();
    // 32 bytes are a full SHA-256 output; the size of this array is passed on as the key length
    // asked for.
    QByteArray out(32, Qt::Uninitialized);
    PKCS5_PBKDF2_HMAC(utf8.constData(), utf8.size(), reinterpret_cast<const unsigned char*>(salt.constData()),
                      salt.size(), kPbkdf2Rounds, EVP_sha256(), out.size(),
                      reinterpret_cast<unsigned char*>(out.data()));
    return out;
}

// Makes the account when there is none, which is how sign-up uses it. Confirmation is left as it
// was. The caller marks the state for saving and, once the double is running, holds m_mutex.
void OrvDoubleBackend::setPassword(const QString& email, const QString& password)
{
    Account& account = m_accounts[email];
    account.salt = QByteArray::fromHex(OrvDoubleFiles::randomId(16).toLatin1());
    account.hash = passwordHash(account.salt, password);
    ++account.generation; // tokens made before the change stop working
}

// An unknown address is simply false. Sizes are compared first because CRYPTO_memcmp reads the
// given number of bytes from both sides; its time does not depend on where the first difference
// is.
bool OrvDoubleBackend::checkPassword(const QString& email, const QString& password) const
{
    const auto it = m_accounts.constFind(email);
    if (it == m_accounts.constEnd())
        return false;
    const QByteArray hash = passwordHash(it->salt, password);
    return hash.size() == it->hash.size()
        && CRYPTO_memcmp(hash.constData(), it->hash.constData(), size_t(hash.size())) == 0;
}

// Zero or a negative option means the default of 30 days.
qint64 OrvDoubleBackend::jwtLifetimeSec() const
{
    return m_options.jwtTtlSec > 0 ? m_options.jwtTtlSec : kJwtLifetimeSec;
}

// Makes the same text for the same address, expiry, generation and secret. jwtEmail() relies on
// this, since it checks a token by making it again, so nothing random or tied to the current time
// may enter here.
QString OrvDoubleBackend::makeJwt(const QString& email, qint64 expiresAtSec) const
{
    const QByteArray header = QByteArrayLiteral("{\"alg\":\"HS256\",\"typ\":\"JWT\"}").toBase64();
    QJsonObject payload;
    payload.insert(auth_token::VALUE_AUTHENTICATION, email);
    payload.insert(QStringLiteral("exp"), expiresAtSec);
    const QByteArray body = json(payload).toBase64();
    // The account's generation is signed but not written into the token. When setPassword() raises
    // it from 1 to 2, a token signed with 1 no longer equals the one made anew, and so all tokens
    // of the account end without a list of them.
    const QByteArray signingInput = header + '.' + body + '.' + QByteArray::number(m_accounts.value(email).generation);
    const QByteArray signature = QMessageAuthenticationCode::hash(signingInput, m_secret, QCryptographicHash::Sha256)
                                     .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QString::fromLatin1(header + '.' + body + '.' + signature);
}

QString OrvDoubleBackend::jwtEmail(const QString& jwt) const
{
    // Plain Base64 has no full stop, so a token made here splits into exactly three parts. Address
    // and expiry are read from the second part before the signature is checked, because both are
    // needed to remake the token; they count for nothing until the comparison below succeeds.
    const QStringList parts = jwt.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return QString();
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromBase64(parts.at(1).toLatin1()));
    const QString email = doc.object().value(auth_token::VALUE_AUTHENTICATION).toString();
    const qint64 expiresAtSec = qint64(doc.object().value(QStringLiteral("exp")).toDouble());
    if (email.isEmpty() || !m_accounts.contains(email))
        return QString();
    // The whole text is compared, header and payload included, so a change to one of the three
    // parts shows. It also means that reading the expiry and writing it again must give the same
    // digits.
    const QByteArray expected = makeJwt(email, expiresAtSec).toLatin1();
    const QByteArray given = jwt.toLatin1();
    if (expected.size() != given.size() || CRYPTO_memcmp(expected.constData(), given.constData(), size_t(given.size())) != 0)
        return QString();
    if (QDateTime::currentSecsSinceEpoch() >= expiresAtSec)
        return QString();
    return email;
}

// Takes the session mutex and not m_mutex, so finding out who calls need not wait for a long call
// in progress. The empty string stands for an unknown or expired token.
QString OrvDoubleBackend::sessionEmail(const QString& token)
{
    std::lock_guard<std::mutex> guard(m_sessionMutex);
    const auto it = m_sessions.find(token);
    if (it == m_sessions.end())
        return QString();
    // 0 marks a session that does not expire. An expired one is removed when it is met here; those
    // not asked for again stay in the list, but stateFile() leaves them out of the file.
    if (it->expiresAtMs != 0 && QDateTime::currentMSecsSinceEpoch() >= it->expiresAtMs) {
        m_sessions.erase(it);
        return QString();
    }
    return it->email;
}

QJsonObject OrvDoubleBackend::signInToken(const QString& email) const
{
    QJsonObject object;
    object.insert(login::VALUE_JWT_TOKEN, makeJwt(email, QDateTime::currentSecsSinceEpoch() + jwtLifetimeSec()));
    object.insert(login::VALUE_TOKEN_TYPE, QStringLiteral("Bearer"));
    object.insert(login::VALUE_EXPIRES_IN, jwtLifetimeSec());
    return object;
}

// Opens a session and hands out two different things: the random session token in a header and the
// signed sign-in token in the body. The session can expire by the options' tokenTtlSec, while the
// signed token has its own lifetime.
OrvDoubleReply OrvDoubleBackend::loginReply(const QString& email)
{
    const QString token = OrvDoubleFiles::randomId(24);
    Session session;
    session.email = email;
    if (m_options.tokenTtlSec > 0)
        session.expiresAtMs = QDateTime::currentMSecsSinceEpoch() + qint64(m_options.tokenTtlSec) * 1000;
    {
        // Taken while the calling dispatch() holds m_mutex. stateJson() nests the two in the same
        // order; code that took them the other way round could deadlock with these.
        const std::lock_guard<std::mutex> sessions(m_sessionMutex);
        m_sessions.insert(token, session);
    }
    save(); // sessions outlive a restart, as a real back end's do
    OrvDoubleReply reply = ok(QJsonDocument(signInToken(email)));
    reply.headers.append({HEAD_SESSION_ID.toLatin1(), token.toLatin1()});
    return reply;
}

OrvDoubleReply OrvDoubleBackend::signUp(const OrvDoubleCall& call)
{
    const QString email = call.form.value(POST_EMAIL);
    const QString password = call.form.value(POST_PASSWORD);
    // The desktop's own checks, in its order: an at sign with a full stop after it, then the length.
    const int at = email.indexOf(QLatin1Char('@'));
    if (at < 0 || email.lastIndexOf(QLatin1Char('.')) < at)
        return error(400, kInvalidEmail, QStringLiteral("the e-mail address is not valid"));
    if (password.size() < kMinPasswordLength || password.size() > kMaxPasswordLength)
        return error(400, kPasswordLength, QStringLiteral("the password must have 6 to 50 characters"));
    if (m_accounts.contains(email))
        return error(400, kAccountExists, QStringLiteral("an account with this e-mail exists"));
    setPassword(email, password);
    // Without autoConfirm the account exists but login() answers 403 to its password until
    // confirmAccount() is called.
    m_accounts[email].confirmed = m_options.autoConfirm;
    save();
    QJsonObject object;
    object.insert(POST_EMAIL, email);
    return ok(QJsonDocument(object));
}

// Locks m_mutex itself, so it must be called from outside dispatch(): the mutex cannot be taken
// twice by one thread. Confirming again changes nothing, and false means there is no such account.
bool OrvDoubleBackend::confirmAccount(const QString& email)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_accounts.find(email);
    if (it == m_accounts.end())
        return false;
    it->confirmed = true;
    save();
    return true;
}

OrvDoubleReply OrvDoubleBackend::login(const OrvDoubleCall& call)
{
    // An Authorization header decides which sign-in is meant; the form is not looked at when one
    // is sent, even if the token turns out to be invalid. Both ways end in loginReply(), so a
    // token sign-in also opens a new session.
    if (!call.authorization.isEmpty()) {
        if (m_tokenLoginFailuresLeft > 0) {
            --m_tokenLoginFailuresLeft;
            // Counted as a fault and refused before the token is looked at. With failTokenLogins
            // at 2 the first two token sign-ins fail, the third is checked as usual; password
            // sign-ins do not use the count up.
            m_faults[QStringLiteral("token_logins")] += 1;
            return error(401, kLoggedOut, QStringLiteral("token login refused (injected)"));
        }
        const QStringList words = call.authorization.split(QLatin1Char(' '));
        // Exactly the word Bearer, one blank and the token. Two blanks make three words, and these
        // and other schemes end as an empty address, hence 401.
        const QString email = words.size() == 2 && words.at(0) == QLatin1String("Bearer") ? jwtEmail(words.at(1)) : QString();
        if (email.isEmpty())
            return error(401, kLoggedOut, QStringLiteral("token not valid"));
        return loginReply(email);
    }
    const QString email = call.form.value(POST_EMAIL);
    if (!checkPassword(email, call.form.value(POST_PASSWORD)))
        return error(401, kWrongCredentials, QStringLiteral("wrong e-mail or password"));
    // Only to the holder of the password: the account exists but waits for its confirmation.
    if (!m_accounts.value(email).confirmed)
        return error(403, kNotConfirmed, QStringLiteral("the e-mail address is not confirmed yet"));
    return loginReply(email);
}

OrvDoubleReply OrvDoubleBackend::logout(const OrvDoubleCall& call)
{
    // Released before save(), so the session mutex is not held while the saver's mutex is taken.
    // An unknown token gets the same reply as a known one and marks nothing for saving.
    std::unique_lock<std::mutex> sessions(m_sessionMutex);
    const bool removed = m_sessions.remove(call.sessionToken) > 0;
    sessions.unlock();
    if (removed)
        save();
    return ok();
}

OrvDoubleReply OrvDoubleBackend::changePassword(const OrvDoubleCall& call)
{
    // The order of the checks decides which error a client sees: an empty new password first, then
    // a wrong current one, and the length last.
    const QString newPassword = call.form.value(POST_NEW_PASSWORD);
    if (newPassword.isEmpty())
        return error(400, kBadRequest, QStringLiteral("the new password is empty"));
    if (!checkPassword(call.email, call.form.value(POST_OLD_PASSWORD)))
        return error(400, kWrongPassword, QStringLiteral("the current password is wrong"));
    // Counted in UTF-16 units, as at sign-up.
    if (newPassword.size() < 6 || newPassword.size() > 50)
        return error(400, kBadNewPasswordLength, QStringLiteral("the new password must have 6 to 50 characters"));
    setPassword(call.email, newPassword);
    save();
    // setPassword() has raised the generation, so the sign-in token the client holds stopped
    // working a moment ago; the reply brings one made with the new generation. Sessions are not
    // touched.
    return ok(QJsonDocument(signInToken(call.email)));
}

// ---------------------------------------------------------------- devices and space

OrvDoubleReply OrvDoubleBackend::fetchSpace(const OrvDoubleCall& call)
{
    // Sums what the versions' own data takes up. A delta counts with the size of the delta, not of
    // the file it makes, and neither the signature nor a delta's whole copy is added.
    qint64 used = 0;
    for (const auto& shared : qAsConst(m_versions)) {
        const Version& v = *shared;
        // Versions of a snapshot still open count as well. Deleted ones do not, although their
        // blobs stay on disk for later deltas. A blob file that is absent counts 0.
        if (v.owner == call.email && !v.deleted)
            used += m_s3 ? m_s3->storedSize(v.dataBlob, v.size) : QFileInfo(blobPath(v.dataBlob)).size();
    }
    QJsonObject object;
    object.insert(QStringLiteral("total"), kQuotaBytes);
    object.insert(QStringLiteral("used"), used);
    return ok(QJsonDocument(object));
}

OrvDoubleReply OrvDoubleBackend::devices(const OrvDoubleCall& call)
{
    QJsonArray list;
    // value() returns an empty map for an account without devices, where operator[] on the member
    // would add an entry.
    const auto devices = m_devices.value(call.email);
    for (auto it = devices.constBegin(); it != devices.constEnd(); ++it) {
        // Shortcuts alone do not register a computer: only add_device names one.
        if (!it->name.isEmpty())
            list.append(QJsonArray{it->name, it.key()});
    }
    return ok(QJsonDocument(list));
}

OrvDoubleReply OrvDoubleBackend::addDevice(const OrvDoubleCall& call)
{
    // Counts the calls, refused ones included, for stateJson().
    ++m_addDeviceCalls;
    // Counted in UTF-16 units and taken as sent, blanks included.
    const QString name = call.form.value(POST_DEVICE);
    if (name.size() < kMinDeviceNameLength || name.size() > kMaxDeviceNameLength)
        return error(400, kDeviceNameLength, QStringLiteral("device name must be 3 to 120 characters"));
    QMap<QString, Device>& devices = m_devices[call.email];
    for (auto it = devices.constBegin(); it != devices.constEnd(); ++it) {
        // A device may send its own name again; only another device's equal name is refused. The
        // comparison is exact, so names differing in case are different names.
        if (it.key() != call.accessId && it->name == name)
            return error(400, kDeviceNameTaken, QStringLiteral("another device of the account has this name"));
    }
    // Sets the name alone and makes the entry if needed, so shortcuts sent earlier for this device
    // are kept.
    devices[call.accessId].name = name;
    save();
    return ok();
}

// ---------------------------------------------------------------- snapshots

OrvDoubleBackend::Snapshot* OrvDoubleBackend::openSnapshot(const QString& owner, const QString& deviceId)
{
    // There is at most one to find, as snapshotStart() adds none while one is open. The pointer
    // leads into m_snapshots: it must not be kept past a change of that list or past giving up
    // m_mutex, which is why completeJob() calls this again after its file work.
    for (Snapshot& s : m_snapshots) {
        if (s.open && s.owner == owner && s.deviceId == deviceId)
            return &s;
    }
    return nullptr;
}

OrvDoubleReply OrvDoubleBackend::snapshotStart(const OrvDoubleCall& call)
{
    // The size has to be a number but is not kept: it has no effect on the snapshot.
    quint64 size = 0;
    if (!toNumber(call.form.value(POST_SIZE), size))
        return error(400, kBadRequest, QStringLiteral("snapshot/start needs a decimal size"));
    // Used only if this call makes a snapshot. A call that finds one open is answered with the
    // same error without using the injected fault up.
    const bool inject = m_openSnapshotPending;
    if (!openSnapshot(call.email, call.accessId)) {
        // Dates identify the snapshots of a device, so a new one must be later than the rest even
        // when two start in one second or the clock was set back. With 1000 and 1001 on record and
        // the clock at 1000, the loop lifts the date to 1001 and then to 1002.
        quint32 date = quint32(QDateTime::currentSecsSinceEpoch());
        for (const Snapshot& s : qAsConst(m_snapshots)) {
            if (s.owner == call.email && s.deviceId == call.accessId && s.date >= date)
                date = s.date + 1;
        }
        Snapshot snapshot;
        snapshot.owner = call.email;
        snapshot.deviceId = call.accessId;
        snapshot.date = date;
        snapshot.open = true;
        m_snapshots.append(snapshot);
        ++m_snapshotStarts;
        // Saved even when the injected error follows: the snapshot is really there and open, so
        // the client can end it with snapshotComplete() and start again.
        save();
        if (!inject) {
            QJsonObject object;
            object.insert(POST_SNAPSHOT_DATE, qint64(date));
            return ok(QJsonDocument(object));
        }
        // An unfinished snapshot left by an earlier run, as the client meets it after a crash.
        m_openSnapshotPending = false;
        m_faults[QStringLiteral("open_snapshot")] += 1;
    }
    return error(400, kSnapshotOpen, QStringLiteral("a snapshot of this device is still open"));
}

OrvDoubleReply OrvDoubleBackend::snapshotComplete(const OrvDoubleCall& call)
{
    Snapshot* snapshot = openSnapshot(call.email, call.accessId);
    if (!snapshot)
        return error(400, kNoOpenSnapshot, QStringLiteral("no open snapshot"));
    // Kept apart, since the snapshot itself may be erased from the list below, which would leave
    // the pointer invalid before the reply is written.
    const quint32 date = snapshot->date;
    int committed = 0;
    QSet<QString> superseded;
    for (int i = 0; i < m_versions.size(); ++i) {
        const Version& v = *m_versions.at(i);
        if (!v.committed && v.owner == call.email && v.deviceId == call.accessId && v.snapshotDate == date) {
            // The step that makes an upload visible: browsing, search and download skip versions
            // without this mark. v is not read after modify(), as the entry may have become a
            // copy.
            m_versions.modify(i)->committed = true; // a copy the saver holds stays as it was
            ++committed;
        }
    }
    // Jobs that never completed end with their snapshot.
    for (auto it = m_jobs.begin(); it != m_jobs.end();) {
        // A completion that is working without the lock finds its job gone when it comes back, and
        // then drops its version and blobs.
        if (it->owner == call.email && it->deviceId == call.accessId && it->snapshotDate == date) {
            dropTickets(*it);
            if (m_s3)
                m_s3->forget(it->id);
            it = m_jobs.erase(it); // its part files go with it
        } else {
            ++it;
        }
    }
    if (committed == 0) {
        // A snapshot into which no file went leaves no trace, so it does not appear among the
        // dates. The pointer to it is invalid after this.
        m_snapshots.erase(std::remove_if(m_snapshots.begin(), m_snapshots.end(),
                                         [&](const Snapshot& s) { return s.open && s.owner == call.email && s.deviceId == call.accessId; }),
                          m_snapshots.end());
    } else {
        // Only the mark changes; the date stays in the list and is what the versions refer to.
        snapshot->open = false;
    }
    save();
    QJsonObject object;
    object.insert(POST_SNAPSHOT_DATE, qint64(date));
    object.insert(QStringLiteral("versions"), committed);
    return ok(QJsonDocument(object));
}

OrvDoubleReply OrvDoubleBackend::snapshotDates(const OrvDoubleCall& call)
{
    const QString device = call.form.value(POST_DEVICE_ID);
    QList<quint32> dates;
    for (const Snapshot& s : qAsConst(m_snapshots)) {
        // Open snapshots are left out, because none of their versions can be restored yet.
        if (!s.open && s.owner == call.email && s.deviceId == device)
            dates.append(s.date);
    }
    std::sort(dates.begin(), dates.end(), std::greater<quint32>());
    QJsonArray items;
    for (quint32 d : dates)
        items.append(qint64(d));
    return page(items, call.form);
}

namespace {

// The tag-to-path object itself, not wrapped.
QJsonObject shortcutsReply(const QJsonObject& shortcuts)
{
    return shortcuts;
}

// Rows [folder path, number of files directly in it, their size] for every folder above a
// visible file, top-level tags included, in path order.
template <typename VisibleMap>
QJsonArray dirStructureRows(const VisibleMap& visible)
{
    // Files ":D:/a/b/f" of 5 bytes and ":D:/g" of 2 give the rows [":D:", 1, 2], [":D:/a", 0, 0]
    // and [":D:/a/b", 1, 5]. Numbers are for files directly in the folder; they are not added up
    // towards the top.
    QMap<QString, QPair<qint64, qint64>> dirs; // own file count, their size
    for (auto it = visible.constBegin(); it != visible.constEnd(); ++it) {
        QString dir = parentOf(it.key());
        if (dir.isEmpty())
            continue;
        QPair<qint64, qint64>& own = dirs[dir];
        own.first += 1;
        own.second += it.value()->size;
        // Naming the key is enough: a folder not yet in the map is added with zeros, and one that
        // has counts keeps them.
        for (dir = parentOf(dir); !dir.isEmpty(); dir = parentOf(dir))
            dirs[dir];
    }
    QJsonArray rows;
    for (auto it = dirs.constBegin(); it != dirs.constEnd(); ++it)
        rows.append(QJsonArray{it.key(), it.value().first, it.value().second});
    return rows;
}

} // namespace

OrvDoubleReply OrvDoubleBackend::addShortcuts(const OrvDoubleCall& call)
{
    const QString device = call.form.value(POST_DEVICE_ID);
    const QJsonDocument doc = QJsonDocument::fromJson(call.form.value(POST_SHORTCUTS_MAP).toUtf8());
    if (device.isEmpty() || !doc.isObject())
        return error(400, kBadRequest, QStringLiteral("add_shortcuts needs device_id and a JSON object in shortcuts_map"));
    // Replaces the device's whole map, nothing is merged. A device not seen before gets an entry
    // without a name, which devices() then leaves out of its list.
    m_devices[call.email][device].shortcuts = doc.object();
    save();
    return ok();
}

OrvDoubleReply OrvDoubleBackend::getShortcuts(const OrvDoubleCall& call)
{
    const QString device = call.form.value(POST_DEVICE_ID);
    // An unknown account or device gives the empty object, and looking it up adds no entry.
    return ok(QJsonDocument(shortcutsReply(m_devices.value(call.email).value(device).shortcuts)));
}

// ---------------------------------------------------------------- browsing

OrvDoubleReply OrvDoubleBackend::listFiles(const OrvDoubleCall& call)
{
    const QString device = call.form.value(POST_DEVICE_ID);
    // 0, also taken for a missing or malformed date, means no limit: the newest version of each
    // path is shown. With 150 and versions of 100 and 200, the one of 100 is shown and the later
    // one is not counted either.
    const quint64 at = numberOr(call.form.value(POST_SNAPSHOT_DATE), 0);
    // The newest committed version of every path at that snapshot date.
    QMap<QString, const Version*> visible;
    QHash<QString, QPair<qint64, int>> versionsOf; // size of all versions, version count
    for (const auto& shared : qAsConst(m_versions)) {
        const Version& v = *shared;
        if (!v.committed || v.deleted || v.owner != call.email || v.deviceId != device)
            continue;
        if (at != 0 && v.snapshotDate > at)
            continue;
        const Version*& slot = visible[v.path];
        // With equal dates the later entry of the list wins, that is the one recorded last, as
        // when a file was sent twice in one snapshot. downloadFile() and search() use the same
        // comparison and so agree on the version.
        if (!slot || slot->snapshotDate <= v.snapshotDate)
            slot = &v;
        QPair<qint64, int>& all = versionsOf[v.path];
        all.first += v.size;
        all.second += 1;
    }
    QJsonArray items;
    if (call.path == API_BACKUP_DIR_STRUCT_URL) {
        items = dirStructureRows(visible);
    } else {
        // Rows [name, snapshot date, is file, size, sha256, several versions, ctime, mtime,
        // size of all versions, version count]: the direct sub-folders, then the files.
        QString parent = call.form.value(POST_PARENT_DIR);
        // ":D:/a/" and ":D:/a" mean the same folder. The slash put back below keeps ":D:/ab" from
        // being taken for something inside ":D:/a". An empty parent makes the prefix "/", with
        // which no tagged path begins, so the list is empty.
        while (parent.endsWith(QLatin1Char('/')))
            parent.chop(1);
        const QString prefix = parent + QLatin1Char('/');
        QSet<QString> folders;
        QJsonArray files;
        for (auto it = visible.constBegin(); it != visible.constEnd(); ++it) {
            if (!it.key().startsWith(prefix))
                continue;
            const QString below = it.key().mid(prefix.size());
            const int slash = below.indexOf(QLatin1Char('/'));
            // A further slash means the file lies deeper: below ":D:/a/", the path ":D:/a/b/c.txt"
            // leaves "b/c.txt" and adds the folder "b". The set keeps one row for it however many
            // files it holds.
            if (slash >= 0) {
                folders.insert(below.left(slash));
                continue;
            }
            const Version* v = it.value();
            const qint64 allSizes = versionsOf.value(v->path).first;
            const int count = versionsOf.value(v->path).second;
            files.append(QJsonArray{below, qint64(v->snapshotDate), true, v->size, v->sha256, count > 1,
                                    qint64(v->creationDate), qint64(v->modificationDate), allSizes, count});
        }
        // The set has no order of its own. Sorting gives the same sequence on each call, which the
        // paging needs, as the list is built anew for each page.
        QStringList sorted = folders.values();
        sorted.sort();
        for (const QString& f : qAsConst(sorted))
            items.append(QJsonArray{f, 0, false, 0, QString(), false, 0, 0, 0, 0});
        for (const QJsonValue& f : qAsConst(files))
            items.append(f);
    }
    return page(items, call.form);
}

OrvDoubleReply OrvDoubleBackend::fileVersions(const OrvDoubleCall& call)
{
    const QString device = call.form.value(POST_DEVICE_ID);
    const QString path = call.form.value(POST_ABS_FILE_NAME);
    // {"data": {<path>: [[0, date, size, sha256, mtime], ...]}}, newest first.
    QList<const Version*> found;
    // Goes by version and not by newest, so a file replaced in three snapshots gives three rows.
    // Neither open snapshots nor deleted versions show.
    for (const auto& shared : qAsConst(m_versions)) {
        const Version& v = *shared;
        if (v.committed && !v.deleted && v.owner == call.email && v.deviceId == device && v.path == path)
            found.append(&v);
    }
    // Stable, so that versions with the same date stay in the order in which they were recorded
    // and pages do not shift between calls.
    std::stable_sort(found.begin(), found.end(),
                     [](const Version* a, const Version* b) { return a->snapshotDate > b->snapshotDate; });
    QJsonArray items;
    for (const Version* v : qAsConst(found))
        items.append(QJsonArray{0, qint64(v->snapshotDate), v->size, v->sha256, qint64(v->modificationDate)});
    return page(items, call.form, path);
}

OrvDoubleReply OrvDoubleBackend::search(const OrvDoubleCall& call)
{
    const QString device = call.form.value(POST_DEVICE_ID);
    const QString name = call.form.value(POST_BASE_ITEM_NAME);
    const quint64 minSize = numberOr(call.form.value(POST_FILE_MIN_SIZE), 0);
    const quint64 maxSize = numberOr(call.form.value(POST_FILE_MAX_SIZE), 0);
    const quint64 dateFrom = numberOr(call.form.value(POST_ITEM_DATE_FROM), 0);
    const quint64 dateTo = numberOr(call.form.value(POST_ITEM_DATE_TO), 0);
    QStringList extensions;
    // The extensions come under numbered keys from 0 on, and the first number missing ends the
    // list. Leading stops go and letters are lowered, so ".TXT" and "txt" ask for the same.
    for (int j = 0; call.form.has(POST_FILE_EXTS + POST_ARR_PARAM_TMPL.arg(j)); ++j) {
        QString ext = call.form.value(POST_FILE_EXTS + POST_ARR_PARAM_TMPL.arg(j));
        while (ext.startsWith(QLatin1Char('.')))
            ext.remove(0, 1);
        extensions.append(ext.toLower());
    }
    // The newest version of every path of the account (of one device when named), with its count.
    QMap<QString, QPair<const Version*, int>> latest;
    for (const auto& shared : qAsConst(m_versions)) {
        const Version& v = *shared;
        if (!v.committed || v.deleted || v.owner != call.email || (!device.isEmpty() && v.deviceId != device))
            continue;
        // The device is part of the key: without a device filter the same path on two computers
        // makes two rows, each with its own version count.
        QPair<const Version*, int>& slot = latest[v.deviceId + QLatin1Char('\n') + v.path];
        if (!slot.first || slot.first->snapshotDate <= v.snapshotDate)
            slot.first = &v;
        slot.second += 1;
    }
    // Rows [name, snapshot date, is file, size, sha256, several versions, ctime, mtime, folder
    // path], in path order. Folders match by name alone: a search with a type, size or date
    // filter lists files only.
    const bool foldersToo = !name.isEmpty() && extensions.isEmpty() && !minSize && !maxSize && !dateFrom && !dateTo;
    QMap<QString, QJsonArray> rows;
    for (auto it = latest.constBegin(); it != latest.constEnd() && foldersToo; ++it) {
        const QString& path = it.value().first->path;
        // Climbs the folders above a file: for ":D:/docs/old/a.txt" it looks at "old", then
        // "docs", and passes over ":D:", which has no parent. The test slash > 0 also keeps slash
        // - 1 from becoming -1, which lastIndexOf would take as the end of the text.
        for (int slash = path.lastIndexOf(QLatin1Char('/')); slash > 0; slash = path.lastIndexOf(QLatin1Char('/'), slash - 1)) {
            const QString folder = path.left(slash);
            const int parentSlash = folder.lastIndexOf(QLatin1Char('/'));
            const QString base = folder.mid(parentSlash + 1);
            if (parentSlash < 0 || !base.contains(name, Qt::CaseInsensitive))
                continue;
            // Many files share a folder; the same key replaces the row put in before, so a
            // matching folder is listed once.
            rows.insert(it.value().first->deviceId + QLatin1Char('\n') + folder,
                        QJsonArray{base, 0, false, 0, QString(), false, 0, 0, folder.left(parentSlash)});
        }
    }
    for (auto it = latest.constBegin(); it != latest.constEnd(); ++it) {
        const Version& v = *it.value().first;
        const int slash = v.path.lastIndexOf(QLatin1Char('/'));
        const QString base = v.path.mid(slash + 1);
        if (!name.isEmpty() && !base.contains(name, Qt::CaseInsensitive))
            continue;
        if (!extensions.isEmpty()) {
            const int dot = base.lastIndexOf(QLatin1Char('.'));
            // Only what follows the last stop counts: "a.tar.gz" is found by "gz" and not by
            // "tar.gz". A name without a stop has no extension and does not match.
            if (dot < 0 || !extensions.contains(base.mid(dot + 1).toLower()))
                continue;
        }
        // 0 means no limit on that side, for the sizes here and the dates below; limits themselves
        // are included in the range.
        if ((minSize && quint64(v.size) < minSize) || (maxSize && quint64(v.size) > maxSize))
            continue;
        if ((dateFrom && v.modificationDate < dateFrom) || (dateTo && v.modificationDate > dateTo))
            continue;
        // Goes into the same map as the folders, so both kinds come out mixed, sorted by device
        // and path and not folders first as in listFiles().
        rows.insert(it.key(), QJsonArray{base, qint64(v.snapshotDate), true, v.size, v.sha256, it.value().second > 1,
                                         qint64(v.creationDate), qint64(v.modificationDate), v.path.left(qMax(slash, 0))});
    }
    QJsonArray items;
    for (const QJsonArray& row : qAsConst(rows))
        items.append(row);
    return page(items, call.form);
}

// ---------------------------------------------------------------- upload

QString OrvDoubleBackend::pathKey(const QString& owner, const QString& deviceId, const QString& path)
{
    // One allocation: it is made for every item of every begin_upload.
    QString key(owner.size() + deviceId.size() + path.size() + 2, Qt::Uninitialized);
    QChar* to = key.data();
    const auto add = [&to](const QString& part) {
        std::memcpy(static_cast<void*>(to), part.constData(), size_t(part.size()) * sizeof(QChar));
        to += part.size();
    };
    add(owner);
    *to++ = QLatin1Char('\n');
    add(deviceId);
    *to++ = QLatin1Char('\n');
    add(path);
    return key;
}

void OrvDoubleBackend::appendVersion(Version v, const QString& key)
{
    // The size before appending is the place the new version will have, so both indexes have to be
    // filled before the list grows. The places stay right because versions are marked deleted but
    // not taken out of the list.
    m_versionsByPath[key.isEmpty() ? pathKey(v.owner, v.deviceId, v.path) : key].append(m_versions.size());
    m_versionById.insert(v.id, m_versions.size());
    m_versions.append(QSharedDataPointer<Version>(new Version(std::move(v))));
}

// Picks what the next upload of a path is compared with and builds on. The caller gives the date
// of the open snapshot to let versions already sent in it count; with 0 only committed ones do.
const OrvDoubleBackend::Version* OrvDoubleBackend::latestVersion(const QString& key, quint32 openDate) const
{
    const QVector<int> positions = m_versionsByPath.value(key);
    // Places are added in the order of recording, so walking from the back meets the newest first
    // and the first fitting one is the answer.
    for (int k = positions.size() - 1; k >= 0; --k) {
        const Version& v = *m_versions.at(positions.at(k));
        // One that no snapshot commits can never be restored: "same content" against it would lose the file.
        if (!v.deleted && (v.committed || (openDate != 0 && v.snapshotDate == openDate)))
            return &v;
    }
    return nullptr;
}

const OrvDoubleBackend::Version* OrvDoubleBackend::findVersion(const QString& id) const
{
    // Deleted versions are found as well, and have to be: a later delta may still build on one.
    // The pointer is for use under m_mutex.
    const int position = m_versionById.value(id, -1);
    return position >= 0 ? m_versions.at(position).constData() : nullptr;
}

// Asking has an effect, as it counts the injected fault. Callers therefore test first that the
// answer has an entry to leave out, and ask once per answer.
bool OrvDoubleBackend::wrongCount(const QString& path)
{
    if (!m_options.wrongCountPaths.contains(path))
        return false;
    m_faults[QStringLiteral("wrong_count")] += 1;
    return true;
}

void OrvDoubleBackend::setBaseUrl(const QString& baseUrl, const QString& storageUrl)
{
    m_baseUrl = baseUrl;
    // Both texts are read without m_mutex when addresses are written, so they have to be set
    // before calls come in.
    m_storageUrl = storageUrl;
    // Written as JSON once; an address is that text, its hex id and the quote.
    m_addressPrefixText = OrvDoubleJsonText::string(m_storageUrl + QLatin1String("/storage/"));
    m_addressPrefixText.chop(1);
}

QString OrvDoubleBackend::issueAddress(OrvStorageTicket ticket, QByteArray& requiredKey)
{
    // newAddress() writes the required key into the ticket, so it has to run before the ticket is
    // moved into the store.
    const QString id = newAddress(ticket, requiredKey);
    m_tickets.add(id, std::move(ticket), nowMs());
    return id;
}

QString OrvDoubleBackend::newAddress(OrvStorageTicket& ticket, QByteArray& requiredKey)
{
    // In the mixed form the counter alternates: even gives a plain address, odd one in object
    // form. It moves on only in that form, as the earlier tests end the expression otherwise.
    const bool object = m_options.urlForm == OrvDoubleOptions::UrlForm::Object
        || (m_options.urlForm == OrvDoubleOptions::UrlForm::Mixed && (m_addressSeq++ % 2) == 1);
    if (object)
        ticket.requiredKey = OrvDoubleFiles::randomId(8).toLatin1();
    requiredKey = ticket.requiredKey;
    return OrvDoubleFiles::randomId(16);
}

void OrvDoubleBackend::appendAddressText(QByteArray& out, const QString& id, const QByteArray& requiredKey, const QString& urlKey) const
{
    // The prefix already has its opening quote and is escaped, and an id needs no escaping, so a
    // closing quote completes the JSON string.
    if (requiredKey.isEmpty()) {
        out.append(m_addressPrefixText).append(id.toLatin1()).append('"');
        return;
    }
    QByteArray url;
    // Calls itself with an empty key to write the bare URL string, so it goes one level deep and
    // no further. The result is the object {urlKey: URL, headers: {name: [key]}}.
    appendAddressText(url, id, QByteArray(), urlKey);
    const QByteArray headers = OrvDoubleJsonText::Object()
                                   .add(QString::fromLatin1(STORAGE_KEY_HEADER),
                                        OrvDoubleJsonText::array({OrvDoubleJsonText::string(QString::fromLatin1(requiredKey))}))
                                   .text();
    out.append(OrvDoubleJsonText::Object().add(urlKey, url).add(POST_JOB_HEADERS, headers).text());
}

QJsonValue OrvDoubleBackend::storageAddress(const OrvStorageTicket& ticket, const QString& urlKey)
{
    // With a gateway no ticket of our own is made: the direction of the ticket chooses between an
    // address for one part of a job and one for reading a blob.
    if (m_s3)
        return ticket.isPut ? m_s3->uploadAddress(ticket.jobId, ticket.isSign, ticket.part) : m_s3->downloadAddress(ticket.blobId);
    QByteArray key;
    const QString url = m_storageUrl + QLatin1String("/storage/") + issueAddress(ticket, key);
    if (key.isEmpty())
        return url;
    QJsonObject headers;
    headers.insert(QString::fromLatin1(STORAGE_KEY_HEADER), QJsonArray{QString::fromLatin1(key)});
    QJsonObject address;
    address.insert(urlKey, url);
    address.insert(POST_JOB_HEADERS, headers);
    return address;
}

QByteArray OrvDoubleBackend::storageAddressText(OrvStorageTicket ticket, const QString& urlKey)
{
    // The gateway's address comes as a JSON value and is turned into text; for the double's own
    // storage the text is written directly, which skips building the objects for a great many
    // addresses.
    if (m_s3)
        return OrvDoubleJsonText::value(storageAddress(ticket, urlKey));
    QByteArray key;
    const QString id = issueAddress(std::move(ticket), key);
    QByteArray text;
    text.reserve(m_addressPrefixText.size() + id.size() + 1);
    appendAddressText(text, id, key, urlKey);
    return text;
}

bool OrvDoubleBackend::ticket(const QString& id, OrvStorageTicket& out)
{
    // Does not take m_mutex, so a storage transfer can start while another call is being worked
    // on.
    return m_tickets.find(id, out, nowMs());
}

OrvDoubleReply OrvDoubleBackend::checkBeginUpload(const OrvDoubleCall& call, const QVector<OrvFormBody::Item>& items,
                                                  std::vector<NewJob>& jobs)
{
    // Runs before m_mutex is taken and so must not read the jobs or versions. One bad item refuses
    // the whole call, and no job has been entered by then. A reply left at its default status of
    // 200 means that the batch is in order.
    jobs.clear();
    jobs.resize(size_t(items.size()));
    // A complete job's entry is this text around its job_id.
    static const auto complete = [] {
        std::pair<QByteArray, QByteArray> around;
        OrvDoubleJsonText::Object()
            .addNumber(POST_JOB_CODE, 0)
            .addString(POST_JOB_MODE, SNAPSHOT_MODE_COMPLETE)
            .textAround(POST_JOB_ID, around.first, around.second);
        return around;
    }();
    // The service writes the nine fields in this order, and an item's field names share their
    // text with the items before: the key in the field's own place is tried first, and a name
    // seen in an item before is known by its text's address.
    std::array<const QChar*, 9> seen{};
    for (int i = 0; i < items.size(); ++i) {
        const auto& item = items.at(i);
        std::array<const QString*, 9> found{};
        const int count = item.size();
        for (int j = 0; j < count; ++j) {
            const QString& name = item.fieldAt(j);
            // True if the field has the k-th key's name. The same address and length mean the same
            // characters, as items keeps the strings alive meanwhile; a name met under a new
            // address is compared once and its address remembered for the next items.
            const auto is = [&name, &seen](size_t k) {
                const QString& key = kBeginUploadKeys.at(int(k));
                if (name.size() != key.size())
                    return false;
                if (name.constData() == seen[k])
                    return true;
                if (name != key)
                    return false;
                seen[k] = name.constData();
                return true;
            };
            if (size_t(j) < found.size() && !found[size_t(j)] && is(size_t(j))) {
                found[size_t(j)] = &item.valueAt(j);
                continue;
            }
            // Fields in another order are matched here. A field that comes twice finds its place
            // taken and is passed over; the count below then refuses the item.
            for (size_t k = 0; k < found.size(); ++k) {
                if (!found[k] && is(k)) {
                    found[k] = &item.valueAt(j);
                    break;
                }
            }
        }
        for (size_t k = 0; k < found.size(); ++k) {
            if (!found[k])
                return error(400, kBadRequest, QStringLiteral("batch[%1] lacks %2").arg(i).arg(kBeginUploadKeys.at(int(k))));
        }
        // All nine names have been found at this point, so a different number of fields means an
        // extra or a repeated one.
        if (item.size() != kBeginUploadKeys.size())
            return error(400, kBadRequest, QStringLiteral("batch[%1] has keys besides the nine of an upload").arg(i));
        if (!isTagged(*found[kFieldAbsFileName]))
            return error(400, kBadRequest, QStringLiteral("batch[%1] abs_file_name is not in tagged form: %2").arg(i).arg(*found[kFieldAbsFileName]));
        quint64 numbers[4] = {};
        // The order fixes what numbers[0] to numbers[3] are: size, modification date, creation
        // date, signature size. The assignments to the job below depend on it.
        const int numberFields[4] = {kFieldSize, kFieldModDate, kFieldCreationDate, kFieldSignSize};
        for (int n = 0; n < 4; ++n) {
            const int k = numberFields[n];
            if (!toNumber(*found[size_t(k)], numbers[n]))
                return error(400, kBadRequest, QStringLiteral("batch[%1] %2 is not a decimal number").arg(i).arg(kBeginUploadKeys.at(k)));
        }
        Job& job = jobs[size_t(i)].job;
        job.id = OrvDoubleFiles::randomId(12);
        job.owner = call.email;
        job.deviceId = call.accessId;
        job.path = *found[kFieldAbsFileName];
        job.md5 = *found[kFieldMd5];
        job.sha256 = *found[kFieldSha256];
        job.size = qint64(numbers[0]);
        job.modificationDate = numbers[1];
        job.creationDate = numbers[2];
        job.signMd5 = *found[kFieldSignMd5];
        job.signSha256 = *found[kFieldSignSha256];
        job.signSize = qint64(numbers[3]);
        // Made here because the lock is not held yet; beginUpload() then looks the versions up by
        // it without building a text under the lock.
        jobs[size_t(i)].key = pathKey(job.owner, job.deviceId, job.path);
        // The entry of a job to be uploaded whole, as most are: made before the lock is taken.
        // The id is hex: its JSON string is its characters between quotes.
        QByteArray& entry = jobs[size_t(i)].entry;
        // The 2 is for the quotes around the id. The size has to fit exactly, since the copying
        // below fills the array through a pointer and does not check.
        entry.resize(complete.first.size() + job.id.size() + 2 + complete.second.size());
        char* to = entry.data();
        std::memcpy(to, complete.first.constData(), size_t(complete.first.size()));
        to += complete.first.size();
        *to++ = '"';
        for (const QChar c : qAsConst(job.id))
            *to++ = char(c.unicode());
        *to++ = '"';
        std::memcpy(to, complete.second.constData(), size_t(complete.second.size()));
    }
    return OrvDoubleReply();
}

OrvDoubleReply OrvDoubleBackend::beginUpload(const OrvDoubleCall& call, std::vector<NewJob>& jobs)
{
    // For each file one of three answers: the same content, with no job; a delta against the
    // newest version if that has a signature; or the whole file. The snapshot pointer stays good
    // throughout, as the list of snapshots is not changed here.
    Snapshot* snapshot = openSnapshot(call.email, call.accessId);
    if (!snapshot)
        return error(400, kNoOpenSnapshot, QStringLiteral("begin_upload without an open snapshot"));

    // The answer written as it goes, each entry after a comma but the first: {"batch":[...]}.
    static const auto around = [] {
        std::pair<QByteArray, QByteArray> text;
        OrvDoubleJsonText::Object().textAround(POST_BATCH, text.first, text.second);
        return text;
    }();
    QByteArray answer;
    // 2 is for the square brackets and 1 per entry for its comma. Delta entries are longer than
    // the prepared ones, in which case the text grows on its own.
    int length = around.first.size() + 2 + around.second.size();
    for (const NewJob& made : jobs)
        length += made.entry.size() + 1;
    answer.reserve(length);
    answer.append(around.first).append('[');
    // Place where the last entry begins, its comma included, so that cutting there for an injected
    // wrong count leaves valid JSON.
    int lastEntry = -1;
    const auto add = [&answer, &lastEntry](const QByteArray& entry) {
        lastEntry = answer.size();
        if (answer.size() > around.first.size() + 1)
            answer.append(',');
        answer.append(entry);
    };
    m_jobs.reserve(m_jobs.size() + int(jobs.size()));
    static const QByteArray same = OrvDoubleJsonText::Object().addNumber(POST_JOB_CODE, kSameContent).text();
    for (NewJob& made : jobs) {
        Job& job = made.job;
        m_beginUploadPaths.append(job.path);
        // The open snapshot's date lets a file already sent in this snapshot count: sending it
        // again unchanged is answered as the same content.
        const Version* latest = latestVersion(made.key, snapshot->date);
        if (latest && latest->sha256 == job.sha256) {
            add(same);
            continue;
        }
        // Given only to files that become jobs, in the order they come. chooseFault() builds on
        // this number and not on the random id, so that a run can be repeated with the same
        // faults.
        job.seq = ++m_jobSeq;
        job.snapshotDate = snapshot->date;
        // Without a signature the client has nothing to compute a delta from, so the file is asked
        // for whole. A version whose signature was empty keeps no signature blob and ends up here
        // too.
        if (latest && !latest->signBlob.isEmpty()) {
            job.isDelta = true;
            job.baseVersion = latest->id;
            OrvStorageTicket sign;
            sign.blobId = latest->signBlob;
            OrvDoubleJsonText::Object entry;
            entry.addNumber(POST_JOB_CODE, 0).addString(POST_JOB_ID, job.id);
            entry.addString(POST_JOB_MODE, SNAPSHOT_MODE_DELTA);
            entry.add(POST_JOB_SIGNATURE, storageAddressText(sign, POST_JOB_URI));
            add(entry.text());
        } else {
            add(made.entry);
        }
        // A copy of its own: the job is moved in the next statement, and its id may not be read
        // from it while it serves as the key.
        const QString id = job.id;
        m_jobs[id] = std::move(job); // insert() would copy it, its part maps included
    }
    if (lastEntry >= 0 && wrongCount(call.path))
        answer.truncate(lastEntry);
    answer.append(']').append(around.second);
    return ok(answer);
}

OrvDoubleReply OrvDoubleBackend::negotiateUpload(const OrvDoubleCall& call, const QVector<OrvFormBody::Item>& items)
{
    // Written into one text as they come: an entry is about 200 bytes.
    OrvDoubleJsonText::List batch(POST_BATCH, items.size() * 224 + 16);
    // The text of an accepted entry around its job_id, by [multi][signMulti].
    QByteArray before[2][2], after[2][2];
    bool made[2][2] = {};
    for (int i = 0; i < items.size(); ++i) {
        // The form is checked strictly: job_id alone, or with exactly the three delta fields. A
        // breach refuses the call, while a job that is unknown or does not fit gets a code in its
        // own entry and the others go on.
        const auto& item = items.at(i);
        if (!item.contains(POST_JOB_ID))
            return error(400, kBadRequest, QStringLiteral("batch[%1] lacks job_id").arg(i));
        const bool hasDelta = item.contains(POST_JOB_DELTA_SIZE);
        if (hasDelta && (!item.contains(POST_JOB_DELTA_MD5) || !item.contains(POST_JOB_DELTA_SHA256) || item.size() != 4))
            return error(400, kBadRequest, QStringLiteral("batch[%1] must carry job_id alone or with delta_size, delta_md5 and delta_sha256").arg(i));
        if (!hasDelta && item.size() != 1)
            return error(400, kBadRequest, QStringLiteral("batch[%1] has delta fields without delta_size").arg(i));
        const QString jobId = item.value(POST_JOB_ID);
        auto it = m_jobs.find(jobId);
        if (it == m_jobs.end() || it->owner != call.email || it->done) {
            batch.next().append(OrvDoubleJsonText::Object().addString(POST_JOB_ID, jobId).addNumber(POST_JOB_CODE, kUnknownJob).text());
            continue;
        }
        Job& job = *it;
        // Both ways round: a delta job without delta figures, and a whole-file job that sends
        // some.
        if (job.isDelta != hasDelta) {
            batch.next().append(OrvDoubleJsonText::Object().addString(POST_JOB_ID, jobId).addNumber(POST_JOB_CODE, kDeltaValuesMissing).text());
            continue;
        }
        if (hasDelta) {
            job.deltaSize = qint64(numberOr(item.value(POST_JOB_DELTA_SIZE), 0));
            job.deltaMd5 = item.value(POST_JOB_DELTA_MD5);
            job.deltaSha256 = item.value(POST_JOB_DELTA_SHA256);
        }
        const qint64 size = hasDelta ? job.deltaSize : job.size;
        // A size equal to the part size still goes in one piece. With parts of 10, a size of 25
        // gives (25 + 9) / 10 = 3 parts, and 10 gives a part size of 0 and a count of 1; 0 is how
        // uploadUrls() knows that the single part is the whole file. The signature is reckoned in
        // the same way by its own limits.
        const bool multi = size > qint64(m_options.partSize);
        const bool signMulti = job.signSize > qint64(m_options.signPartSize);
        job.partSize = multi ? m_options.partSize : 0;
        job.partCount = multi ? quint32((size + m_options.partSize - 1) / m_options.partSize) : 1;
        job.signPartSize = signMulti ? m_options.signPartSize : 0;
        job.signPartCount = signMulti ? quint32((job.signSize + m_options.signPartSize - 1) / m_options.signPartSize) : 1;
        // A refusal by the gateway also takes back an earlier negotiation, so no addresses are
        // given out for the job until it is negotiated again.
        if (m_s3 && !m_s3->negotiated(jobId, multi, signMulti)) {
            job.negotiated = false;
            batch.next().append(OrvDoubleJsonText::Object().addString(POST_JOB_ID, jobId).addNumber(POST_JOB_CODE, kStorageFailed).text());
            continue;
        }
        job.negotiated = true;
        // Joins begun for other part counts start again with the next part stored.
        job.parts.joiner.reset();
        job.signParts.joiner.reset();
        job.patcher.reset();
        job.patchedFrom.clear();
        // The fields an accepted job's entry shares with the others, written once per reply: an
        // entry is then that text with its job_id.
        if (!made[multi][signMulti]) {
            made[multi][signMulti] = true;
            OrvDoubleJsonText::Object shared;
            shared.addNumber(POST_JOB_CODE, 0);
            shared.addBool(POST_JOB_IGN_DELTA, false);
            shared.addBool(POST_JOB_IS_MULTI, multi);
            shared.addNumber(POST_JOB_CHUNK_SIZE, qint64(m_options.partSize));
            shared.addBool(POST_JOB_IS_SING_MULTI, signMulti);
            shared.addNumber(POST_JOB_SIGN_CHUNK_SIZE, qint64(m_options.signPartSize));
            shared.textAround(POST_JOB_ID, before[multi][signMulti], after[multi][signMulti]);
        }
        // The two flags choose one of four prepared texts, and the job's id goes between its
        // halves.
        QByteArray& entry = batch.next();
        entry.append(before[multi][signMulti]);
        OrvDoubleJsonText::appendString(entry, jobId);
        entry.append(after[multi][signMulti]);
    }
    if (!items.isEmpty() && wrongCount(call.path))
        batch.dropLast();
    return ok(batch.text());
}

OrvDoubleReply OrvDoubleBackend::uploadUrls(const OrvDoubleCall& call, const OrvDoubleBatchInput* input, std::unique_lock<std::mutex>& lock)
{
    // Works in three passes: check all requests under the lock, make the addresses and their text
    // without it on the double's own storage, then look at the jobs again. One bad request refuses
    // the call before an address exists.
    if (!input)
        return error(400, kBadRequest, QStringLiteral("upload_urls needs input = {\"batch\":[...]}"));
    const std::vector<OrvDoubleBatchInput::Entry>& requests = input->entries();
    // Every ticket of the call in one list (its id drawn later), each entry's file and signature
    // parts a range of it (absent: not asked for), checked first.
    struct Planned
    {
        const QString* jobId = nullptr;
        bool present[2] = {false, false};
        size_t begin[2] = {0, 0}, end[2] = {0, 0};
    };
    std::vector<Planned> plan(requests.size());
    std::vector<std::pair<QString, OrvStorageTicket>> tickets;
    tickets.reserve(requests.size() * 2);
    for (int i = 0; i < int(requests.size()); ++i) {
        const OrvDoubleBatchInput::Entry& request = requests[size_t(i)];
        const QString& jobId = request.jobId;
        const auto it = m_jobs.constFind(jobId);
        if (it == m_jobs.constEnd() || it->owner != call.email || !it->negotiated || it->done)
            return error(400, kUnknownJob, QStringLiteral("upload_urls for a job that is not negotiated: %1").arg(jobId));
        const Job& job = *it;
        Planned& planned = plan[size_t(i)];
        planned.jobId = &jobId;
        // isSign also serves as the index into the pairs of the plan: 0 for the file's parts, 1
        // for those of the signature.
        for (const bool isSign : {false, true}) {
            const OrvDoubleBatchInput::Numbers& numbers = isSign ? request.signParts : request.parts;
            if (!numbers.present)
                continue;
            // A list that is absent means that no addresses are wanted for that side; one that is
            // there has to name at least one part.
            if (!numbers.isArray || numbers.values.empty())
                return error(400, kBadRequest, QStringLiteral("batch[%1]: part numbers must be a non-empty array when present").arg(i));
            planned.present[isSign] = true;
            planned.begin[isSign] = tickets.size();
            const quint32 count = isSign ? job.signPartCount : job.partCount;
            const quint32 partSize = isSign ? job.signPartSize : job.partSize;
            const qint64 whole = isSign ? job.signSize : (job.isDelta ? job.deltaSize : job.size);
            for (const OrvDoubleBatchInput::Number& value : numbers.values) {
                const qint64 part = value.value;
                // Parts count from 1, and the upper limit is the number fixed at negotiation.
                if (!value.isNumber || part < 1 || part > count)
                    return error(400, kBadRequest, QStringLiteral("batch[%1]: part %2 outside 1..%3").arg(i).arg(value.text()).arg(count));
                tickets.emplace_back();
                OrvStorageTicket& t = tickets.back().second;
                t.isPut = true;
                t.jobId = jobId;
                t.isSign = isSign;
                t.part = quint32(part);
                // A lone part may be as large as the file, delta or signature it carries;
                // otherwise the part size is the limit, for the shorter last part too.
                t.maxBytes = partSize == 0 ? whole : qint64(partSize);
                t.wholeFile = partSize == 0;
            }
            planned.end[isSign] = tickets.size();
        }
    }

    // The double's own storage hands its addresses out under a lock of their own, all at once:
    // the part uploads of the pass before and the completion of its files need m_mutex meanwhile.
    // The jobs are looked at again after: one completed meanwhile takes its new addresses with it.
    struct Made
    {
        quint32 part = 0;
        QByteArray requiredKey;
        QByteArray text; // the gateway's address
    };
    std::vector<Made> made(tickets.size());
    const bool unlocked = !m_s3;
    if (unlocked)
        lock.unlock();
    for (size_t k = 0; k < tickets.size(); ++k) {
        made[k].part = tickets[k].second.part;
        if (unlocked)
            tickets[k].first = newAddress(tickets[k].second, made[k].requiredKey);
        else
            made[k].text = OrvDoubleJsonText::value(storageAddress(tickets[k].second, POST_JOB_URI));
    }
    // In the store before the answer is written, so that an address works as soon as the client
    // can read it.
    if (unlocked)
        m_tickets.add(tickets, nowMs());
    const auto addressText = [&](QByteArray& out, size_t k) {
        if (unlocked)
            appendAddressText(out, tickets[k].first, made[k].requiredKey, POST_JOB_URI);
        else
            out.append(made[k].text);
    };
    // Written in the key order Qt keeps: job_id, sign_urls, urls.
    static const QByteArray jobIdText = OrvDoubleJsonText::string(POST_JOB_ID) + ':';
    static const QByteArray urlsText[2] = {',' + OrvDoubleJsonText::string(POST_JOB_URLS) + ':',
                                           ',' + OrvDoubleJsonText::string(POST_JOB_SIGN_URLS) + ':'};
    OrvDoubleJsonText::List batch(POST_BATCH, int(plan.size()) * 64 + int(tickets.size()) * (m_addressPrefixText.size() + 48));
    for (const Planned& planned : plan) {
        QByteArray& out = batch.next();
        out.append('{').append(jobIdText);
        OrvDoubleJsonText::appendString(out, *planned.jobId);
        // The signature's addresses come first because the keys are written in sorted order, and
        // "sign_urls" goes before "urls".
        for (const bool isSign : {true, false}) {
            if (!planned.present[isSign])
                continue;
            out.append(urlsText[isSign]);
            const size_t from = planned.begin[isSign], to = planned.end[isSign];
            if (to - from == 1) {
                // One part, as a small file's are: its object written at once.
                out.append("{\"", 2).append(QByteArray::number(made[from].part)).append("\":", 2);
                addressText(out, from);
                out.append('}');
                continue;
            }
            OrvDoubleJsonText::Object urls;
            for (size_t k = from; k < to; ++k) {
                QByteArray address;
                addressText(address, k);
                urls.add(QString::number(made[k].part), address);
            }
            out.append(urls.text());
        }
        out.append('}');
    }
    if (unlocked) {
        lock.lock();
        for (const Planned& planned : plan) {
            // While the lock was off, a job may have been completed, or taken away with its
            // snapshot.
            const auto it = m_jobs.constFind(*planned.jobId);
            if (it != m_jobs.constEnd() && it->negotiated && !it->done)
                continue;
            // The addresses of all entries go, those of jobs still open included, since a refused
            // call hands none of them to the client.
            dropIssued(tickets);
            return error(400, kUnknownJob, QStringLiteral("upload_urls for a job that is not negotiated: %1").arg(*planned.jobId));
        }
    }
    if (!plan.empty() && wrongCount(call.path))
        batch.dropLast();
    // Given up here; handle() sees that the lock is no longer owned and does not release it again.
    releaseLock(lock);
    return ok(batch.text());
}

bool OrvDoubleBackend::partStored(const OrvStorageTicket& ticket, const std::shared_ptr<OrvDoublePartFile>& received,
                                  const QByteArray& md5, qint64 size, const std::shared_future<OrvDoublePartFile::Outcome>& outcome)
{
    // Locks m_mutex itself, so the caller must not hold it. The workers may still be writing the
    // bytes at this time; outcome tells later how that went. False means that the job is gone or
    // being completed, and the part is not taken.
    std::lock_guard<std::mutex> guard(m_mutex);
    auto it = m_jobs.find(ticket.jobId);
    if (it == m_jobs.end() || it->done)
        return false;
    Parts& parts = ticket.isSign ? it->signParts : it->parts;
    const quint32 count = ticket.isSign ? it->signPartCount : it->partCount;
    StoredPart part;
    part.file = received;
    part.md5 = md5;
    part.size = size;
    part.outcome = outcome;
    // A part sent again takes the place of the earlier one with the same number.
    parts.stored[ticket.part] = std::move(part); // moved, not copied: this runs under the lock
    if (count > 1) {
        // The joiner is made with the first part and again after a new negotiation, so it is
        // offered everything stored so far, this part included. It writes to a fresh blob while
        // further parts are still coming in, which shortens the completion.
        if (!parts.joiner) {
            parts.joiner = std::make_shared<OrvDoubleFiles::Joiner>(blobPath(OrvDoubleFiles::randomId()), count);
            for (const auto& p : parts.stored)
                parts.joiner->offer(p.first, p.second.file, p.second.outcome);
        } else {
            parts.joiner->offer(ticket.part, received, outcome);
        }
    }
    // Tried after each part of the file; startPatch() returns at once until the last one is there.
    // Parts of the signature have no influence on it.
    if (!ticket.isSign && it->isDelta)
        startPatch(*it);
    ++m_partsStored;
    m_partBytesStored += size;
    return true;
}

std::map<quint32, std::shared_ptr<OrvDoublePartFile>> OrvDoubleBackend::Parts::files() const
{
    // Used to tell whether two sets of parts are the same: equal maps hold the same file objects,
    // and a part sent again has a new one.
    std::map<quint32, std::shared_ptr<OrvDoublePartFile>> out;
    for (const auto& p : stored)
        out[p.first] = p.second.file;
    return out;
}

void OrvDoubleBackend::dropTickets(const Job& job)
{
    m_tickets.dropJob(job.id);
}

void OrvDoubleBackend::dropIssued(const std::vector<std::pair<QString, OrvStorageTicket>>& issued)
{
    // Goes by id and not by job, because the jobs may hold addresses from earlier calls that are
    // still in use.
    std::vector<QString> ids;
    ids.reserve(issued.size());
    for (const auto& one : issued)
        ids.push_back(one.first);
    m_tickets.drop(ids);
}

QString OrvDoubleBackend::materialize(const QString& versionId, QStringList& temporaries)
{
    // Gives a path to the version's whole content, or an empty string when the chain is broken or
    // a patch fails. Reads the versions, so m_mutex must be held.
    const Version* v = findVersion(versionId);
    if (!v)
        return QString();
    if (!v->fullBlob.isEmpty())
        return blobPath(v->fullBlob);
    if (!v->isDelta)
        return blobPath(v->dataBlob);
    // Rebuilds from the oldest needed version up. For a whole v1 and deltas v2 and v3 without
    // whole copies, v3 asks for v2, v2 patches the blob of v1 into a temporary file, and v3
    // patches that into a second one.
    const QString base = materialize(v->baseVersion, temporaries);
    if (base.isEmpty())
        return QString();
    const QString out = tempPath();
    // Listed before the patch runs, so the caller removes the file even if the patch breaks off
    // halfway.
    temporaries.append(out);
    return OrvDoubleFiles::patch(base, blobPath(v->dataBlob), out).ok ? out : QString();
}

namespace {

// What the workers said of a stored part; nothing when the double stops first.
OrvDoublePartFile::Outcome outcomeOf(const std::shared_future<OrvDoublePartFile::Outcome>& outcome)
{
    // get() waits until the workers are through with the part, so callers must not hold m_mutex.
    // An exception of this kind means that the promise was given up before a result was set.
    try {
        return outcome.valid() ? outcome.get() : OrvDoublePartFile::Outcome();
    } catch (const std::future_error&) {
        return OrvDoublePartFile::Outcome();
    }
}

// etag with its quotes taken out, as Latin-1 (other characters as '?'), equals md5.
bool sameUnquoted(const QString& etag, const QByteArray& md5)
{
    // As the service sends them: the digest itself, compared at once.
    if (etag.size() == md5.size() && !md5.contains('"') && etag == QLatin1String(md5))
        return true;
    int k = 0;
    for (const QChar c : etag) {
        if (c == QLatin1Char('"'))
            continue;
        const char latin = c.unicode() > 0xff ? '?' : char(c.unicode());
        // The first test stops a tag longer than the digest before at() would read past its end;
        // the return below refuses one that is shorter.
        if (k == md5.size() || md5.at(k) != latin)
            return false;
        ++k;
    }
    return k == md5.size();
}

// Entry check of complete_upload: every part 1..count has an ETag equal to what storage answered.
template <typename Stored>
int checkEtags(const OrvDoubleBatchInput::Etags& etags, quint32 count, const Stored& stored)
{
    // With no more tags than parts, and each part from 1 to count then found, there can be no
    // stray number. For a count of 2 and tags for 1 and 3, the size passes but part 2 is missing.
    if (quint32(etags.size) > count)
        return kEtagMismatch;
    QString etag;
    for (quint32 part = 1; part <= count; ++part) {
        const auto it = stored.find(part);
        if (it == stored.end())
            return kPartMissing;
        if (!etags.value(part, etag))
            return kPartMissing;
        if (!sameUnquoted(etag, it->second.md5))
            return kEtagMismatch;
    }
    return 0;
}

} // namespace

void OrvDoubleBackend::startPatch(Job& job)
{
    // Makes the new file from base and delta ahead of the completion. What an earlier call began
    // is dropped first, since this call means that the parts have changed.
    job.patcher.reset();
    job.patchedFrom.clear();
    if (!job.negotiated || job.done)
        return;
    // All parts of the delta must have arrived; their writing may still be going on.
    for (quint32 p = 1; p <= job.partCount; ++p) {
        if (job.parts.stored.count(p) == 0)
            return;
    }
    const Version* base = findVersion(job.baseVersion);
    // The patch needs the base as one file. A delta without its whole copy would first have to be
    // rebuilt through its chain, which is too much to do here under the lock.
    if (!base || (base->fullBlob.isEmpty() && base->isDelta))
        return; // rebuilt by the completion, as before
    const QString basePath = blobPath(base->fullBlob.isEmpty() ? base->dataBlob : base->fullBlob);
    std::function<QString(const std::atomic<bool>&)> delta;
    constexpr std::chrono::milliseconds kLook(1);
    if (job.partCount == 1) {
        // A copy, held by the function below: it keeps the part file in being even if the job lets
        // go of it while the patcher still waits.
        const StoredPart part = job.parts.stored.at(1);
        delta = [part, kLook](const std::atomic<bool>& stopping) {
            // Waits in steps of one millisecond and does not block on the result, so the patcher
            // can be stopped meanwhile. An empty path tells it that there is no delta to read.
            while (part.outcome.valid() && part.outcome.wait_for(kLook) != std::future_status::ready) {
                if (stopping)
                    return QString();
            }
            return outcomeOf(part.outcome).written ? part.file->path() : QString();
        };
    } else {
        if (!job.parts.joiner)
            return;
        const std::shared_ptr<OrvDoubleFiles::Joiner> joiner = job.parts.joiner;
        const auto files = job.parts.files();
        delta = [joiner, files, kLook](const std::atomic<bool>& stopping) {
            while (!joiner->ended(kLook)) {
                if (stopping)
                    return QString();
            }
            return joiner->finish(files).ok ? joiner->target() : QString();
        };
    }
    // Remembers from which files the patch was begun. completeJob() compares them with the parts
    // it completes and uses the result only if they are the same.
    job.patchedFrom = job.parts.files();
    job.patcher = std::make_shared<OrvDoubleFiles::Patcher>(basePath, delta, blobPath(OrvDoubleFiles::randomId()), base->checkpoints);
}

// Returns the digests of the joined parts and the blob's name in blob. Only blobs made by this
// method itself go into made; part files and joiners look after their own files until keep() is
// called. Waits for the workers, so it runs without m_mutex.
OrvDoubleFiles::Digests OrvDoubleBackend::assemble(const Parts& parts, quint32 count, QString& blob, QStringList& made)
{
    // One part is not copied: its file becomes the blob. The SHA-256 comes from the workers and
    // the MD5 from receiving it; a result without a SHA-256 counts as failed.
    if (count == 1 && parts.stored.size() == 1 && parts.stored.begin()->first == 1) {
        const StoredPart& part = parts.stored.begin()->second;
        const OrvDoublePartFile::Outcome outcome = outcomeOf(part.outcome);
        OrvDoubleFiles::Digests d;
        d.sha256 = outcome.sha256;
        d.md5 = part.md5;
        d.size = part.size;
        d.ok = outcome.written && !d.sha256.isEmpty();
        blob = part.file->blobId();
        return d;
    }
    const auto files = parts.files();
    if (parts.joiner) {
        // The joiner is given the present files, so that a join made from a part since replaced is
        // not taken.
        const OrvDoubleFiles::Digests joined = parts.joiner->finish(files);
        if (joined.ok) {
            blob = QFileInfo(parts.joiner->target()).fileName();
            return joined;
        }
    }
    // Joined anew: a part came again after its join, or the join failed.
    QStringList paths;
    for (quint32 p = 1; p <= count; ++p) {
        const auto it = parts.stored.find(p);
        // A part that is absent or was not written gives digests that are not ok, with blob still
        // empty.
        if (it == parts.stored.end() || !outcomeOf(it->second.outcome).written)
            return OrvDoubleFiles::Digests();
        paths.append(it->second.file->path());
    }
    blob = OrvDoubleFiles::randomId();
    made.append(blob);
    return OrvDoubleFiles::concatenate(paths, blobPath(blob));
}

int OrvDoubleBackend::completeJob(const QString& jobId, const OrvDoubleBatchInput::Entry& entry, std::unique_lock<std::mutex>& lock)
{
    // Called with the lock held and returns with it held, but gives it up in between, so iterators
    // and pointers of the caller are not to be used afterwards. The result is 0 or the code for
    // the batch entry.
    const auto it = m_jobs.find(jobId);
    if (it == m_jobs.end() || !it->negotiated || it->done)
        return kUnknownJob;
    // Both lists of tags are checked before the job is marked done, so these failures leave it
    // open for another try.
    if (const int code = checkEtags(entry.etags, it->partCount, it->parts.stored))
        return code;
    if (const int code = checkEtags(entry.signEtags, it->signPartCount, it->signParts.stored))
        return code;
    const Job job = *it; // what the work without the lock reads
    it->done = true;     // no second completion while the files are assembled

    QStringList temporaries;
    QString basePath;
    std::shared_ptr<const OrvDoubleFiles::Checkpoints> baseCheckpoints;
    if (job.isDelta) {
        // Done before the lock is given up because it walks through the versions. It is quick when
        // the base still has its whole copy; otherwise the chain is patched together here.
        basePath = materialize(job.baseVersion, temporaries);
        if (basePath.isEmpty()) {
            it->done = false;
            return kPatchFailed;
        }
        // A shared pointer of our own, as recordVersion() may drop the base's checkpoints while
        // the lock is off.
        baseCheckpoints = findVersion(job.baseVersion)->checkpoints;
    }

    // Heavy file work runs without the lock; the job is marked done so nothing else touches it.
    lock.unlock();
    holdAssembly();
    QStringList made; // blobs made here, removed should the completion fail
    QString dataBlob, signBlob;
    int code = 0;
    const OrvDoubleFiles::Digests data = assemble(job.parts, job.partCount, dataBlob, made);
    const OrvDoubleFiles::Digests sign = data.ok ? assemble(job.signParts, job.signPartCount, signBlob, made) : OrvDoubleFiles::Digests();
    // A patch begun from the parts completed here has made the new file or is making it.
    const bool patched = job.isDelta && job.patcher && job.patchedFrom == job.parts.files();
    // For a whole file the data blob is the full copy and both names are the same. A delta gets a
    // new name, listed at once so that a half-written patch is removed on failure.
    QString fullBlob = job.isDelta ? OrvDoubleFiles::randomId() : dataBlob;
    if (job.isDelta)
        made.append(fullBlob);
    if (!data.ok || !sign.ok)
        code = kPartMissing;
    // A client that sent no SHA-256 for the signature gets it stored unchecked. The client's
    // digests are lowered first, so they may be sent in capitals.
    if (!code && !job.signSha256.isEmpty() && sign.sha256 != job.signSha256.toLatin1().toLower())
        code = kChecksumMismatch;
    OrvDoubleFiles::Digests full = data;
    if (!code && job.isDelta) {
        // The delta is checked against what was negotiated before it is applied. A patch begun
        // early is then used if it succeeded; if not, the same patch is made here from the base
        // file.
        const OrvDoubleFiles::Digests& delta = data;
        if (delta.size != job.deltaSize || delta.sha256 != job.deltaSha256.toLatin1().toLower()
            || delta.md5 != job.deltaMd5.toLatin1().toLower())
            code = kChecksumMismatch;
        else if (patched && (full = job.patcher->finish()).ok)
            fullBlob = QFileInfo(job.patcher->target()).fileName(); // the patcher removes it unless kept
        else
            full = OrvDoubleFiles::patch(basePath, blobPath(dataBlob), blobPath(fullBlob), nullptr, baseCheckpoints);
        if (!code && !full.ok)
            code = kPatchFailed;
    }
    if (!code) {
        // The version's own digests decide, for a patched delta as for a whole file.
        if (!full.ok || full.size != job.size || full.sha256 != job.sha256.toLatin1().toLower()
            || full.md5 != job.md5.toLatin1().toLower())
            code = job.isDelta ? kPatchFailed : kChecksumMismatch;
    }
    for (const QString& t : qAsConst(temporaries))
        QFile::remove(t);
    if (code) {
        // Part files, the joiner and the patcher were not told to keep theirs, so only the blobs
        // made here are removed by name.
        for (const QString& blob : qAsConst(made))
            QFile::remove(blobPath(blob));
    } else {
        // The blobs stay with the version (an empty signature is kept by none); the parts that
        // were joined go with the job.
        for (const Parts* parts : {&job.parts, &job.signParts}) {
            if (parts == &job.signParts && job.signSize == 0)
                continue;
            // Whichever object owns the chosen blob is told to leave it on disk. The joiner is
            // asked only if its file is the one chosen: when assemble() had to join anew, the
            // joiner's file is left to go with the job.
            if (parts->stored.size() == 1)
                parts->stored.begin()->second.file->keep();
            else if (parts->joiner && parts->joiner->target() == blobPath(parts == &job.parts ? dataBlob : signBlob))
                parts->joiner->keep();
        }
        if (job.patcher && job.patcher->target() == blobPath(fullBlob))
            job.patcher->keep();
    }
    // Built before the lock is taken again, so that other calls wait only for the recording
    // itself.
    Version version = code ? Version() : newVersion(job, dataBlob, fullBlob, signBlob, full.checkpoints);
    const QString key = code ? QString() : pathKey(job.owner, job.deviceId, job.path);
    lock.lock();

    // Looked up anew: the iterator from the start may be invalid, as other calls could change
    // m_jobs and the snapshots while the lock was off.
    const auto again = m_jobs.find(jobId);
    const Snapshot* snapshot = openSnapshot(job.owner, job.deviceId);
    if (again == m_jobs.end() || !snapshot || snapshot->date != job.snapshotDate) {
        // The snapshot ended meanwhile and took the job with it: no snapshot would ever commit
        // its version, so nothing of it stays.
        if (!code) {
            // Removed by name, since keep() above has already told their owners to leave these
            // files alone.
            for (const QString& blob : {dataBlob, fullBlob, signBlob})
                QFile::remove(blobPath(blob));
            for (const QString& blob : qAsConst(made))
                QFile::remove(blobPath(blob));
        }
        return kUnknownJob;
    }
    if (code) {
        // Opens the job again: the client may send parts once more and ask for completion a second
        // time.
        again->done = false;
        return code;
    }
    recordVersion(job, std::move(version), key);
    return 0;
}

void OrvDoubleBackend::holdAssembly()
{
    if (!m_options.holdAssembly)
        return;
    // Lets a test stop completions halfway. It is called without m_mutex, so other calls, such as
    // the end of the snapshot, can go on while this one waits. The count shows in stateJson(),
    // which tells the test that a completion has arrived here.
    std::unique_lock<std::mutex> hold(m_holdMutex);
    if (!m_assemblyHeld)
        return;
    ++m_heldAssemblies;
    m_assemblyReleased.wait(hold, [this] { return !m_assemblyHeld; });
}

void OrvDoubleBackend::releaseAssembly()
{
    {
        // Changed under the mutex of the wait above, so that a completion about to wait cannot
        // miss the signal. Later completions find the flag cleared and do not stop.
        const std::lock_guard<std::mutex> hold(m_holdMutex);
        m_assemblyHeld = false;
    }
    m_assemblyReleased.notify_all();
}

OrvDoubleBackend::Version OrvDoubleBackend::newVersion(const Job& job, const QString& dataBlob, const QString& fullBlob,
                                                       const QString& signBlob,
                                                       const std::shared_ptr<const OrvDoubleFiles::Checkpoints>& checkpoints)
{
    // The committed mark is left for snapshotComplete() to set, so until then the version cannot
    // be listed or downloaded.
    Version v;
    v.id = OrvDoubleFiles::randomId();
    v.owner = job.owner;
    v.deviceId = job.deviceId;
    v.path = job.path;
    v.snapshotDate = job.snapshotDate;
    v.isDelta = job.isDelta;
    v.dataBlob = dataBlob;
    v.fullBlob = fullBlob;
    v.baseVersion = job.baseVersion;
    // An empty signature is recorded as none, and beginUpload() then asks for the next state of
    // this file whole.
    v.signBlob = job.signSize > 0 ? signBlob : QString();
    v.size = job.size;
    v.md5 = job.md5;
    v.sha256 = job.sha256;
    v.modificationDate = job.modificationDate;
    v.creationDate = job.creationDate;
    // Held in memory alone: versionText() does not write them, so after a restart a patch is made
    // without them.
    v.checkpoints = checkpoints;
    return v;
}

void OrvDoubleBackend::recordVersion(const Job& job, Version v, const QString& key)
{
    // Only the newest version keeps a whole copy when it is a delta; older ones are rebuilt on demand.
    for (const int position : m_versionsByPath.value(key)) {
        if (!m_versions.at(position)->checkpoints && !(m_versions.at(position)->isDelta && !m_versions.at(position)->fullBlob.isEmpty()))
            continue; // nothing to change: its chunk and itself stay shared with the saver's copy
        QSharedDataPointer<Version>& old = m_versions.modify(position);
        if (old.constData()->checkpoints)
            old->checkpoints.reset();
        if (old.constData()->isDelta && !old.constData()->fullBlob.isEmpty()) {
            // Nothing is lost with it: materialize() makes the same content again from the base
            // and the delta, both of which stay.
            QFile::remove(blobPath(old.constData()->fullBlob));
            old->fullBlob.clear();
        }
    }
    appendVersion(std::move(v), key);
    // What the job holds (its part files, a join, its addresses) goes once the lock is released;
    // the job is gone from m_jobs meanwhile, so a part stored with one of them is not taken.
    const auto it = m_jobs.find(job.id);
    // Moved out, so its files are not deleted under the lock; releaseLock() does that. A job no
    // longer in the list has just its addresses dropped.
    if (it != m_jobs.end()) {
        m_retiredJobs.push_back(std::move(*it));
        m_jobs.erase(it);
    } else {
        dropTickets(job);
    }
    save();
}

QVector<int> OrvDoubleBackend::completeOnGateway(const std::vector<OrvDoubleBatchInput::Entry>& requests, const QString& owner,
                                                 std::unique_lock<std::mutex>& lock)
{
    // The value for requests that are passed over below, because the job is not known, not the
    // caller's, not negotiated or already being completed.
    QVector<int> codes(int(requests.size()), kUnknownJob);
    std::vector<OrvDoubleS3Storage::Completion> work(requests.size());
    std::vector<int> todo; // positions the gateway is asked about
    for (int i = 0; i < int(requests.size()); ++i) {
        const OrvDoubleBatchInput::Entry& entry = requests[size_t(i)];
        const auto it = m_jobs.find(entry.jobId);
        if (it == m_jobs.end() || it->owner != owner || !it->negotiated || it->done)
            continue;
        const Job& job = *it;
        OrvDoubleS3Storage::Completion& c = work[size_t(i)];
        c.jobId = job.id;
        c.partEtags = entry.etags.object();
        c.signPartEtags = entry.signEtags.object();
        c.partCount = job.partCount;
        c.signPartCount = job.signPartCount;
        c.isDelta = job.isDelta;
        c.size = job.size;
        c.md5 = job.md5.toLatin1().toLower();
        c.sha256 = job.sha256.toLatin1().toLower();
        c.deltaSize = job.deltaSize;
        c.deltaMd5 = job.deltaMd5.toLatin1().toLower();
        c.deltaSha256 = job.deltaSha256.toLatin1().toLower();
        c.signSha256 = job.signSha256.toLatin1().toLower();
        if (job.isDelta) {
            // The objects the base is made of, its whole file first.
            const Version* v = findVersion(job.baseVersion);
            // Goes back from the base to the first whole version and puts each in front: for a
            // whole v1 and deltas v2 and v3, the list becomes v1, v2, v3. Reaching the end without
            // a whole version leaves v null, and the entry fails.
            for (; v; v = v->isDelta ? findVersion(v->baseVersion) : nullptr) {
                c.baseChain.prepend(v->dataBlob);
                if (!v->isDelta)
                    break;
            }
            if (!v) {
                codes[i] = kPatchFailed;
                continue;
            }
        }
        // A batch that names a job twice is caught by this as well: the second mention finds the
        // mark and keeps the unknown-job code.
        it->done = true; // no second completion while the gateway is asked
        todo.push_back(i);
    }

    // Each completion is a few requests to the gateway, which answers them side by side.
    std::vector<OrvDoubleS3Storage::Outcome> outcomes(size_t(requests.size()), OrvDoubleS3Storage::Outcome::StorageFailed);
    std::vector<OrvDoubleS3Storage::Stored> stored(size_t(requests.size()));
    lock.unlock();
    std::atomic<size_t> next{0};
    const auto run = [&] {
        for (size_t k = next++; k < todo.size(); k = next++) {
            const size_t i = size_t(todo[k]);
            outcomes[i] = m_s3->complete(work[i], stored[i]);
        }
        OPENSSL_thread_stop(); // its per-thread state goes before join() returns
    };
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread works too: three completions use two extra threads,
    // and no more than eight are under way together.
    for (size_t t = 1; t < std::min<size_t>(todo.size(), kGatewayCompletions); ++t)
        threads.emplace_back(run);
    run();
    for (std::thread& t : threads)
        t.join();
    lock.lock();

    for (const int i : todo) {
        const OrvDoubleS3Storage::Outcome outcome = outcomes[size_t(i)];
        const auto it = m_jobs.find(work[size_t(i)].jobId); // the snapshot may have ended meanwhile
        if (outcome != OrvDoubleS3Storage::Outcome::Stored) {
            // Opened again for another try, as in completeJob(), unless the job has gone
            // meanwhile.
            if (it != m_jobs.end())
                it->done = false;
            switch (outcome) {
            case OrvDoubleS3Storage::Outcome::PartMissing: codes[i] = kPartMissing; break;
            case OrvDoubleS3Storage::Outcome::EtagMismatch: codes[i] = kEtagMismatch; break;
            case OrvDoubleS3Storage::Outcome::ChecksumMismatch: codes[i] = kChecksumMismatch; break;
            case OrvDoubleS3Storage::Outcome::PatchFailed: codes[i] = kPatchFailed; break;
            default: codes[i] = kStorageFailed; break;
            }
            continue;
        }
        const OrvDoubleS3Storage::Stored& s = stored[size_t(i)];
        // Counted for the statistics even if the job has gone and no version comes of it, since
        // the bytes did arrive.
        m_partsStored += s.parts;
        m_partBytesStored += s.bytes;
        // As on the double's own storage: a job its snapshot took along records no version.
        if (it == m_jobs.end())
            continue;
        codes[i] = 0;
        // No whole copy of a delta is kept: the next delta's base is read back from the gateway.
        const Job job = *it;
        recordVersion(job, newVersion(job, s.dataKey, job.isDelta ? QString() : s.dataKey, s.signKey, nullptr),
                      pathKey(job.owner, job.deviceId, job.path));
    }
    return codes;
}

OrvDoubleReply OrvDoubleBackend::completeUpload(const OrvDoubleCall& call, const OrvDoubleBatchInput* input, std::unique_lock<std::mutex>& lock)
{
    if (!input)
        return error(400, kBadRequest, QStringLiteral("complete_upload needs input = {\"batch\":[...]}"));
    // Each entry succeeds or fails for itself and its code says which; the reply as a whole is a
    // success. On the double's own storage the entries are completed one after another, on the
    // gateway several together.
    const std::vector<OrvDoubleBatchInput::Entry>& requests = input->entries();
    m_retiredJobs.reserve(requests.size()); // moved once each, not again as the list grows
    // On the gateway the batch's jobs are completed side by side first.
    const QVector<int> gatewayCodes = m_s3 ? completeOnGateway(requests, call.email, lock) : QVector<int>();
    std::vector<int> codes(requests.size());
    for (int i = 0; i < int(requests.size()); ++i) {
        const OrvDoubleBatchInput::Entry& request = requests[size_t(i)];
        const QString& jobId = request.jobId;
        // Looked up anew for each entry, since completeJob() lets other calls in and may change
        // the list itself.
        const auto it = m_jobs.constFind(jobId);
        const int code = m_s3 ? gatewayCodes.at(i)
                              : (it == m_jobs.constEnd() || it->owner != call.email) ? kUnknownJob : completeJob(jobId, request, lock);
        codes[size_t(i)] = code;
    }
    // Asked while the lock is still held, as it changes the fault counts. The entry itself is left
    // out below.
    const bool wrong = !requests.empty() && wrongCount(call.path);
    // The answer is written out without the lock.
    releaseLock(lock);
    // An entry is {"code":<code>,"job_id":<job id>}, in the key order Qt keeps.
    static const QByteArray codeText = '{' + OrvDoubleJsonText::string(POST_JOB_CODE) + ':';
    static const QByteArray jobIdText = ',' + OrvDoubleJsonText::string(POST_JOB_ID) + ':';
    OrvDoubleJsonText::List batch(POST_BATCH, int(requests.size()) * 64 + 16);
    for (size_t i = 0; i < requests.size(); ++i) {
        QByteArray& out = batch.next();
        out.append(codeText).append(QByteArray::number(codes[i])).append(jobIdText);
        OrvDoubleJsonText::appendString(out, requests[i].jobId);
        out.append('}');
    }
    if (wrong)
        batch.dropLast();
    return ok(batch.text());
}

// ---------------------------------------------------------------- download and delete

OrvDoubleReply OrvDoubleBackend::downloadFile(const OrvDoubleCall& call)
{
    const QString device = call.form.value(POST_DEVICE_ID);
    const QString path = call.form.value(POST_ABS_ITEM_NAME);
    quint64 at = 0;
    // Unlike browsing, this call insists on a number; 0 then asks for the newest version.
    if (!toNumber(call.form.value(POST_SNAPSHOT_DATE), at))
        return error(400, kBadRequest, QStringLiteral("download_file needs a decimal snapshot_date"));
    const Version* wanted = nullptr;
    // Goes through the versions of this one path by the index and does not walk the whole list as
    // the browsing calls do.
    for (const int position : m_versionsByPath.value(pathKey(call.email, device, path))) {
        const Version& v = *m_versions.at(position);
        if (!v.committed || v.deleted)
            continue;
        if (at != 0 && v.snapshotDate > at)
            continue;
        if (!wanted || wanted->snapshotDate <= v.snapshotDate)
            wanted = &v;
    }
    if (!wanted)
        return error(404, kNotFound, QStringLiteral("no version of %1 at %2").arg(path).arg(at));
    QList<const Version*> chain;
    // The answer lists what the client needs to rebuild the file, in the order of use: the whole
    // version first and then each delta up to the wanted one. Versions marked deleted may be among
    // them, which is why deleting leaves the blobs in place.
    for (const Version* v = wanted; v; v = v->isDelta ? findVersion(v->baseVersion) : nullptr)
        chain.prepend(v);
    // The walk ends early when a base is not found, and what then stands first is a delta with
    // nothing to apply it to.
    if (chain.first()->isDelta)
        return error(500, kNotFound, QStringLiteral("version chain of %1 is broken").arg(path));
    std::vector<QByteArray> list;
    list.reserve(size_t(chain.size()));
    for (const Version* v : qAsConst(chain)) {
        OrvStorageTicket t;
        t.blobId = v->dataBlob;
        t.path = path;
        list.push_back(storageAddressText(t, POST_JOB_URL));
    }
    return ok(OrvDoubleJsonText::array(list));
}

quint32 OrvDoubleBackend::newestSnapshotDate(const QString& owner, const QString& deviceId) const
{
    // 0 means that the device has no finished snapshot; the delete calls then skip their
    // comparison of dates.
    quint32 newest = 0;
    for (const Snapshot& s : m_snapshots) {
        if (!s.open && s.owner == owner && s.deviceId == deviceId)
            newest = qMax(newest, s.date);
    }
    return newest;
}

OrvDoubleReply OrvDoubleBackend::deleteDirectory(const OrvDoubleCall& call)
{
    const QString device = call.form.value(POST_DEVICE_ID);
    QString dir = call.form.value(POST_DIRECTORY);
    const quint64 at = numberOr(call.form.value(POST_SNAPSHOT_DATE), 0);
    // Trailing slashes go, so "/" alone ends up empty and is refused. One slash is put back below,
    // so that ":D:/ab" is not deleted along with ":D:/a".
    while (dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    if (dir.isEmpty())
        return error(400, kBadRequest, QStringLiteral("delete_directory needs a directory"));
    if (openSnapshot(call.email, device))
        return error(400, kDeleteWhileSnapshotOpen, QStringLiteral("delete while a snapshot of the device is open"));
    QJsonObject object;
    object.insert(delete_directory::VALUE_IS_LAST_PAGE, true);
    object.insert(delete_directory::VALUE_NEXT_TOKEN, QString());
    const quint32 newest = newestSnapshotDate(call.email, device);
    // The client has to name the newest snapshot, which shows that it has seen the current state.
    // The refusal is a code in an ordinary reply with 0 files deleted, not an error status.
    if (newest != 0 && at != newest) {
        object.insert(delete_directory::VALUE_CODE, kNotNewestSnapshot);
        object.insert(delete_directory::VALUE_DELETED_FILES, 0);
        return ok(QJsonDocument(object));
    }
    // Every version of every file below the folder, older ones included.
    const QString prefix = dir + QLatin1Char('/');
    int deleted = 0;
    for (int i = 0; i < m_versions.size(); ++i) {
        const Version& v = *m_versions.at(i);
        if (v.committed && !v.deleted && v.owner == call.email && v.deviceId == device && v.path.startsWith(prefix)) {
            // One file counts once for each of its versions, so the number returned may be larger
            // than the number of files.
            m_versions.modify(i)->deleted = true; // blobs stay: later deltas may build on them
            ++deleted;
        }
    }
    save();
    object.insert(delete_directory::VALUE_CODE, 0);
    object.insert(delete_directory::VALUE_DELETED_FILES, deleted);
    return ok(QJsonDocument(object));
}

OrvDoubleReply OrvDoubleBackend::deleteFiles(const OrvDoubleCall& call)
{
    // Takes keys such as batch[0][abs_file_name] and batch[0][snapshot_dates][1]. The first number
    // gathers the fields of one record, whatever order they come in; the place within the dates is
    // not used.
    static const QRegularExpression itemKey(QStringLiteral("^batch\\[(\\d+)\\]\\[(abs_file_name|snapshot_dates)\\](\\[(\\d+)\\])?$"));
    const QString device = call.form.value(POST_DEVICE_ID);
    const quint64 at = numberOr(call.form.value(POST_SNAPSHOT_DATE), 0);
    QMap<int, QPair<QString, QList<quint64>>> files;
    // The whole form is read before a version is marked, so an unexpected key refuses the call
    // with nothing deleted.
    for (const auto& pair : call.form.pairs()) {
        if (pair.first == POST_DEVICE_ID || pair.first == POST_SNAPSHOT_DATE)
            continue;
        const QRegularExpressionMatch m = itemKey.match(pair.first);
        if (!m.hasMatch())
            return error(400, kBadRequest, QStringLiteral("unexpected form key %1").arg(pair.first));
        auto& file = files[m.captured(1).toInt()];
        if (m.captured(2) == POST_ABS_FILE_NAME)
            file.first = pair.second;
        else
            file.second.append(numberOr(pair.second, 0));
    }
    if (openSnapshot(call.email, device))
        return error(400, kDeleteWhileSnapshotOpen, QStringLiteral("delete while a snapshot of the device is open"));
    const quint32 newest = newestSnapshotDate(call.email, device);
    const bool outdated = newest != 0 && at != newest;
    // {"batch": {"<n>": {"<version date>": code, ...}}}; a record without dates takes every version.
    QJsonObject batch;
    for (auto file = files.constBegin(); file != files.constEnd(); ++file) {
        QJsonObject codes;
        if (outdated) {
            // Each record then gets this single code, under the date the client sent and not under
            // those of the versions.
            codes.insert(QString::number(at), kNotNewestSnapshot);
        } else {
            const QList<quint64>& dates = file.value().second;
            QSet<quint64> found;
            for (int i = 0; i < m_versions.size(); ++i) {
                const Version& v = *m_versions.at(i);
                if (v.committed && !v.deleted && v.owner == call.email && v.deviceId == device
                    && v.path == file.value().first && (dates.isEmpty() || dates.contains(v.snapshotDate))) {
                    // Taken before modify(), after which the list's entry may be another object
                    // than the one v refers to.
                    const quint32 date = v.snapshotDate;
                    m_versions.modify(i)->deleted = true;
                    found.insert(date);
                    codes.insert(QString::number(date), 0);
                }
            }
            for (quint64 date : dates) {
                // With dates 100 and 200 asked for and only 100 on record, the record's answer is
                // 0 for 100 and the not-found code for 200.
                if (!found.contains(date))
                    codes.insert(QString::number(date), kNotFound);
            }
            // A record that asked for every version but matched none has no date to report under,
            // so the call's own date is used.
            if (dates.isEmpty() && found.isEmpty())
                codes.insert(QString::number(at), kNotFound);
        }
        batch.insert(QString::number(file.key()), codes);
    }
    save();
    QJsonObject object;
    object.insert(delete_batch_of_files::VALUE_BATCH, batch);
    return ok(QJsonDocument(object));
}

// ---------------------------------------------------------------- settings

OrvDoubleReply OrvDoubleBackend::settings()
{
    QJsonObject object;
    // The pages are given as addresses under the double's own base URL, so setBaseUrl() has to
    // have been called.
    const QString pages = m_baseUrl + QStringLiteral("/pages/");
    object.insert(settings::FORGOT_PASSWORD_PAGE_PARAM, pages + QStringLiteral("forgot-password"));
    object.insert(settings::EULA_PAGE_PARAM, pages + QStringLiteral("eula"));
    object.insert(settings::PRIVACY_POLICY_PAGE_PARAM, pages + QStringLiteral("privacy"));
    object.insert(settings::LICENSE_PAGE_PARAM, pages + QStringLiteral("licence"));
    object.insert(settings::HELP_PAGE_PARAM, pages + QStringLiteral("help"));
    object.insert(settings::SUPPORT_PAGE_PARAM, pages + QStringLiteral("support"));
    object.insert(settings::ORVANE_COM_PAGE_PARAM, pages);
    object.insert(settings::SPECIAL_DISCOUNT_TERMS_PARAM, pages + QStringLiteral("special-discount-terms"));
    // Made-up numbers, so that the demo's error texts show some.
    object.insert(settings::SUPPORT_PHONE_IRELAND_PARAM, QStringLiteral("+353 1 555 0100"));
    object.insert(settings::SUPPORT_PHONE_USA_PARAM, QStringLiteral("+1 202 555 0100"));
    object.insert(settings::SUPPORT_PHONE_USA_TOLL_FREE_PARAM, QStringLiteral("1 800 555 0100"));
    return ok(QJsonDocument(object));
}

// The backup categories: each name with its extensions, without the dot.
OrvDoubleReply OrvDoubleBackend::fileGroups()
{
    static const QList<QPair<QString, QStringList>> groups = {
        {QStringLiteral("documents"), {"doc", "docx", "odt", "pdf", "rtf", "txt", "xls", "xlsx", "ods", "ppt", "pptx", "odp"}},
        {QStringLiteral("music"), {"mp3", "m4a", "aac", "flac", "ogg", "oga", "wav", "wma", "opus"}},
        {QStringLiteral("pictures"), {"jpg", "jpeg", "png", "gif", "bmp", "tif", "tiff", "heic", "webp", "svg", "raw"}},
        {QStringLiteral("favorites"), {"url", "desktop", "webloc"}},
        {QStringLiteral("videos"), {"mp4", "m4v", "mov", "avi", "mkv", "webm", "wmv", "mpg", "mpeg", "3gp"}},
        {QStringLiteral("emails"), {"eml", "emlx", "mbox", "msg", "pst", "ost"}},
    };
    QJsonObject object;
    for (const auto& group : groups)
        object.insert(group.first, QJsonArray::fromStringList(group.second));
    return ok(QJsonDocument(object));
}

// ---------------------------------------------------------------- dispatch

OrvDoubleReply OrvDoubleBackend::handle(const OrvDoubleCall& call)
{
    // Parsing the batch and writing the answer out need no lock: storage transfers and the
    // other calls wait for m_mutex meanwhile.
    const QString& p = call.path;
    const bool batchInput = p == API_BACKUP_UPLOAD_URLS_URL || p == API_BACKUP_COMPLETE_UPLOAD_URL;
    OrvDoubleBatchInput read;
    // Points into read, which lives until the end of this method. It is null if the text could not
    // be read, and the two calls that need it then answer with a bad request.
    const OrvDoubleBatchInput* input = batchInput && read.read(call.form.value(POST_INPUT).toUtf8()) ? &read : nullptr;
    // A batch form is read and checked before the lock too.
    QVector<OrvFormBody::Item> items;
    std::vector<NewJob> made;
    const bool begin = p == API_BACKUP_BEGIN_UPLOAD_URL;
    if (begin || p == API_BACKUP_NEGOTIATE_UPLOAD_URL) {
        QString problem;
        items = call.form.batch(problem);
        if (!problem.isEmpty())
            return error(400, kBadRequest, problem);
        if (begin) {
            // Checked here and not in beginUpload(), so that a large batch is gone through without
            // holding up the other calls.
            const OrvDoubleReply refused = checkBeginUpload(call, items, made);
            if (refused.status != 200)
                return refused;
        }
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    OrvDoubleReply reply = dispatch(call, input, items, made, lock);
    // uploadUrls() and completeUpload() may have released the lock themselves before writing their
    // answer; for the rest it is done here.
    if (lock.owns_lock())
        releaseLock(lock);
    if (!reply.document.isNull()) {
        // Works without the lock because the document holds its own values and does not refer to
        // the lists.
        reply.body = reply.document.toJson(QJsonDocument::Compact);
        reply.document = QJsonDocument();
    }
    return reply;
}

void OrvDoubleBackend::releaseLock(std::unique_lock<std::mutex>& lock)
{
    // Must be called with the lock held. The finished jobs are taken over under it and let go
    // after it, when this list goes out of scope, so the deletion of their part files does not
    // keep others waiting.
    std::vector<Job> retired;
    retired.swap(m_retiredJobs);
    lock.unlock();
    for (const Job& job : retired)
        dropTickets(job);
}

OrvDoubleReply OrvDoubleBackend::dispatch(const OrvDoubleCall& call, const OrvDoubleBatchInput* input,
                                          const QVector<OrvFormBody::Item>& items, std::vector<NewJob>& newJobs,
                                          std::unique_lock<std::mutex>& lock)
{
    // Called with the lock held. It is handed on only to the two calls that give it up on the way;
    // the others run under it from start to end. A path that fits none of these gets 404.
    const QString& p = call.path;
    if (p == API_USER_SIGNUP_URL) return signUp(call);
    if (p == API_USER_LOGIN_URL) return login(call);
    if (p == API_USER_LOGOUT_URL) return logout(call);
    if (p == API_USER_PING_URL) return ok();
    if (p == API_USER_FETCH_SPACE_URL) return fetchSpace(call);
    if (p == API_USER_DEVICES_URL) return devices(call);
    if (p == API_USER_ADD_DEVICE_URL) return addDevice(call);
    if (p == API_USER_CHANGE_PASSWORD) return changePassword(call);
    if (p == API_BACKUP_SNAPSHOT_DATES_URL) return snapshotDates(call);
    if (p == API_BACKUP_ADD_SHORTCUTS_URL) return addShortcuts(call);
    if (p == API_BACKUP_GET_SHORTCUTS_URL) return getShortcuts(call);
    if (p == API_BACKUP_DIR_STRUCT_URL || p == API_BACKUP_GET_FILES_URL) return listFiles(call);
    if (p == API_BACKUP_FILE_VERSIONS_URL) return fileVersions(call);
    if (p == API_SEARCH_SEARCH) return search(call);
    if (p == API_BACKUP_SNAPSHOT_START_URL) return snapshotStart(call);
    if (p == API_BACKUP_SNAPSHOT_COMPLETE_URL) return snapshotComplete(call);
    if (p == API_BACKUP_BEGIN_UPLOAD_URL) return beginUpload(call, newJobs);
    if (p == API_BACKUP_NEGOTIATE_UPLOAD_URL) return negotiateUpload(call, items);
    if (p == API_BACKUP_UPLOAD_URLS_URL) return uploadUrls(call, input, lock);
    if (p == API_BACKUP_COMPLETE_UPLOAD_URL) return completeUpload(call, input, lock);
    if (p == API_BACKUP_DOWNLOAD_FILE) return downloadFile(call);
    if (p == API_FILE_GROUPS_EXTENSIONS_URL) return fileGroups();
    if (p == API_DELETE_DIRECTORY) return deleteDirectory(call);
    if (p == API_DELETE_BATCH_OF_FILES) return deleteFiles(call);
    if (p == API_BACKEND_SETTINGS_URL) return settings();
    return error(404, kBadRequest, QStringLiteral("no such operation: %1").arg(p));
}

// ---------------------------------------------------------------- faults, counters, state

void OrvDoubleBackend::countFault(const QString& kind)
{
    // For callers outside that do not hold m_mutex. Methods already running under it raise
    // m_faults directly, as locking twice would block for good.
    std::lock_guard<std::mutex> guard(m_mutex);
    m_faults[kind] += 1;
}

void OrvDoubleBackend::countTrackingHit()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    ++m_trackingHits;
}

bool OrvDoubleBackend::chooseFault(const QString& salt, const OrvStorageTicket& ticket, int pct)
{
    if (pct <= 0)
        return false;
    std::lock_guard<std::mutex> guard(m_mutex);
    const auto job = m_jobs.constFind(ticket.jobId);
    // 0 when the job has gone; the choice then rests on the other values alone.
    const int seq = job == m_jobs.constEnd() ? 0 : job->seq; // not a copy of the job and its parts
    const QString key = QStringLiteral("%1/%2/%3/%4").arg(salt).arg(seq).arg(ticket.isSign).arg(ticket.part);
    // Counts the tries for the same part, so that a repeated upload draws a new number and does
    // not have to fail for ever.
    const int attempt = m_attempts[key]++;
    // Same seed, same order of jobs: the same parts fail, whatever the timing of the client.
    const QByteArray digest = QCryptographicHash::hash(
        QStringLiteral("%1/%2/%3").arg(m_options.seed).arg(key).arg(attempt).toUtf8(), QCryptographicHash::Sha256);
    // Two bytes of the digest make a number up to 65535, brought to 0..99. Bytes 1 and 44 give 300
    // and so 0, which is a fault for a pct of 1 or more; a pct of 100 hits each time.
    const quint32 roll = (quint32(uchar(digest[0])) << 8 | uchar(digest[1])) % 100;
    return int(roll) < pct;
}

QByteArray OrvDoubleBackend::stateJson()
{
    // Three mutexes are nested here, in the order m_mutex, session, hold. Other code that takes
    // two of them has to keep to this order.
    std::lock_guard<std::mutex> guard(m_mutex);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    int sessions = 0;
    const std::lock_guard<std::mutex> sessionsGuard(m_sessionMutex);
    for (const Session& s : qAsConst(m_sessions)) {
        if (s.expiresAtMs == 0 || now < s.expiresAtMs)
            ++sessions;
    }
    int committed = 0, open = 0;
    for (const Snapshot& s : qAsConst(m_snapshots))
        (s.open ? open : committed) += 1;
    int versions = 0;
    QStringList deltaPaths;
    for (const auto& shared : qAsConst(m_versions)) {
        const Version& v = *shared;
        versions += (v.committed && !v.deleted) ? 1 : 0;
        if (v.committed && !v.deleted && v.isDelta)
            deltaPaths.append(v.path);
    }
    QJsonObject faults;
    int total = 0;
    for (auto it = m_faults.constBegin(); it != m_faults.constEnd(); ++it) {
        faults.insert(it.key(), it.value());
        total += it.value();
    }
    // These are counted by the gateway storage and not in m_faults, so they are added to both the
    // list and the total.
    if (m_s3 && m_s3->expiredHandedOut() > 0) {
        faults.insert(QStringLiteral("s3_expired"), m_s3->expiredHandedOut());
        total += m_s3->expiredHandedOut();
    }
    QJsonObject object;
    object.insert(QStringLiteral("accounts"), m_accounts.size());
    object.insert(QStringLiteral("sessions"), sessions);
    object.insert(QStringLiteral("snapshots"), committed);
    object.insert(QStringLiteral("open_snapshots"), open);
    object.insert(QStringLiteral("versions"), versions);
    object.insert(QStringLiteral("jobs"), m_jobs.size());
    object.insert(QStringLiteral("parts"), m_partsStored);
    object.insert(QStringLiteral("part_bytes"), m_partBytesStored);
    object.insert(QStringLiteral("tracking_hits"), m_trackingHits);
    object.insert(QStringLiteral("add_device_calls"), m_addDeviceCalls);
    object.insert(QStringLiteral("snapshot_starts"), m_snapshotStarts);
    {
        const std::lock_guard<std::mutex> hold(m_holdMutex);
        object.insert(QStringLiteral("held_assemblies"), m_heldAssemblies);
    }
    object.insert(QStringLiteral("begin_upload_paths"), QJsonArray::fromStringList(m_beginUploadPaths));
    object.insert(QStringLiteral("delta_paths"), QJsonArray::fromStringList(deltaPaths));
    object.insert(QStringLiteral("faults_injected"), total);
    object.insert(QStringLiteral("faults"), faults);
    return json(object);
}

// ---------------------------------------------------------------- persistence

void OrvDoubleBackend::save()
{
    // Writes nothing itself: it marks the state as changed and wakes the saver. Callers mostly
    // hold m_mutex, so code holding m_saveMutex must not wait for m_mutex.
    bool wasDirty = false;
    {
        std::lock_guard<std::mutex> guard(m_saveMutex);
        wasDirty = m_dirty;
        m_dirty = true;
    }
    // The saver waits for the first change only; a wake-up per change (one per completed file)
    // cost a system call and a context switch each.
    if (!wasDirty)
        m_saveWake.notify_one();
}

void OrvDoubleBackend::saverLoop()
{
    // The requests come first: a large state's write takes a good part of a CPU, which a loaded
    // machine would otherwise take from the answers a client waits for.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), SAVER_NICE);
    std::unique_lock<std::mutex> guard(m_saveMutex);
    qint64 lastWriteMs = 0;
    while (!m_stopSaver) {
        m_saveWake.wait(guard, [this] { return m_dirty || m_stopSaver; });
        if (m_stopSaver)
            break;
        // Changes of the next moments go into the same write; a state that takes long to write is
        // written less often, so the saver's share of the double's time stays small.
        const qint64 delay = std::max<qint64>(SAVE_DELAY_MS, SAVE_TIME_FACTOR * lastWriteMs);
        // The condition looks at the stop flag alone, so further changes do not end the wait
        // early; they are simply part of the write that follows.
        m_saveWake.wait_for(guard, std::chrono::milliseconds(delay), [this] { return m_stopSaver; });
        if (m_stopSaver)
            break; // the destructor writes what is left
        // Cleared before the state is copied. A change made after this sets the flag again and
        // gets another round; cleared later, such a change could be forgotten.
        m_dirty = false;
        // Has to be released before m_mutex is locked: a call holding m_mutex may be in save(),
        // waiting for this one.
        guard.unlock();
        QElapsedTimer took;
        took.start();
        SavedState state;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            state = savedState();
        }
        writeStateFile(stateFile(state)); // the requests go on meanwhile
        {
            // Let go under the lock the changes take: a change then finds the chunks of the
            // version list no longer shared and the saver's reads of them done.
            std::lock_guard<std::mutex> lock(m_mutex);
            state = SavedState();
        }
        // Includes the two waits for m_mutex, so a busy double also makes the saver write less
        // often.
        lastWriteMs = took.elapsed();
        guard.lock();
    }
}

namespace {

// Integers as QJsonDocument writes them: exact up to 2^53, beyond that as the double they become.
void appendNumber(QByteArray& out, qint64 value)
{
    constexpr qint64 exact = qint64(1) << 53;
    if (value >= -exact && value <= exact)
        out += QByteArray::number(value);
    else
        out += OrvDoubleJsonText::value(QJsonValue(value));
}

} // namespace

// What QJsonDocument's indented form writes for the version as an item of an array under the
// root: members in key order, three levels in.
QByteArray OrvDoubleBackend::versionText(const Version& v)
{
    // The text has to match the form that the rest of the file is written in, blanks included. A
    // new member belongs at its place in the order of the keys and has to be read in load() as
    // well.
    QByteArray out;
    out.reserve(256 + 3 * (v.path.size() + v.owner.size()));
    out += "{\n";
    auto key = [&out](const char* name) {
        out += "            \"";
        out += name;
        out += "\": ";
    };
    auto string = [&](const char* name, const QString& value) {
        key(name);
        OrvDoubleJsonText::appendString(out, value);
        out += ",\n";
    };
    auto number = [&](const char* name, qint64 value) {
        key(name);
        appendNumber(out, value);
        out += ",\n";
    };
    auto boolean = [&](const char* name, bool value) {
        key(name);
        out += value ? "true,\n" : "false,\n";
    };
    string("base", v.baseVersion);
    boolean("committed", v.committed);
    number("ctime", qint64(v.creationDate));
    string("data", v.dataBlob);
    boolean("deleted", v.deleted);
    boolean("delta", v.isDelta);
    string("device", v.deviceId);
    string("full", v.fullBlob);
    string("id", v.id);
    string("md5", v.md5);
    number("mtime", qint64(v.modificationDate));
    string("owner", v.owner);
    string("path", v.path);
    string("sha256", v.sha256);
    string("sign", v.signBlob);
    number("size", v.size);
    // The last member is written apart, since the helpers above put a comma after each value.
    key("snapshot");
    appendNumber(out, qint64(v.snapshotDate));
    out += "\n        }";
    return out;
}

QByteArray OrvDoubleBackend::stateFile(const SavedState& state)
{
    // Uses m_versionTexts and m_statePass without a lock, so only one thread may be here at a
    // time: open() before the saver starts, then the saver, then the destructor after joining it.
    QJsonObject accounts;
    for (auto it = state.accounts.constBegin(); it != state.accounts.constEnd(); ++it) {
        QJsonObject a;
        a.insert(QStringLiteral("salt"), QString::fromLatin1(it->salt.toHex()));
        a.insert(QStringLiteral("hash"), QString::fromLatin1(it->hash.toHex()));
        a.insert(QStringLiteral("generation"), qint64(it->generation));
        a.insert(QStringLiteral("confirmed"), it->confirmed);
        accounts.insert(it.key(), a);
    }
    QJsonObject devices;
    for (auto owner = state.devices.constBegin(); owner != state.devices.constEnd(); ++owner) {
        QJsonObject list;
        for (auto d = owner->constBegin(); d != owner->constEnd(); ++d) {
            QJsonObject device;
            device.insert(QStringLiteral("name"), d->name);
            device.insert(QStringLiteral("shortcuts"), d->shortcuts);
            list.insert(d.key(), device);
        }
        devices.insert(owner.key(), list);
    }
    QJsonArray snapshots;
    for (const Snapshot& s : qAsConst(state.snapshots))
        snapshots.append(QJsonObject{{QStringLiteral("owner"), s.owner}, {QStringLiteral("device"), s.deviceId},
                                     {QStringLiteral("date"), qint64(s.date)}, {QStringLiteral("open"), s.open}});
    // The versions go in as texts made once each; the rest is small.
    ++m_statePass;
    QByteArray versions("[\n");
    // A guess of 512 bytes per version, capped at 2^30 so that the size fits an int.
    versions.reserve(int(std::min<qint64>(qint64(state.versions.size()) * 512, 1 << 30)));
    bool first = true;
    for (const auto& shared : qAsConst(state.versions)) {
        // Found by the version's address, which works because a changed version is a new object:
        // modify() copies it while the saver or this cache still shares it.
        VersionText& cached = m_versionTexts[shared.constData()];
        if (cached.pass == 0) {
            // The share held here keeps the object alive, so its address cannot be used again for
            // another version while the cached text stands for it.
            cached.version = shared;
            cached.text = versionText(*shared);
        }
        cached.pass = m_statePass;
        if (!first)
            versions += ",\n";
        first = false;
        versions += "        ";
        versions += cached.text;
    }
    versions += first ? "    ]" : "\n    ]";
    // Versions changed since (copied) or gone: their texts go.
    if (m_versionTexts.size() > state.versions.size()) {
        // Texts used just now carry the number of this pass; those with an older number belong to
        // versions that no longer exist in this form. With equal sizes there are none, and the
        // walk is skipped.
        for (auto it = m_versionTexts.begin(); it != m_versionTexts.end();)
            it = it->pass == m_statePass ? std::next(it) : m_versionTexts.erase(it);
    }
    QJsonObject sessions;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (auto it = state.sessions.constBegin(); it != state.sessions.constEnd(); ++it) {
        // Expired sessions are left out of the file but stay in memory until sessionEmail() meets
        // them.
        if (it->expiresAtMs == 0 || now < it->expiresAtMs)
            sessions.insert(it.key(), QJsonObject{{QStringLiteral("email"), it->email},
                                                  {QStringLiteral("expires_ms"), it->expiresAtMs}});
    }
    QJsonObject root;
    root.insert(QStringLiteral("secret"), QString::fromLatin1(state.secret.toHex()));
    root.insert(QStringLiteral("sessions"), sessions);
    root.insert(QStringLiteral("accounts"), accounts);
    root.insert(QStringLiteral("devices"), devices);
    root.insert(QStringLiteral("snapshots"), snapshots);
    // "versions" is the last key the document writes (keys go in order): it follows the rest.
    QByteArray text = QJsonDocument(root).toJson(QJsonDocument::Indented);
    // Takes off the closing brace with its line feeds so that another member can follow. The root
    // has members at this point, so the comma put next is right.
    text.chop(3); // "\n}\n"
    text.reserve(text.size() + versions.size() + 32);
    text += ",\n    \"versions\": ";
    text += versions;
    text += "\n}\n";
    return text;
}

void OrvDoubleBackend::writeStateFile(const QByteArray& content)
{
    // QSaveFile writes beside the old file and puts the new one in its place at commit(), so a
    // stop halfway leaves the previous state readable.
    QSaveFile file(m_options.dataDir + QStringLiteral("/state.json"));
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "orvbackend-double: cannot write state.json\n");
        return;
    }
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    file.write(content);
    // Fails also if the write before it failed. The message is all that happens: the next change
    // brings the next try.
    if (!file.commit())
        std::fprintf(stderr, "orvbackend-double: cannot write state.json\n");
}

bool OrvDoubleBackend::load(QString& error)
{
    QFile file(m_options.dataDir + QStringLiteral("/state.json"));
    // No file is a first start and no error. A file that is there but cannot be read or parsed
    // stops open(), before something could be written over it.
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1").arg(file.fileName());
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!doc.isObject()) {
        error = QStringLiteral("%1 is damaged: %2").arg(file.fileName(), parseError.errorString());
        return false;
    }
    const QJsonObject root = doc.object();
    m_secret = QByteArray::fromHex(root.value(QStringLiteral("secret")).toString().toLatin1());
    const QJsonObject accounts = root.value(QStringLiteral("accounts")).toObject();
    for (auto it = accounts.constBegin(); it != accounts.constEnd(); ++it) {
        const QJsonObject a = it.value().toObject();
        Account account;
        account.salt = QByteArray::fromHex(a.value(QStringLiteral("salt")).toString().toLatin1());
        account.hash = QByteArray::fromHex(a.value(QStringLiteral("hash")).toString().toLatin1());
        account.generation = quint32(a.value(QStringLiteral("generation")).toInt());
        // Files written before accounts needed confirming hold confirmed accounts only.
        account.confirmed = a.value(QStringLiteral("confirmed")).toBool(true);
        m_accounts.insert(it.key(), account);
    }
    const QJsonObject sessions = root.value(QStringLiteral("sessions")).toObject();
    for (auto it = sessions.constBegin(); it != sessions.constEnd(); ++it) {
        Session session;
        session.email = it.value().toObject().value(QStringLiteral("email")).toString();
        // Goes through a variant to get a 64-bit number: milliseconds since the epoch do not fit
        // an int.
        session.expiresAtMs = it.value().toObject().value(QStringLiteral("expires_ms")).toVariant().toLongLong();
        // Expired ones are refused anyway; sessions of removed accounts are no sessions.
        if (accounts.contains(session.email))
            m_sessions.insert(it.key(), session);
    }
    const QJsonObject devices = root.value(QStringLiteral("devices")).toObject();
    for (auto owner = devices.constBegin(); owner != devices.constEnd(); ++owner) {
        const QJsonObject list = owner.value().toObject();
        for (auto d = list.constBegin(); d != list.constEnd(); ++d) {
            Device device;
            device.name = d.value().toObject().value(QStringLiteral("name")).toString();
            device.shortcuts = d.value().toObject().value(QStringLiteral("shortcuts")).toObject();
            m_devices[owner.key()].insert(d.key(), device);
        }
    }
    for (const QJsonValue& value : root.value(QStringLiteral("snapshots")).toArray()) {
        const QJsonObject o = value.toObject();
        Snapshot s;
        s.owner = o.value(QStringLiteral("owner")).toString();
        s.deviceId = o.value(QStringLiteral("device")).toString();
        s.date = quint32(o.value(QStringLiteral("date")).toVariant().toUInt());
        // An open snapshot is still open after a restart, and the versions completed in it are
        // loaded with it. Jobs are not in the file, so uploads begun but not completed have to
        // start again from beginUpload().
        s.open = o.value(QStringLiteral("open")).toBool();
        m_snapshots.append(s);
    }
    // Also accepts an empty text, as a version may have no whole copy and no signature; the data
    // blob has to be there and is tested for that separately.
    static const QRegularExpression blobId(QStringLiteral("^[0-9a-f]*$"));
    for (const QJsonValue& value : root.value(QStringLiteral("versions")).toArray()) {
        const QJsonObject o = value.toObject();
        Version v;
        v.id = o.value(QStringLiteral("id")).toString();
        v.owner = o.value(QStringLiteral("owner")).toString();
        v.deviceId = o.value(QStringLiteral("device")).toString();
        v.path = o.value(QStringLiteral("path")).toString();
        v.snapshotDate = quint32(o.value(QStringLiteral("snapshot")).toVariant().toUInt());
        v.committed = o.value(QStringLiteral("committed")).toBool();
        v.deleted = o.value(QStringLiteral("deleted")).toBool();
        v.isDelta = o.value(QStringLiteral("delta")).toBool();
        v.dataBlob = o.value(QStringLiteral("data")).toString();
        v.fullBlob = o.value(QStringLiteral("full")).toString();
        v.baseVersion = o.value(QStringLiteral("base")).toString();
        v.signBlob = o.value(QStringLiteral("sign")).toString();
        v.size = o.value(QStringLiteral("size")).toVariant().toLongLong();
        v.md5 = o.value(QStringLiteral("md5")).toString();
        v.sha256 = o.value(QStringLiteral("sha256")).toString();
        v.modificationDate = o.value(QStringLiteral("mtime")).toVariant().toULongLong();
        v.creationDate = o.value(QStringLiteral("ctime")).toVariant().toULongLong();
        // Blob names become file names: accept only the hex ids this program makes.
        if (!blobId.match(v.dataBlob).hasMatch() || !blobId.match(v.fullBlob).hasMatch()
            || !blobId.match(v.signBlob).hasMatch() || v.dataBlob.isEmpty()) {
            error = QStringLiteral("state.json holds a version with a bad blob id");
            return false;
        }
        // Fills both indexes as it goes. The order of the file is the order of recording and has
        // to be kept, because latestVersion() takes a later place for a newer version.
        appendVersion(v);
    }
    return true;
}
