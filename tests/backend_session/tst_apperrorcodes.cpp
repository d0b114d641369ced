/*
 * Checks how replies become application error codes and how their JSON bodies are read. Each _data
 * function fills the table for the test of the same name, which runs once per row. The body tests
 * call AppErrorCode::checkSuccessBody and then BackendReplyReader, the order in which one parse
 * can serve both, and put other bytes before or between to show that no earlier result leaks
 * through. One test does the same on several threads at once, with bodies of equal length.
 */
#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

#include "communication/apperrorcodes.h"
#include "communication/backendreplyreader.h"
#include "communication/backendrequestid.h"
#include "httpmodule/iorvhttprequest.h"

class TestAppErrorCodes : public QObject
{
    Q_OBJECT
private slots:
    void fromReply_data()
    {
        QTest::addColumn<uint>("status");
        QTest::addColumn<QByteArray>("body");
        // The transport error number. A row must stream exactly the column's type, so the table
        // uses uint and the test casts to ushort at the call.
        QTest::addColumn<uint>("error");
        QTest::addColumn<uint>("code");

        const QByteArray html = "<html><body>Internal Server Error</body></html>";
        // The code is inserted as raw JSON, so a row chooses between a number and a quoted text.
        auto envelope = [](const QByteArray& code) { return "{\"Error\":{\"Code\":" + code + ",\"Message\":\"m\"}}"; };

        // The session's own refusal wins over everything else.
        QTest::newRow("refused 401") << 401u << QByteArray() << 669u << 0x02000001u;
        // The body holds a code that has its own table entry and the status is a success, yet
        // error 669 alone settles the result.
        QTest::newRow("refused even with 200") << 200u << envelope("101003") << 669u << 0x02000001u;
        // 200 is success whatever the body and the transport error.
        QTest::newRow("200 plain") << 200u << QByteArray("{\"data\":[]}") << 0u << 0u;
        QTest::newRow("200 with Error object") << 200u << envelope("101003") << 0u << 0u;
        // The transport error is looked at only when there is no HTTP status: the same error with
        // status 0 would give a code of the 0x01 group.
        QTest::newRow("200 with transport error") << 200u << QByteArray() << 2u << 0u;
        // No HTTP reply: the transport table.
        QTest::newRow("no reply, error 0") << 0u << QByteArray() << 0u << 0x0100001Fu;
        // Transport codes are packed without the gaps of the error numbers. 1 to 9 keep their
        // value in the low byte, 101 goes on at 0x0A and 105 at 0x0E, 199 takes 0x0F, and 201
        // starts at 0x10. Numbers outside the table, such as 99, 100 and 500, share 0x1F with a
        // missing reply that reports no error.
        QTest::newRow("connection refused") << 0u << QByteArray() << 1u << 0x01000001u;
        QTest::newRow("time-out") << 0u << QByteArray() << 4u << 0x01000004u;
        QTest::newRow("error 9") << 0u << QByteArray() << 9u << 0x01000009u;
        QTest::newRow("unknown network 99") << 0u << QByteArray() << 99u << 0x0100001Fu;
        QTest::newRow("error 100") << 0u << QByteArray() << 100u << 0x0100001Fu;
        QTest::newRow("proxy 101") << 0u << QByteArray() << 101u << 0x0100000Au;
        QTest::newRow("proxy 105") << 0u << QByteArray() << 105u << 0x0100000Eu;
        QTest::newRow("unknown proxy 199") << 0u << QByteArray() << 199u << 0x0100000Fu;
        QTest::newRow("content 201") << 0u << QByteArray() << 201u << 0x01000010u;
        QTest::newRow("content 208") << 0u << QByteArray() << 208u << 0x01000017u;
        QTest::newRow("protocol 301") << 0u << QByteArray() << 301u << 0x01000018u;
        QTest::newRow("protocol 303") << 0u << QByteArray() << 303u << 0x0100001Au;
        QTest::newRow("server 401") << 0u << QByteArray() << 401u << 0x0100001Bu;
        QTest::newRow("server 402") << 0u << QByteArray() << 402u << 0x0100001Cu;
        QTest::newRow("server 403") << 0u << QByteArray() << 403u << 0x0100001Du;
        QTest::newRow("unknown server 499") << 0u << QByteArray() << 499u << 0x0100001Eu;
        QTest::newRow("out of table 500") << 0u << QByteArray() << 500u << 0x0100001Fu;
        // Any other status: only the Error object decides.
        QTest::newRow("401 empty body") << 401u << QByteArray() << 204u << 0xFFFFFFFFu;
        // Here 401 is the transport error, not the status. With status 0 it would give 0x0100001B,
        // but a reply did arrive, so the unreadable body leads to the unknown code 0xFFFFFFFF.
        QTest::newRow("500 html") << 500u << html << 401u << 0xFFFFFFFFu;
        QTest::newRow("400 without Error key") << 400u << QByteArray("{\"Code\":101003}") << 0u << 0xFFFFFFFFu;
        QTest::newRow("400 array body") << 400u << QByteArray("[1,2]") << 0u << 0xFFFFFFFFu;
        QTest::newRow("Code not numeric") << 400u << envelope("\"abc\"") << 0u << 0xFFFFFFFFu;
        QTest::newRow("Code missing") << 400u << QByteArray("{\"Error\":{\"Message\":\"m\"}}") << 0u << 0xFFFFFFFFu;
        // A fraction is refused, not cut down to 101003, which would be a valid code.
        QTest::newRow("Code fractional") << 400u << envelope("101003.5") << 0u << 0xFFFFFFFFu;
        QTest::newRow("Code not in table") << 400u << envelope("101015") << 0u << 0xFFFFFFFFu;
        QTest::newRow("101003 on 401") << 401u << envelope("101003") << 204u << 0x04000003u;
        // A number sent as text counts like a number, unlike the text abc above.
        QTest::newRow("104002 as text") << 400u << envelope("\"104002\"") << 0u << 0x06000002u;
        QTest::newRow("100001") << 400u << envelope("100001") << 0u << 0x03000001u;
        QTest::newRow("100005") << 400u << envelope("100005") << 0u << 0x03000005u;
        // The 500xxx codes continue the group of the 100xxx ones: 100005 ends in 5, so 500001 ends
        // in 6.
        QTest::newRow("500001") << 500u << envelope("500001") << 0u << 0x03000006u;
        QTest::newRow("500002") << 500u << envelope("500002") << 0u << 0x03000007u;
        QTest::newRow("101001") << 400u << envelope("101001") << 0u << 0x04000001u;
        QTest::newRow("101014") << 400u << envelope("101014") << 0u << 0x0400000Eu;
        QTest::newRow("102001") << 400u << envelope("102001") << 0u << 0x07000001u;
        QTest::newRow("102005") << 400u << envelope("102005") << 0u << 0x07000005u;
        // 102203 follows directly on 102005 in its group, although the numbers in between are
        // skipped.
        QTest::newRow("102203") << 400u << envelope("102203") << 0u << 0x07000006u;
        QTest::newRow("104001") << 400u << envelope("104001") << 0u << 0x06000001u;
        QTest::newRow("104003") << 400u << envelope("104003") << 0u << 0x06000003u;
        // The 502xxx codes alternate between groups 0x05 and 0x02, and each group counts on from
        // where it stopped. 502003 to 502007 give 2 to 6 in 0x05, 502008 to 502011 give 2 to 5 in
        // 0x02, then 502012 goes on with 7 in 0x05 and 502015 with 6 in 0x02. A plain offset from
        // 502000 would therefore be wrong.
        QTest::newRow("502001") << 400u << envelope("502001") << 0u << 0x05000001u;
        QTest::newRow("502002 shares the refusal code") << 400u << envelope("502002") << 0u << 0x02000001u;
        QTest::newRow("502003") << 400u << envelope("502003") << 0u << 0x05000002u;
        QTest::newRow("502007") << 400u << envelope("502007") << 0u << 0x05000006u;
        QTest::newRow("502008") << 400u << envelope("502008") << 0u << 0x02000002u;
        QTest::newRow("502011") << 400u << envelope("502011") << 0u << 0x02000005u;
        QTest::newRow("502012") << 400u << envelope("502012") << 0u << 0x05000007u;
        QTest::newRow("502014") << 400u << envelope("502014") << 0u << 0x05000009u;
        QTest::newRow("502015") << 400u << envelope("502015") << 0u << 0x02000006u;
        QTest::newRow("502017") << 400u << envelope("502017") << 0u << 0x02000008u;
        // The first number past the end of the table, to catch a range check that is off by one.
        QTest::newRow("502018 outside") << 400u << envelope("502018") << 0u << 0xFFFFFFFFu;
    }

