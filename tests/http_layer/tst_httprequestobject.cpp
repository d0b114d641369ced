#include <QtTest>

#include "httpmodule/iorvhttprequest.h"

class TestHttpRequestObject : public QObject
{
    Q_OBJECT
private slots:
    void newRequestIsEmpty()
    {
        IOrvHttpRequest request;
        QCOMPARE(request.getType(), quint8(HttpRequestType::Post));
        QCOMPARE(request.getError(), quint16(0));
        QCOMPARE(request.getStatusCode(), quint16(0));
        QVERIFY(request.getHeaders().isEmpty());
        QVERIFY(!request.getUserAttribute().isValid());
    }

    void missingHeaderIsInvalid()
    {
        IOrvHttpRequest request;
        request.setHeader(QStringLiteral("Accessid"), QString());
        QVERIFY(!request.getHeader(QStringLiteral("Accesstoken")).isValid());
        // An empty text that was set is a valid value, unlike a missing header.
        QVERIFY(request.getHeader(QStringLiteral("Accessid")).isValid());
    }

    void secondSetWins()
    {
        IOrvHttpRequest request;
        request.setHeader(QStringLiteral("Accesstoken"), QStringLiteral("one"));
        request.setHeader(QStringLiteral("Accesstoken"), QStringLiteral("two"));
        QCOMPARE(request.getHeaders().size(), 1);
        QCOMPARE(request.getHeader(QStringLiteral("Accesstoken")).toString(), QStringLiteral("two"));
    }

    void clearBodyTouchesNothingElse()
    {
        IOrvHttpRequest request;
        request.setType(HttpRequestType::Put);
        request.setId(7);
        request.setUri(QStringLiteral("http://127.0.0.1/x"));
        request.setHeader(QStringLiteral("A"), 1);
        request.setReplyHeader(QStringLiteral("B"), QByteArray("2"));
        request.setBody("body");
        request.setResponse("reply");
        request.setUserAttribute(42);
        request.setError(HttpRequestError::NotLoggedIn);
        request.setStatusCode(401);

        request.clearBody();

        QVERIFY(request.getBody().isEmpty());
        QCOMPARE(request.getType(), quint8(HttpRequestType::Put));
        QCOMPARE(request.getId(), quint16(7));
        QCOMPARE(request.getUri(), QStringLiteral("http://127.0.0.1/x"));
        QCOMPARE(request.getHeader(QStringLiteral("A")).toInt(), 1);
        QCOMPARE(request.getReplyHeader(QStringLiteral("B")).toByteArray(), QByteArray("2"));
        QCOMPARE(request.getResponse(), QByteArray("reply"));
        QCOMPARE(request.getUserAttribute().toInt(), 42);
        QCOMPARE(request.getError(), quint16(669));
        QCOMPARE(request.getStatusCode(), quint16(401));
    }

    void replyHeadersAreCaseExact()
    {
        IOrvHttpRequest request;
        request.setReplyHeader(QStringLiteral("accesstoken"), QByteArray("t"));
        QVERIFY(!request.getReplyHeader(QStringLiteral("Accesstoken")).isValid());
        QCOMPARE(request.getReplyHeader(QStringLiteral("accesstoken")).toByteArray(), QByteArray("t"));
    }
};

QTEST_APPLESS_MAIN(TestHttpRequestObject)
#include "tst_httprequestobject.moc"
