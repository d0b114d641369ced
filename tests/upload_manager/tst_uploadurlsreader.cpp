// The batch replies (begin_upload, negotiate_upload, upload_urls, complete_upload) read straight
// from their bytes and read through the JSON parse: whatever the direct reader takes, it reads
// exactly as the parse does; what it does not take is read by the parse.
#include <QtTest>

#include "communication/apperrorcodes.h"
#include "communication/backendreplyreader.h"
#include "communication/backendrequestid.h"

using R = BackendReplyReader;

namespace {

// Flattens the entries into one line, so that two reads compare as strings and a failed comparison
// shows both. Job "a" with address "u" under key "1" gives a{1(1):u[]}. An "s" before the key
// marks a signature address, and a "!" before the colon an address that could not be read. Key and
// part are both written because they can differ: key "01" is part 1, and key "x" is part 0.
QString describe(const QVector<R::UploadUrlsEntry>& entries)
{
    QStringList out;
    for (const R::UploadUrlsEntry& entry : entries) {
        QStringList addresses;
        // File addresses come first and signature addresses second, whichever of the two the body
        // gives first, so the order of the members does not show in the text.
        for (const bool sign : {false, true}) {
            for (const R::PartAddress& a : sign ? entry.signUrls : entry.urls) {
                QStringList headers;
                for (auto it = a.headers.cbegin(); it != a.headers.cend(); ++it)
                    headers << it.key() + '=' + it.value().toString() + '/' + it.value().typeName();
                // The address goes in with the last arg() call, which replaces %4, %5 and %6 in a
                // single pass. Put in by an earlier call, an address holding "%2F", as longUrl
                // below does, would have its "%2" taken for a place marker. The type name after
                // each header value sets apart values that print alike but differ in type.
                addresses << QStringLiteral("%1%2(%3)%4:%5[%6]")
                                 .arg(sign ? "s" : "", a.key)
                                 .arg(a.part)
                                 .arg(a.readable ? "" : "!", a.url, headers.join(';'));
            }
        }
        out << entry.jobId + '{' + addresses.join(' ') + '}';
    }
    // No entries give an empty string, whether the batch was empty or the reply unreadable. Only
    // the flag for the direct read tells those two apart, so the tests compare it separately.
    return out.join(QStringLiteral(", "));
}

// Writes code:job, then "/delta" for a delta, a space if the signature's address was readable, the
// address, and the headers in brackets. The space matters when the address is empty: "0:a/delta
// []" is an address object without uri, "0:a/delta[]" one that is a number or absent.
QString describe(const QVector<R::BeginUploadEntry>& entries)
{
    QStringList out;
    for (const R::BeginUploadEntry& entry : entries) {
        QStringList headers;
        for (auto it = entry.signHeaders.cbegin(); it != entry.signHeaders.cend(); ++it)
            headers << it.key() + '=' + it.value().toString() + '/' + it.value().typeName();
        out << QStringLiteral("%1:%2%3%4%5[%6]")
                   .arg(entry.code)
                   .arg(entry.jobId, entry.delta ? "/delta" : "", entry.signReadable ? " " : "", entry.signUrl,
                        headers.join(';'));
    }
    return out.join(QStringLiteral(", "));
}

// Writes code:flags/part size/signature part size, with "i", "m" and "s" for the flags that are
// set. A job with all three flags and sizes 5 and 70 reads "0:ims/5/70", a refused job without
// sizes "502013:/0/0".
QString describe(const QVector<R::UploadParams>& entries)
{
    QStringList out;
    for (const R::UploadParams& entry : entries)
        out << QStringLiteral("%1:%2%3%4/%5/%6")
                   .arg(entry.code)
                   .arg(entry.ignoreDelta ? "i" : "", entry.isMultipart ? "m" : "", entry.signIsMultipart ? "s" : "")
                   .arg(entry.partSize)
                   .arg(entry.signPartSize);
    return out.join(QStringLiteral(", "));
}

// Only the code is compared here. A difference in the job id of a completed job shows in the flag
// for the direct read at most, not in this text.
QString describe(const QVector<R::CompleteEntry>& entries)
{
    QStringList out;
    for (const R::CompleteEntry& entry : entries)
        out << QString::number(entry.code);
    return out.join(QStringLiteral(", "));
}

// One body read in three ways, each result already turned into text, so that the tests need not
// know the entry type.
struct Read
{
    // Whether the direct reader took the body. If it did not, directRead has to be empty.
    bool direct = false;
    QString directRead;
    QString parsed;
    bool keptDirect = false; // what the kept read (the arrival check's and the caller's) says
    QString keptRead;
};

// Runs the direct reader, the parse and the kept read on the same bytes. Each entry type needs its
// own describe() overload.
template <typename Entry>
Read readAs(const QByteArray& body)
{
    Read read;
    // The list starts with one default entry, so that a reader which refuses a body without
    // clearing the list, or appends to what is there, shows up as an extra entry in directRead.
    QVector<Entry> direct{Entry()};
    read.direct = R::batchEntriesDirect(body, direct);
    read.directRead = describe(direct);
    read.parsed = describe(R::batchEntriesParsed<Entry>(body));
    read.keptRead = describe(R::batchEntries<Entry>(body, &read.keptDirect));
    return read;
}

// By the request whose reply it is.
Read readBoth(int kind, const QByteArray& body)
{
    // The entry type is a template argument and has to be chosen in code, while the test tables
    // hold the request as a number. A kind other than the three named is read as upload_urls.
    switch (kind) {
    case BackendRequestId::BackupBeginUpload: return readAs<R::BeginUploadEntry>(body);
    case BackendRequestId::BackupUploadParams: return readAs<R::UploadParams>(body);
    case BackendRequestId::BackupCompleteUpload: return readAs<R::CompleteEntry>(body);
    default: return readAs<R::UploadUrlsEntry>(body);
    }
}

// Held as int because the "kind" column of the tables is an int, and QFETCH requires the very type
// the column was declared with.
const int BEGIN = BackendRequestId::BackupBeginUpload;
const int NEGOTIATE = BackendRequestId::BackupUploadParams;
const int URLS = BackendRequestId::BackupUploadUrls;
const int COMPLETE = BackendRequestId::BackupCompleteUpload;
// As text, since describe() writes codes in decimal and the expected strings are joined from it.
const QString MALFORMED = QString::number(AppErrorCode::MalformedReply);

// A small file's pass as the back end answers it, and a multi-part one with addresses as objects.
// No byte of them changed makes a key repeat an earlier one that holds an object or a list: Qt's
// parse does not free such a value it drops.
const QByteArray SMALL_FILE = R"({"batch":[{"job_id":"1f0c-a","urls":{"1":"http://127.0.0.1:4000/s/t1?k=v"},)"
                              R"("sign_urls":{"1":"http://127.0.0.1:4000/s/t2"}}]})";
// Spaces, tabs and line ends between the tokens, sign_urls ahead of urls, and headers out of
// alphabetical order, all of which the direct reader has to take. The header "E" has an empty list
// and must be missing from the result, while "Ab" must come out as "1,2".
const QByteArray WITH_HEADERS =
    "{ \"batch\" : [\n {\"sign_urls\":{\"1\":{\"headers\":{\"Xyz\":[\"v\"],\"Ab\":[\"1\",\"2\"],\"E\":[]},"
    "\"uri\":\"http://h/s1\"}},\"job_id\":\"b\",\"urls\":{\"1\":\"http://h/1\",\"2\":\"http://h/2\","
    "\"3\":{\"uri\":\"http://h/3\"}}},\r\n\t{\"job_id\":\"c\"} ] }";
// The other batch replies as the back end writes them: a new file, one the back end has, a delta
// with its signature's address as an object and as text; accepted jobs of one part and of many,
// and a refused one; completed jobs.
const QByteArray BEGIN_BATCH = R"({"batch":[{"code":0,"job_id":"a1","mode":"complete"},{"code":502013},)"
                               R"({"code":0,"job_id":"d1","mode":"delta","sign":{"headers":{"X-K":["k1"]},)"
                               R"("uri":"http://127.0.0.1:4000/s/t3"}},{"code":0,"job_id":"d2","mode":"delta","sign":"http://h/t"}]})";
// The refused job carries neither flags nor sizes, so its entry has to come out with the defaults,
// false and 0.
const QByteArray NEGOTIATE_BATCH =
    R"({"batch":[{"code":0,"ignore_delta":false,"is_multipart":false,"job_id":"a1","part_size":8388608,)"
    R"("sign_is_multipart":false,"sign_part_size":8388608},{"code":0,"ignore_delta":true,"is_multipart":true,)"
    R"("job_id":"a2","part_size":5,"sign_is_multipart":true,"sign_part_size":70},{"code":502013,"job_id":"b"}]})";
const QByteArray COMPLETE_BATCH = R"({"batch":[{"code":0,"job_id":"a1"},{"code":502013,"job_id":"b2"}]})";

} // namespace