    void fromReply()
    {
        QFETCH(uint, status);
        QFETCH(QByteArray, body);
        QFETCH(uint, error);
        QFETCH(uint, code);
        QCOMPARE(AppErrorCode::fromReply(status, body, static_cast<ushort>(error)), code);
    }

    // A reply is checked and then read from one parse: whatever was parsed just before (the same
    // bytes, bytes of the same length, a good or a refused body) changes neither the check nor
    // what is read.
    void checkedBodyReadFromOneParse_data()
    {
        QTest::addColumn<int>("requestId");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<uint>("code");
        QTest::addColumn<int>("entries");
        // Kept as int to match the requestId column; the test casts it back to quint16.
        const int urls = BackendRequestId::BackupUploadUrls;
        const QByteArray good = R"({"batch":[{"job_id":"a"},{"job_id":"b"}]})";
        // One letter differs and the length does not, so comparing sizes cannot tell this body
        // from the good one.
        const QByteArray sameSizeBad = R"({"batcX":[{"job_id":"a"},{"job_id":"b"}]})";
        const QByteArray cut = good.left(good.size() - 1);
        QTest::newRow("good after nothing") << urls << QByteArray() << good << AppErrorCode::NoError << 2;
        QTest::newRow("good after itself") << urls << good << good << AppErrorCode::NoError << 2;
        QTest::newRow("refused after good of same size")
            << urls << good << sameSizeBad << AppErrorCode::MalformedReply << 0;
        QTest::newRow("good after refused of same size") << urls << sameSizeBad << good << AppErrorCode::NoError << 2;
        QTest::newRow("cut short after good") << urls << good << cut << AppErrorCode::MalformedReply << 0;
        QTest::newRow("portal page after good")
            << urls << good << QByteArray("<html>sign in</html>") << AppErrorCode::MalformedReply << 0;
        QTest::newRow("empty body after good") << urls << good << QByteArray() << AppErrorCode::MalformedReply << 0;
        // For this operation any valid JSON passes the check. The body is a bare array without a
        // batch list, so the reader still finds 0 entries.
        QTest::newRow("other operation: any JSON after garbage")
            << int(BackendRequestId::UserSpace) << QByteArray("garbage") << QByteArray("[1]") << AppErrorCode::NoError
            << 0;
        QTest::newRow("other operation: garbage after JSON")
            << int(BackendRequestId::UserSpace) << QByteArray("[1]") << QByteArray("garbage")
            << AppErrorCode::MalformedReply << 0;
        // Each repeated entry with its comma is 8 bytes, so KEPT_BODY_BYTES / 4 of them take twice
        // KEPT_BODY_BYTES and the body is surely over that size. The last entry, without a comma,
        // accounts for the + 1 in the expected count.
        QByteArray large = R"({"batch":[)";
        for (int i = 0; i < BackendReplyReader::KEPT_BODY_BYTES / 4; ++i)
            large += R"({"n":1},)";
        large += R"({"n":1}]})";
        QTest::newRow("large after good") << urls << good << large << AppErrorCode::NoError
                                          << BackendReplyReader::KEPT_BODY_BYTES / 4 + 1;
        QTest::newRow("good after large") << urls << large << good << AppErrorCode::NoError << 2;
    }

