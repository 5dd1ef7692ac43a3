/*
 * Sends one batch of counts as a single HTTPS POST. countsUploadBody builds the JSON, and a
 * CountsUpload starts the exchange at construction under a single-shot time limit. Its outcome
 * completes only on a 204 status; any other status, the timer, an exchange that ends without 204,
 * or close() fails it.
 */
#include "analytics/counts_upload.h"

#include "catalogue/https_exchange.h"
#include "platform/errors.h"

namespace tinterra {

QByteArray countsUploadBody(const std::string& platform, const std::vector<nlohmann::ordered_json>& rows) {
    // ordered_json keeps the keys in the written order: schema, platform, rows.
    const nlohmann::ordered_json body{{"schema", 1}, {"platform", platform}, {"rows", rows}};
    return QByteArray::fromStdString(body.dump());
}

CountsUpload::CountsUpload(const QUrl& endpoint, const QByteArray& body, std::chrono::milliseconds limit,
                           const QList<QSslCertificate>& extraCaCertificates)
    : exchange(new HttpsExchange({.method = "POST",
                                  .url = endpoint,
                                  .body = body,
                                  .contentType = "application/json; charset=utf-8",
                                  .maxBodyBytes = 0,
                                  .extraCaCertificates = extraCaCertificates},
                                 this)) {
    limitTimer.setSingleShot(true);
    limitTimer.setTimerType(Qt::PreciseTimer);
    connect(&limitTimer, &QTimer::timeout, this,
            [this] { fail(std::make_exception_ptr(TimeoutError("Counts upload timed out"))); });
    // The limit runs from construction, covering the whole exchange rather than any single step.
    limitTimer.start(limit);

    connect(exchange, &HttpsExchange::headers, this, &CountsUpload::onStatus);
    connect(exchange, &HttpsExchange::finished, this, &CountsUpload::onFinished);
    // Success and failure of the exchange share one handler, which decides from the status.
    connect(exchange, &HttpsExchange::failed, this, &CountsUpload::onFinished);
    exchange->start();
}

CountsUpload::~CountsUpload() {
    close();
}

QCoro::Task<void> CountsUpload::result() const {
    const Completion<void> done = outcome;
    co_await done;
}

void CountsUpload::close() {
    limitTimer.stop();
    if (exchange) {
        // Disconnecting first stops abort() from calling back into this object's handlers.
        exchange->disconnect(this);
        exchange->abort();
    }
    outcome.fail(std::make_exception_ptr(Error("Counts upload failed")));
}

void CountsUpload::onStatus() {
    const int status = exchange ? exchange->status() : 0;
    // A zero status means none has arrived yet, so it waits for finished or failed.
    if (status == 0) return;
    if (status == 204) {
        limitTimer.stop();
        outcome.complete();
    } else {
        fail(std::make_exception_ptr(Error("Counts unavailable")));
    }
}

void CountsUpload::onFinished() {
    // The guards keep an outcome already settled by status, timer or close from being failed again
    // here.
    if (outcome.isDone()) return;
    onStatus();  // a status that arrived with the end of the reply
    if (outcome.isDone()) return;
    fail(std::make_exception_ptr(Error("Counts upload failed")));
}

void CountsUpload::fail(std::exception_ptr failure) {
    // The specific error is recorded before close(), which then stops the timer, aborts the
    // exchange and also fails the outcome with the generic one.
    outcome.fail(std::move(failure));
    close();
}

}  // namespace tinterra
