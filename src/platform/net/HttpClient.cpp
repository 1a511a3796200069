/*
 * Builds a multipart form body from the parts, in their order, and posts it. It then waits in a
 * local event loop until the reply finishes or the timer fires. Last, it turns the reply's status,
 * error and final address into an HttpResult. The body is parented to the reply so that the two go
 * together.
 */
#include "platform/net/HttpClient.h"

#include <QEventLoop>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

namespace platform {

HttpResult PostMultipart(const std::string& url, const std::vector<HttpFilePart>& parts, int timeoutMs)
{
    HttpResult result;
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(QString::fromStdString(url)));
    // Follows redirects, but never from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(10);

    auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto& p : parts) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentTypeHeader, QString::fromStdString(p.contentType));
        QString disposition = QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"")
                                  .arg(QString::fromStdString(p.fieldName), QString::fromStdString(p.fileName));
        part.setHeader(QNetworkRequest::ContentDispositionHeader, disposition);
        part.setBody(QByteArray(p.bytes.data(), static_cast<qsizetype>(p.bytes.size())));
        multi->append(part);
    }
    QNetworkReply* reply = manager.post(request, multi);
    multi->setParent(reply);

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    // A reply that has already finished would never emit finished again, so the loop only runs for
    // one still open. User input is held back while it waits.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (!reply->isFinished()) {
        reply->abort();
        result.error = "The server did not answer in time.";
    } else {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // A status code means a server answered, even when the reply also carries an error such as
        // 404.
        result.connected = status.isValid();
        result.status = status.toInt();
        result.finalUrl = reply->url().toString().toStdString();
        if (reply->error() != QNetworkReply::NoError)
            result.error = reply->errorString().toStdString();
    }
    // The reply is deleted later by the event loop, not at once.
    reply->deleteLater();
    return result;
}

} // namespace platform