    void checkedBodyReadFromOneParse()
    {
        QFETCH(int, requestId);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, body);
        QFETCH(uint, code);
        QFETCH(int, entries);
        // Both results are dropped: these calls are here to leave behind whatever a previous reply
        // may leave behind.
        AppErrorCode::checkSuccessBody(quint16(requestId), before);
        BackendReplyReader::batch(before);
        // Bytes of the caller's that change in place after the check must not be read as before.
        QByteArray own(body.constData(), body.size());
        QCOMPARE(AppErrorCode::checkSuccessBody(quint16(requestId), own), code);
        QCOMPARE(BackendReplyReader::batch(own).size(), entries);
        // An empty body has no first byte to overwrite.
        if (!own.isEmpty()) {
            // own was built from a pointer and a size, so it is a deep copy and the row's body
            // stays as it was. Its length does not change, and x in front is never valid JSON, so
            // every row must now be refused, whatever it gave before.
            own[0] = 'x';
            QCOMPARE(AppErrorCode::checkSuccessBody(quint16(requestId), own), AppErrorCode::MalformedReply);
            QCOMPARE(BackendReplyReader::batch(own).size(), 0);
        }
    }

    // A body checked on one thread and read on another, while other threads read bodies of the
    // same size, through the document or through a batch reply's reader: each reads the entries
    // of its own bytes.
    void bodiesReadAcrossThreads()
    {
        using R = BackendReplyReader;
        // The number is unique per thread and round, because rounds stay below 10000, and is
        // padded to one width: thread 3, round 299 gives 030299.
        const auto id = [](int thread, int round) {
            return QByteArray::number(thread * 10000 + round).rightJustified(6, '0');
        };
        // The code is a single digit and the id has six, so all bodies have the same length and
        // differ only in content.
        const auto body = [&id](int thread, int round) {
            return "{\"batch\":[{\"code\":" + QByteArray::number(round % 10) + ",\"job_id\":\"" + id(thread, round)
                   + "\"}]}";
        };
        const quint16 kinds[] = {BackendRequestId::BackupBeginUpload, BackendRequestId::BackupUploadParams,
                                 BackendRequestId::BackupUploadUrls, BackendRequestId::BackupCompleteUpload};
        // The code and job id as the reader of the kind reads them (an upload_urls entry has no code).
        const auto readBack = [](quint16 kind, const QByteArray& own) -> QPair<quint32, QString> {
            // Each case goes through the typed reader of its kind. Where that entry type does not
            // supply both values here, the other one comes from the JSON document, so both ways of
            // reading are mixed on one body.
            switch (kind) {
            case BackendRequestId::BackupBeginUpload: {
                // value(0) on an empty list gives a default entry, so a failed read shows up as a
                // wrong value and not as an access out of range.
                const R::BeginUploadEntry entry = R::batchEntries<R::BeginUploadEntry>(own).value(0);
                return {entry.code, entry.jobId};
            }
            case BackendRequestId::BackupUploadParams:
                return {R::batchEntries<R::UploadParams>(own).value(0).code, R::jobId(R::batch(own).at(0).toObject())};
            case BackendRequestId::BackupCompleteUpload:
                return {R::batchEntries<R::CompleteEntry>(own).value(0).code, R::jobId(R::batch(own).at(0).toObject())};
            default:
                return {R::code(R::batch(own).at(0).toObject()), R::batchEntries<R::UploadUrlsEntry>(own).value(0).jobId};
            }
        };
        // Checked on this thread and read on the others. Thread number 9 is used by none of the
        // workers, so its id 090009 cannot be mistaken for one of theirs.
        const QByteArray handed = body(9, 9);
        QCOMPARE(AppErrorCode::checkSuccessBody(BackendRequestId::BackupBeginUpload, handed), AppErrorCode::NoError);
        // Workers count their mismatches instead of using QCOMPARE, which on failure would merely
        // return from the lambda and let the test go on.
        std::atomic<int> wrong{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            // t is copied because the loop changes it while threads start. The other locals are
            // taken by reference, which holds because they outlive the join below.
            threads.emplace_back([&, t] {
                if (R::jobId(R::batch(handed).at(0).toObject()) != "090009"
                    || R::batchEntries<R::BeginUploadEntry>(handed).value(0).jobId != "090009")
                    ++wrong;
                for (int round = 0; round < 300; ++round) {
                    const QByteArray own = body(t, round);
                    // In the same round the four threads use four different kinds, and over 300
                    // rounds each thread uses each kind 75 times.
                    const quint16 kind = kinds[(t + round) % 4];
                    if (AppErrorCode::checkSuccessBody(kind, own) != AppErrorCode::NoError
                        || readBack(kind, own) != qMakePair(quint32(round % 10), QString::fromLatin1(id(t, round))))
                        ++wrong;
                }
            });
        }
        // A std::thread destroyed while still joinable ends the program, and wrong is final only
        // after all workers are done.
        for (std::thread& thread : threads)
            thread.join();
        QCOMPARE(wrong.load(), 0);
    }
    // download_file's list, read after the arrival check saw the same bytes (or other bytes):
    // text addresses, objects with their headers joined, and what makes the list unreadable.
    void downloadParts_data()
    {
        QTest::addColumn<QByteArray>("checkedBefore");
        QTest::addColumn<QByteArray>("body");
        // The PartList value as an int, so the enum needs no meta type of its own to be a column.
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<QStringList>("headers"); // name=value, per part joined with ';'
        using R = BackendReplyReader;
        const QByteArray two = "[\"http://h/a?x=1\",\"http://h/b\"]";
        QTest::newRow("two texts") << two << two << int(R::PartList::Read) << QStringList{"http://h/a?x=1", "http://h/b"}
                                   << QStringList{"", ""};
        // The body checked before lists another address, which must not turn up in the result.
        QTest::newRow("two texts, other body checked") << QByteArray("[\"http://h/z\"]") << two << int(R::PartList::Read)
                                                       << QStringList{"http://h/a?x=1", "http://h/b"} << QStringList{"", ""};
        // X-B comes first in the JSON but X-A in the expected text, since headers are read back in
        // key order. The two values of X-B become 1,2, while the empty list X-E and the plain text
        // X-S are left out.
        const QByteArray objects =
            "[{\"url\":\"http://h/a\",\"headers\":{\"X-B\":[\"1\",\"2\"],\"X-A\":[\"v\"],\"X-E\":[],\"X-S\":\"text\"}},{\"url\":7}]";
        QTest::newRow("objects: headers joined, empty and non-list dropped, number as text")
            << objects << objects << int(R::PartList::Read) << QStringList{"http://h/a", "7"}
            << QStringList{"X-A=v;X-B=1,2", ""};
        QTest::newRow("later duplicate key wins") << QByteArray() << QByteArray("[{\"url\":\"a\",\"url\":\"b\"}]")
                                                  << int(R::PartList::Read) << QStringList{"b"} << QStringList{""};
        // A missing url is no error at this level: the part is kept with an empty address.
        QTest::newRow("object without url") << QByteArray() << QByteArray("[{}]") << int(R::PartList::Read)
                                            << QStringList{""} << QStringList{""};
        QTest::newRow("empty list") << QByteArray() << QByteArray("[]") << int(R::PartList::Empty) << QStringList()
                                    << QStringList();
        // JSON of the wrong outer type counts as Empty, like text that is not JSON. BadForm is for
        // a real list with an element that cannot be used.
        QTest::newRow("object, not a list") << QByteArray() << QByteArray("{\"url\":\"a\"}") << int(R::PartList::Empty)
                                            << QStringList() << QStringList();
        QTest::newRow("not JSON") << two << two.left(two.size() - 1) << int(R::PartList::Empty) << QStringList()
                                  << QStringList();
        // The readable text in front is not handed out either: one bad element voids the whole
        // list.
        QTest::newRow("a number among texts") << QByteArray() << QByteArray("[\"a\",1]") << int(R::PartList::BadForm)
                                              << QStringList() << QStringList();
        QTest::newRow("null element") << QByteArray() << QByteArray("[null]") << int(R::PartList::BadForm)
                                      << QStringList() << QStringList();
        QTest::newRow("nested list") << QByteArray() << QByteArray("[[\"a\"]]") << int(R::PartList::BadForm)
                                     << QStringList() << QStringList();
    }

    void downloadParts()
    {
        QFETCH(QByteArray, checkedBefore);
        QFETCH(QByteArray, body);
        QFETCH(int, result);
        QFETCH(QStringList, urls);
        QFETCH(QStringList, headers);
        AppErrorCode::checkSuccessBody(BackendRequestId::BackupDownloadFile, checkedBefore);
        // The output list starts with a leftover part, so a call that returns Empty or BadForm
        // without clearing it fails the comparison of the addresses.
        QList<BackendReplyReader::DownloadPart> parts{{QStringLiteral("stale"), {}}};
        QCOMPARE(int(BackendReplyReader::downloadParts(body, parts)), result);
        QStringList gotUrls, gotHeaders;
        for (const BackendReplyReader::DownloadPart& part : parts) {
            gotUrls << part.url;
            QStringList joined;
            // Rebuilds the name=value form of the headers column; a part without headers gives an
            // empty string, which keeps both lists at one item per part.
            for (auto it = part.headers.cbegin(); it != part.headers.cend(); ++it)
                joined << it.key() + '=' + it.value().toString();
            gotHeaders << joined.join(';');
        }
        QCOMPARE(gotUrls, urls);
        QCOMPARE(gotHeaders, headers);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestAppErrorCodes)
#include "tst_apperrorcodes.moc"