// Qt Test runs each slot once for every row its _data companion adds. The tables give chosen
// bodies with their expected text, and the damaged replies compare the readers with each other,
// with no expected text.
class TestUploadUrlsReader : public QObject
{
    Q_OBJECT
private slots:
    void readersAgree_data();
    void readersAgree();
    void readersAgreeOnDamagedReplies_data();
    void readersAgreeOnDamagedReplies();
    void checkAndReadAgree_data();
    void checkAndReadAgree();
};

void TestUploadUrlsReader::readersAgree_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("body");
    // "direct" tells whether the direct reader must take the body or must leave it to the parse.
    // "read" is what the parse gives in either case, so a row pins both the result and the way it
    // is reached.
    QTest::addColumn<bool>("direct");
    QTest::addColumn<QString>("read");
    QTest::newRow("small file") << URLS << SMALL_FILE << true
                                << "1f0c-a{1(1):http://127.0.0.1:4000/s/t1?k=v[] s1(1):http://127.0.0.1:4000/s/t2[]}";
    QTest::newRow("objects, headers joined, empty list left out, spaces") << URLS
        << WITH_HEADERS << true
        << "b{1(1):http://h/1[] 2(2):http://h/2[] 3(3):http://h/3[] "
           "s1(1):http://h/s1[Ab=1,2/QString;Xyz=v/QString]}, c{}";
    QTest::newRow("empty batch") << URLS << QByteArray(R"({"batch":[]})") << true << QString();
    // One entry with an empty job id and no addresses reads "{}", unlike the empty batch above,
    // which reads as an empty string.
    QTest::newRow("empty address lists") << URLS << QByteArray(R"({"batch":[{"job_id":"","urls":{},"sign_urls":{}}]})")
                                         << true << "{}";
    // Left to the parse, which reads them as it always did.
    QTest::newRow("part keys out of the parse's order") << URLS << QByteArray(R"({"batch":[{"job_id":"a","urls":{"9":"x","10":"y"}}]})")
                                                       << false << "a{10(10):y[] 9(9):x[]}";
    // The parse hands out keys in the order of their text, not of the body: "1" before "2" here,
    // and "10" before "9" in the row above. Entries taken straight from such bytes would come in
    // another order than the parsed ones.
    QTest::newRow("part keys given backwards") << URLS << QByteArray(R"({"batch":[{"job_id":"a","urls":{"2":"x","1":"y"}}]})")
                                               << false << "a{1(1):y[] 2(2):x[]}";
    // Of a repeated key the parse keeps the last value, here "y". The same holds for the repeated
    // job id, header, mode and code below.
    QTest::newRow("repeated part key") << URLS << QByteArray(R"({"batch":[{"job_id":"a","urls":{"1":"x","1":"y"}}]})") << false
                                       << "a{1(1):y[]}";
    QTest::newRow("repeated job id") << URLS << QByteArray(R"({"batch":[{"job_id":"a","job_id":"b"}]})") << false << "b{}";
    // The first one not a list: Qt's parse does not free a list it drops for a later key.
    QTest::newRow("repeated header") << URLS << QByteArray(R"({"batch":[{"job_id":"a","urls":{"1":{"uri":"u","headers":{"H":"1","H":["2"]}}}}]})")
                                     << false << "a{1(1):u[H=2/QString]}";
    // The parse keeps such keys as they are and only the part number suffers: "01" becomes part 1
    // and "x" part 0.
    QTest::newRow("key not a part number") << URLS << QByteArray(R"({"batch":[{"job_id":"a","urls":{"x":"u","01":"v"}}]})")
                                           << false << "a{01(1):v[] x(0):u[]}";
    // 4294967296 is 2^32, one more than 32 bits can hold. The part becomes 0 while the key keeps
    // its text.
    QTest::newRow("part past 32 bits") << URLS << QByteArray(R"({"batch":[{"job_id":"a","urls":{"4294967296":"u"}}]})") << false
                                       << "a{4294967296(0):u[]}";
    // The parse turns a number given as job id into its text, "7".
    QTest::newRow("job id a number") << URLS << QByteArray(R"({"batch":[{"job_id":7,"urls":{"1":"u"}}]})") << false << "7{1(1):u[]}";
    QTest::newRow("without job id") << URLS << QByteArray(R"({"batch":[{"urls":{"1":"u"}}]})") << false << "{1(1):u[]}";
    QTest::newRow("escaped text") << URLS << QByteArray(R"({"batch":[{"job_id":"a","urls":{"1":"http:\/\/h\/\u00e9"}}]})") << false
                                  << QString::fromUtf8("a{1(1):http://h/\xc3\xa9[]}");
    // Texts longer than a few words: checked a word at a time, the rest a byte at a time.
    const QByteArray longUrl = "http://127.0.0.1:4000/storage/0123456789abcdef0123456789abcdef?X-Sig=ab~c_d-e.f%2F";
    // Puts the address into the body byte for byte, without escaping, so the rows below decide
    // exactly which raw bytes the readers meet.
    const auto withUrl = [](const QByteArray& url) {
        return R"({"batch":[{"job_id":"j","urls":{"1":")" + url + R"("}}]})";
    };
    QTest::newRow("long address") << URLS << withUrl(longUrl) << true
                                  << "j{1(1):" + QString::fromLatin1(longUrl) + "[]}";
    // 0x1f is the highest control character, just below the space. The parse takes it inside a
    // text and keeps it, so the expected text holds the same byte, but the direct reader has to
    // refuse it.
    QByteArray controlInWord = longUrl;
    controlInWord[33] = '\x1f';
    QTest::newRow("control character within a whole word") << URLS << withUrl(controlInWord) << false
                                                           << "j{1(1):" + QString::fromLatin1(controlInWord) + "[]}";
    QByteArray delInWord = longUrl;
    delInWord[10] = '\x7f';
    QTest::newRow("DEL within a whole word") << URLS << withUrl(delInWord) << false
                                             << "j{1(1):" + QString::fromLatin1(delInWord) + "[]}";
    // The address has 82 bytes, 83 with the DEL. Whole words of 4 or 8 bytes counted from its
    // start leave 3 bytes over, so the DEL is among the bytes checked singly.
    const QByteArray delAtEnd = longUrl + "\x7f";
    QTest::newRow("DEL among the last bytes") << URLS << withUrl(delAtEnd) << false
                                              << "j{1(1):" + QString::fromLatin1(delAtEnd) + "[]}";
    // The two bytes c3 a9 are a single character, so the expected text is decoded as UTF-8.
    // Decoded as Latin-1, as in the rows above, it would hold two characters.
    const QByteArray beyondAscii = longUrl.left(20) + "\xc3\xa9" + longUrl.mid(20);
    QTest::newRow("UTF-8 within a whole word") << URLS << withUrl(beyondAscii) << false
                                               << "j{1(1):" + QString::fromUtf8(beyondAscii) + "[]}";
    // The body holds a backslash and a slash, which the parse reads as one slash. That is why the
    // expected text is put together anew and not taken from escapedInWord.
    const QByteArray escapedInWord = longUrl.left(40) + "\\/" + longUrl.mid(40);
    QTest::newRow("escape within a whole word") << URLS << withUrl(escapedInWord) << false
                                                << "j{1(1):" + QString::fromLatin1(longUrl.left(40) + "/" + longUrl.mid(40)) + "[]}";
    // A number counts as unreadable and gets the "!". The object without uri in the next row
    // counts as readable with an empty address.
    QTest::newRow("address a number") << URLS << QByteArray(R"({"batch":[{"job_id":"a","urls":{"1":5}}]})") << false << "a{1(1)!:[]}";
    QTest::newRow("address object without uri") << URLS << QByteArray(R"({"batch":[{"job_id":"a","urls":{"1":{}}}]})") << false
                                                << "a{1(1):[]}";
    // Header values are expected as lists. The parse drops this header but still reads the address
    // beside it.
    QTest::newRow("header value text, not a list") << URLS << QByteArray(R"({"batch":[{"job_id":"a","urls":{"1":{"uri":"u","headers":{"H":"1"}}}}]})")
                                                   << false << "a{1(1):u[]}";
    // A member the direct reader does not know makes it leave the whole reply to the parse, which
    // passes over it.
    QTest::newRow("other member") << URLS << QByteArray(R"({"batch":[{"job_id":"a","code":0}],"n":1})") << false << "a{}";
    // The parse gives an empty entry for the number and does not skip it, so the entries after it
    // keep their place in the batch.
    QTest::newRow("entry not an object") << URLS << QByteArray(R"({"batch":[1,{"job_id":"a"}]})") << false << "{}, a{}";
    QTest::newRow("urls not an object") << URLS << QByteArray(R"({"batch":[{"job_id":"a","urls":["u"]}]})") << false << "a{}";
    QTest::newRow("batch not a list") << URLS << QByteArray(R"({"batch":{}})") << false << QString();
    // This row and the next two are no valid JSON as a whole. The parse then gives no entries at
    // all, not even the ones complete before the damage.
    QTest::newRow("trailing garbage") << URLS << SMALL_FILE + "x" << false << QString();
    QTest::newRow("trailing comma") << URLS << QByteArray(R"({"batch":[{"job_id":"a"},]})") << false << QString();
    QTest::newRow("cut short") << URLS << SMALL_FILE.left(SMALL_FILE.size() - 1) << false << QString();
    QTest::newRow("top level a list") << URLS << QByteArray(R"([{"batch":[]}])") << false << QString();
    QTest::newRow("empty body") << URLS << QByteArray() << false << QString();
    // begin_upload.
    QTest::newRow("begin: as the back end writes it")
        << BEGIN << BEGIN_BATCH << true
        << "0:a1[], 502013:[], 0:d1/delta http://127.0.0.1:4000/s/t3[X-K=k1/QString], 0:d2/delta http://h/t[]";
    QTest::newRow("begin: members in another order, spaces")
        << BEGIN << QByteArray(" {\"batch\" :[ {\"sign\" : \"u\" ,\"mode\":\"delta\",\"job_id\":\"x\",\"code\": 7 } ]}\n")
        << true << "7:x/delta u[]";
    // An address given with another mode than "delta" is ignored by both readers, so the text ends
    // in "[]" without the space.
    QTest::newRow("begin: no address read but for a delta")
        << BEGIN << QByteArray(R"({"batch":[{"code":0,"job_id":"a","mode":"complete","sign":"u"}]})") << true << "0:a[]";
    QTest::newRow("begin: a delta without address") << BEGIN << QByteArray(R"({"batch":[{"code":0,"job_id":"a","mode":"delta"}]})")
                                                    << true << "0:a/delta[]";
    // 4294967295 is 2^32 - 1, the largest code that fits 32 bits. The entry has no job id, which
    // the direct reader accepts here but not for negotiate_upload.
    QTest::newRow("begin: largest code") << BEGIN << QByteArray(R"({"batch":[{"code":4294967295}]})") << true
                                         << "4294967295:[]";
    QTest::newRow("begin: address a number") << BEGIN
                                             << QByteArray(R"({"batch":[{"code":0,"job_id":"a","mode":"delta","sign":5}]})")
                                             << false << "0:a/delta[]";
    QTest::newRow("begin: address object without uri")
        << BEGIN << QByteArray(R"({"batch":[{"code":0,"job_id":"a","mode":"delta","sign":{}}]})") << false
        << "0:a/delta []";
    QTest::newRow("begin: code as text") << BEGIN << QByteArray(R"({"batch":[{"code":"12"}]})") << false << "12:[]";
    // The parse reads 3.0 as the whole number 3. A number with a point or an exponent is left to
    // it even when its value is whole.
    QTest::newRow("begin: code fractional") << BEGIN << QByteArray(R"({"batch":[{"code":3.0}]})") << false << "3:[]";
    QTest::newRow("begin: code with exponent") << BEGIN << QByteArray(R"({"batch":[{"code":1e3}]})") << false
                                               << "1000:[]";
    // A code that is no 32-bit number is no success.
    QTest::newRow("begin: code negative") << BEGIN << QByteArray(R"({"batch":[{"code":-1}]})") << false
                                          << MALFORMED + ":[]";
    // A missing code is read as 0, whereas a code that is there but is no 32-bit number is read as
    // MALFORMED.
    QTest::newRow("begin: without code") << BEGIN << QByteArray(R"({"batch":[{"job_id":"a","mode":"complete"}]})")
                                         << false << "0:a[]";
    QTest::newRow("begin: job id a number") << BEGIN << QByteArray(R"({"batch":[{"code":0,"job_id":12}]})") << false
                                            << "0:12[]";
    QTest::newRow("begin: mode repeated") << BEGIN
                                          << QByteArray(R"({"batch":[{"code":0,"mode":"complete","mode":"delta"}]})")
                                          << false << "0:/delta[]";
    // JSON allows no leading zero, so the whole reply fails to parse and there is no entry, not
    // one with code 1.
    QTest::newRow("begin: code with leading zero") << BEGIN << QByteArray(R"({"batch":[{"code":01}]})") << false
                                                   << QString();
    QTest::newRow("begin: code true") << BEGIN << QByteArray(R"({"batch":[{"code":true}]})") << false << "1:[]";
    // negotiate_upload.
    QTest::newRow("negotiate: as the back end writes it")
        << NEGOTIATE << NEGOTIATE_BATCH << true << "0:/8388608/8388608, 0:ims/5/70, 502013:/0/0";
    // A size past 32 bits is read as 0, not as an error the way a code is: 4294967296 gives 0,
    // while 4294967295 is kept. The direct reader takes sizes of up to 15 digits and has to bring
    // them to the same result as the parse.
    QTest::newRow("negotiate: a size of 0, past 32 bits, of 15 digits")
        << NEGOTIATE
        << QByteArray(R"({"batch":[{"job_id":"a","code":0,"part_size":0,"sign_part_size":4294967296},)"
                      R"({"job_id":"b","code":0,"part_size":999999999999999,"sign_part_size":4294967295}]})")
        << true << "0:/0/0, 0:/0/4294967295";
    // One digit more than in the row above, and the direct reader leaves it to the parse. A double
    // holds every whole number exactly up to 2^53, which is 9007199254740992, so numbers of 15
    // digits are exact but not all of 16.
    QTest::newRow("negotiate: a size of 16 digits")
        << NEGOTIATE << QByteArray(R"({"batch":[{"job_id":"a","code":0,"part_size":1000000000000000}]})") << false
        << "0:/0/0";
    QTest::newRow("negotiate: size as text") << NEGOTIATE
                                             << QByteArray(R"({"batch":[{"job_id":"a","code":0,"part_size":"64"}]})")
                                             << false << "0:/64/0";
    QTest::newRow("negotiate: size negative") << NEGOTIATE
                                              << QByteArray(R"({"batch":[{"job_id":"a","code":0,"part_size":-64}]})")
                                              << false << "0:/0/0";
    // The parse converts other types: 1 and "true" set a flag and 0 clears it, which gives "im"
    // without the "s".
    QTest::newRow("negotiate: flags as numbers and text")
        << NEGOTIATE
        << QByteArray(R"({"batch":[{"job_id":"a","code":0,"ignore_delta":1,"is_multipart":"true","sign_is_multipart":0}]})")
        << false << "0:im/0/0";
    QTest::newRow("negotiate: flag null") << NEGOTIATE
                                          << QByteArray(R"({"batch":[{"job_id":"a","code":0,"is_multipart":null}]})")
                                          << false << "0:/0/0";
    // The result is the same with or without the job id, but for this reply the direct reader
    // insists on one.
    QTest::newRow("negotiate: without job id") << NEGOTIATE << QByteArray(R"({"batch":[{"code":502013}]})") << false
                                               << "502013:/0/0";
    QTest::newRow("negotiate: without code") << NEGOTIATE << QByteArray(R"({"batch":[{"job_id":"a"}]})") << false
                                             << "0:/0/0";
    QTest::newRow("negotiate: other member") << NEGOTIATE
                                             << QByteArray(R"({"batch":[{"job_id":"a","code":0,"uri":"u"}]})")
                                             << false << "0:/0/0";
    QTest::newRow("negotiate: flag cut") << NEGOTIATE << QByteArray(R"({"batch":[{"job_id":"a","code":0,"is_multipart":tru}]})")
                                         << false << QString();
    // complete_upload.
    QTest::newRow("complete: as the back end writes it") << COMPLETE << COMPLETE_BATCH << true << "0, 502013";
    QTest::newRow("complete: code first") << COMPLETE << QByteArray(R"({"batch":[{"code":5,"job_id":"a"}]})") << true
                                          << "5";
    QTest::newRow("complete: code past 32 bits")
        << COMPLETE << QByteArray(R"({"batch":[{"job_id":"a","code":4294967296}]})") << false << MALFORMED;
    // Unlike 3.0 above, 0.5 is no whole number. It must not be cut down to 0, which is the code of
    // an accepted job.
    QTest::newRow("complete: code fractional") << COMPLETE << QByteArray(R"({"batch":[{"job_id":"a","code":0.5}]})")
                                               << false << MALFORMED;
    QTest::newRow("complete: code as text past 32 bits")
        << COMPLETE << QByteArray(R"({"batch":[{"job_id":"a","code":"4294967296"}]})") << false << MALFORMED;
    QTest::newRow("complete: code as text, no number")
        << COMPLETE << QByteArray(R"({"batch":[{"job_id":"a","code":"ok"}]})") << false << MALFORMED;
    QTest::newRow("complete: code as text") << COMPLETE << QByteArray(R"({"batch":[{"job_id":"a","code":"7"}]})")
                                            << false << "7";
    QTest::newRow("complete: without code") << COMPLETE << QByteArray(R"({"batch":[{"job_id":"a"}]})") << false << "0";
    QTest::newRow("complete: code repeated") << COMPLETE
                                             << QByteArray(R"({"batch":[{"job_id":"a","code":1,"code":2}]})") << false
                                             << "2";
    QTest::newRow("complete: escaped job id") << COMPLETE
                                              << QByteArray(R"({"batch":[{"job_id":"a\"b","code":3}]})") << false << "3";
    QTest::newRow("complete: entry not an object") << COMPLETE << QByteArray(R"({"batch":[3]})") << false << "0";
    QTest::newRow("complete: empty batch") << COMPLETE << QByteArray(R"({"batch":[]})") << true << QString();
    // The expected text is empty for a taken empty batch too, so in this row and the next only the
    // "direct" column shows that the reply was left to the parse.
    QTest::newRow("complete: other member beside batch")
        << COMPLETE << QByteArray(R"({"batch":[],"more":true})") << false << QString();
    QTest::newRow("complete: batch repeated") << COMPLETE << QByteArray(R"({"batch":[],"batch":[]})") << false
                                              << QString();
    QTest::newRow("complete: cut short") << COMPLETE << COMPLETE_BATCH.left(COMPLETE_BATCH.size() - 2) << false
                                         << QString();
    // A page in place of the reply is no JSON and has to give no entries.
    QTest::newRow("complete: portal page") << COMPLETE << QByteArray("<html>sign in</html>") << false << QString();
}

