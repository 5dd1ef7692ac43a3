#pragma once

#include <QString>

#include "analytics/analytics_preferences.h"
#include "platform/completion.h"

namespace tinterra {

// The choice in the file "choice-v1.json":
//   {"version":1,"consent":true,"day":"2026-03-02"}   ("day" is null without consent)
// A missing, oversized, malformed or foreign file reads as no consent. Writes are queued one
// behind the other, each replaces the whole file durably, and each caller learns the outcome
// of its own write; a failed write does not stop the ones behind it.
class FileAnalyticsPreferences : public AnalyticsPreferences {
public:
    static constexpr const char* fileName = "choice-v1.json";
    static constexpr qint64 maxFileBytes = 4096;

    // The choice file in `directory`, which is created with its parents on the first write.
    explicit FileAnalyticsPreferences(const QString& directory);

    const QString& path() const { return filePath; }

    QCoro::Task<AnalyticsChoice> read() override;
    QCoro::Task<void> save(bool consent, std::optional<std::string> day) override;

    // The file's bytes for a choice.
    static QByteArray encode(bool consent, const std::optional<std::string>& day);
    // The choice a file's bytes stand for.
    static AnalyticsChoice decode(const QByteArray& bytes);

private:
    // The write does not touch this object, so it may run on after the object is gone.
    static QCoro::Task<void> writeAfter(Completion<void> previous, QString path, QByteArray bytes,
                                        Completion<void> done);

    QString filePath;
    Completion<void> lastWrite;
};

}  // namespace tinterra
