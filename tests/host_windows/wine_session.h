#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// What one run of a Windows program under Wine left: its exit code and the record its test
// stand-ins kept, line by line in order.
struct WineRun {
    bool finished = false;  // false when it had to be killed
    int exitCode = -1;
    std::vector<std::pair<std::string, std::string>> record;

    std::vector<std::string> values(const std::string& key) const;
    // The first value under `key`; none when the key is missing.
    std::optional<std::string> value(const std::string& key) const;
    // Where `key` first appears in the record; none when it is missing.
    std::optional<std::size_t> position(const std::string& key) const;
};

// One Wine prefix for the whole test program, made at first use, with one wine server kept
// running until the end so that every run starts quickly. Headless: Wine draws into the X
// display of the environment (the test runs under xvfb-run), without a window manager.
class WineSession {
public:
    static WineSession& shared();
    ~WineSession();

    void setDword(const QString& key, const QString& name, unsigned value);
    void deleteValue(const QString& key, const QString& name);

    // Runs `program` in `folder` with `arguments` and `environment` added, and waits for it.
    WineRun run(const QString& folder, const QString& program, const QStringList& arguments,
                const std::map<QString, QString>& environment = {});

private:
    WineSession();
    QProcessEnvironment wineEnvironment() const;
    int wine(const QStringList& arguments);

    QTemporaryDir prefix;
    QTemporaryDir records;
    int runs = 0;
};