void TestUploadUrlsReader::readersAgree()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, body);
    QFETCH(bool, direct);
    QFETCH(QString, read);
    const Read both = readBoth(kind, body);
    // The parse is checked first, as the reference the other reads are held against. If it fails
    // here, the row's expectation and the parse disagree, whatever the direct reader does.
    QCOMPARE(both.parsed, read);
    QCOMPARE(both.direct, direct);
    // On a refusal this is also the check that the default entry readAs() put into the list is
    // gone.
    QCOMPARE(both.directRead, direct ? read : QString());
    QCOMPARE(both.keptRead, read);
    QCOMPARE(both.keptDirect, direct);
}

void TestUploadUrlsReader::readersAgreeOnDamagedReplies_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("body");
    // The lower limit keeps the test from passing emptily: a direct reader that refused every body
    // would never disagree with the parse.
    QTest::addColumn<int>("least"); // of the damaged replies taken by the direct reader
    QTest::newRow("upload_urls: small file") << URLS << SMALL_FILE << SMALL_FILE.size();
    QTest::newRow("upload_urls: objects and headers") << URLS << WITH_HEADERS << WITH_HEADERS.size();
    QTest::newRow("begin_upload") << BEGIN << BEGIN_BATCH << BEGIN_BATCH.size();
    // Mostly names and numbers, fewer texts.
    QTest::newRow("negotiate_upload") << NEGOTIATE << NEGOTIATE_BATCH << NEGOTIATE_BATCH.size() / 2;
    QTest::newRow("complete_upload") << COMPLETE << COMPLETE_BATCH << COMPLETE_BATCH.size();
}

