#pragma once

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QEventLoop>
#include <QString>
#include <QTimer>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pixfmt/picture.h"

namespace tinterra::testing {

// A picture from rows of cells written as in the pix format: "0"–"9", "a"–"z" or "." for empty.
inline pixfmt::PixPicture pictureOf(std::vector<std::string> palette, const std::vector<std::string>& rows) {
    pixfmt::PixPicture picture;
    picture.id = "fixture";
    picture.title = "Fixture";
    picture.palette = std::move(palette);
    pixfmt::PixFrame frame;
    frame.width = static_cast<int>(rows.front().size());
    frame.height = static_cast<int>(rows.size());
    for (const std::string& row : rows) {
        for (const char cell : row) {
            frame.cells.push_back(cell == '.'   ? pixfmt::kEmptyCell
                                  : cell <= '9' ? static_cast<std::uint8_t>(cell - '0')
                                                : static_cast<std::uint8_t>(cell - 'a' + 10));
        }
    }
    picture.frames.push_back(std::move(frame));
    return picture;
}

// A width × height picture whose cells cycle through `colours` palette colours.
inline pixfmt::PixPicture filledPicture(int width, int height, int colours) {
    pixfmt::PixPicture picture;
    for (int i = 0; i < colours; ++i) {
        const int shade = 0x10 + i * 6;
        picture.palette.push_back(
            QString::asprintf("#%02X%02X%02X", shade, 0xFF - shade, (shade * 3) & 0xFF).toStdString());
    }
    pixfmt::PixFrame frame;
    frame.width = width;
    frame.height = height;
    for (int i = 0; i < width * height; ++i) frame.cells.push_back(static_cast<std::uint8_t>(i % colours));
    picture.frames.push_back(std::move(frame));
    return picture;
}

// Names parameterised cases after their `name` field.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// The outcome of an asynchronous render: the bytes, or the error it failed with.
struct RenderOutcome {
    bool finished = false;
    std::optional<QByteArray> bytes;
    std::exception_ptr error;
    QEventLoop loop;
};

inline QCoro::Task<> collect(QCoro::Task<QByteArray> task, std::shared_ptr<RenderOutcome> outcome) {
    try {
        outcome->bytes = co_await task;
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->finished = true;
    outcome->loop.quit();
}

// Runs the event loop until the task ends, or at most 60 seconds (then `finished` stays false).
inline std::shared_ptr<RenderOutcome> await(QCoro::Task<QByteArray> task) {
    auto outcome = std::make_shared<RenderOutcome>();
    collect(std::move(task), outcome);
    if (!outcome->finished) {
        QTimer::singleShot(60'000, &outcome->loop, &QEventLoop::quit);
        outcome->loop.exec();
    }
    return outcome;
}

// The message of the error a callable throws, or "" when it throws none of type E.
template <typename E, typename F>
std::string messageOf(F&& call) {
    try {
        call();
    } catch (const E& error) {
        return error.what();
    } catch (...) {
        return "(another error type)";
    }
    return "";
}

// The message of the error stored in a failed outcome, or "" when it has type other than E.
template <typename E>
std::string failureOf(const RenderOutcome& outcome) {
    if (!outcome.error) return "";
    return messageOf<E>([&] { std::rethrow_exception(outcome.error); });
}

}  // namespace tinterra::testing