// Every cut of a reply and every byte of it replaced by others, among them the ones that shape
// JSON: the direct reader takes only what the parse reads the same, and the arrival check takes
// what either reader took.
void TestUploadUrlsReader::readersAgreeOnDamagedReplies()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, body);
    QFETCH(int, least);
    int taken = 0;
    int tried = 0;
    // Returns false once a failure is recorded. QTest::qFail() only records it and does not leave
    // the test, and the QFAIL macro cannot be used here because it contains a plain return, so the
    // loops below have to stop by themselves.
    const auto check = [&](const QByteArray& bytes, const QByteArray& how) {
        ++tried;
        const Read both = readBoth(kind, bytes);
        // Worked out from the parsed document alone, apart from the entries and the arrival check,
        // so that both can be measured against it.
        const bool isBatch = R::document(bytes).object().value(QStringLiteral("batch")).isArray();
        const quint32 checked = AppErrorCode::checkSuccessBody(quint16(kind), bytes);
        // Fails in two cases: the arrival check disagrees with whether "batch" is a list, or the
        // direct reader took a body in which it is not.
        if (checked != (isBatch ? AppErrorCode::NoError : AppErrorCode::MalformedReply) || (both.direct && !isBatch)) {
            QTest::qFail(qPrintable(QStringLiteral("checked %1, %2").arg(checked).arg(QString::fromLatin1(how))), __FILE__,
                         __LINE__);
            return false;
        }
        // Compared before the refusals are sorted out, because the kept read has to equal the
        // parse whether or not the direct reader took the body.
        if (both.keptRead != both.parsed) {
            QTest::qFail(qPrintable("kept read differs, " + how), __FILE__, __LINE__);
            return false;
        }
        if (!both.direct) {
            if (both.directRead.isEmpty())
                return true;
            QTest::qFail(qPrintable("refused but read, " + how), __FILE__, __LINE__);
            return false;
        }
        // Counts only bodies the direct reader took, for the comparison with "least" at the end.
        ++taken;
        if (both.directRead == both.parsed)
            return true;
        QTest::qFail(qPrintable(QStringLiteral("%1: direct %2, parsed %3").arg(QString::fromLatin1(how), both.directRead, both.parsed)),
                     __FILE__, __LINE__);
        return false;
    };
    // Runs from the empty body at 0 up to and including the full size, which is the undamaged
    // reply.
    for (int cut = 0; cut <= body.size(); ++cut) {
        if (!check(body.left(cut), "cut at " + QByteArray::number(cut)))
            return;
    }
    // The length is given because the first byte is 0. Without it the constructor would stop there
    // and the list would be empty.
    const QByteArray replacements("\x00\x01\x1f \t\n\"\\{}[]:,019x\x7f\x80\xff", 22);
    for (int at = 0; at < body.size(); ++at) {
        QByteArray by = replacements;
        by.append(char(body.at(at) ^ 0x01));
        for (const char c : by) {
            // A fresh copy for every replacement, so that exactly one place is touched at a time.
            // Where the replacement equals the byte already there, the reply is tried whole and
            // counts as taken.
            QByteArray bytes = body;
            bytes[at] = c;
            if (!check(bytes, "byte " + QByteArray::number(at) + " = " + QByteArray::number(uchar(c))))
                return;
        }
    }
    // The whole reply, and with it many a replaced byte inside a text or a number, is taken.
    QVERIFY2(taken > least, qPrintable(QStringLiteral("%1 of %2 taken").arg(taken).arg(tried)));
}

void TestUploadUrlsReader::checkAndReadAgree_data()
{
    // The same rows serve both tests. The "direct" column is not fetched here, since the outcome
    // must not depend on which reader took the body.
    readersAgree_data();
}

// The arrival check takes exactly the replies whose "batch" is a list, whichever reader read them,
// also with another reply's read kept from before.
void TestUploadUrlsReader::checkAndReadAgree()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, body);
    QFETCH(QString, read);
    // These two reads leave other bodies as the last ones read for this kind. If a kept result
    // were handed out without regard to the bytes, the check or the read below would answer for
    // the wrong reply.
    readBoth(kind, SMALL_FILE);
    readBoth(kind, COMPLETE_BATCH);
    const QJsonValue batch = R::document(body).object().value(QStringLiteral("batch"));
    const quint32 expected = batch.isArray() ? AppErrorCode::NoError : AppErrorCode::MalformedReply;
    // The arrival check comes before the read of the same body, so the read after it may meet what
    // the check kept. The damaged replies go through in the opposite order, read first and check
    // second.
    QCOMPARE(AppErrorCode::checkSuccessBody(quint16(kind), body), expected);
    QCOMPARE(readBoth(kind, body).keptRead, read);
}

// Runs on a QCoreApplication, so the test needs no display. The moc file is included below because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestUploadUrlsReader)
#include "tst_uploadurlsreader.moc"
