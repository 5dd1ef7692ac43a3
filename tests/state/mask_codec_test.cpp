/*
 * Tests the mask codec, which writes a byte mask either as plain base64 or, when shorter, as
 * "rle1:" plus base64 of run triples, and reads both forms back within limits on text length and
 * decoded size. It also tests the base64 helpers, which accept only canonical padded text.
 */
#include "state/mask_codec.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/errors.h"
#include "progress_fixtures.h"
#include "state/base64.h"

namespace tinterra {
namespace {

// Builds the run-length form from raw run bytes.
std::string runText(const std::vector<std::uint8_t>& runs) {
    return "rle1:" + base64Encode(runs);
}

// A run is three bytes: the cell value, then the length as a 16-bit big-endian number, so 1000
// gives {0, 3, 232}.
std::vector<std::uint8_t> run(std::uint8_t value, std::size_t length) {
    return {value, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length & 0xFF)};
}

TEST(MaskCodec, EncodesTheDocumentedExamples) {
    EXPECT_EQ(encodeMask(Mask::filled(1000, 0)),
              "rle1:" + base64Encode(std::vector<std::uint8_t>{0, 3, 232}));
    EXPECT_EQ(encodeMask(Mask::filled(1000, 0)), "rle1:AAPo");
    // The first run already costs three bytes and the second six: plain form.
    EXPECT_EQ(encodeMask(Mask({0, 1, 0, 1})), "AAEAAQ==");
    // An empty mask encodes to empty text, and empty text decodes to an empty mask.
    EXPECT_EQ(encodeMask(Mask()), "");
    EXPECT_TRUE(decodeMask("").empty());
    EXPECT_EQ(decodeMask("rle1:AAPo"), Mask::filled(1000, 0));
}

TEST(MaskCodec, UsesRunsOnlyWhenShorter) {
    // Three equal bytes make one run of three bytes: not shorter, so plain.
    EXPECT_EQ(encodeMask(Mask({7, 7, 7})), base64Encode(std::vector<std::uint8_t>{7, 7, 7}));
    // Four equal bytes: one run of three bytes beats four.
    EXPECT_EQ(encodeMask(Mask({7, 7, 7, 7})), runText(run(7, 4)));
}

TEST(MaskCodec, SplitsRunsLongerThanSixteenBits) {
    // A run's length holds at most 65,535, so 70,000 cells become a full run followed by one of
    // 4,465.
    std::vector<std::uint8_t> expected = run(255, 65'535);
    const std::vector<std::uint8_t> tail = run(255, 70'000 - 65'535);
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(encodeMask(Mask::filled(70'000, 255)), runText(expected));
}

TEST(MaskCodec, RoundTripsMasksOfEveryShape) {
    // A fixed seed keeps the noise mask the same on every run.
    std::mt19937 random(42);
    std::vector<std::uint8_t> noise(5000);
    for (auto& cell : noise) cell = static_cast<std::uint8_t>(random() % 2);
    std::vector<std::uint8_t> mostlyPainted(maxMaskCells, 1);
    // Unpainted cells every 997 positions break the long runs at irregular points.
    for (std::size_t i = 0; i < mostlyPainted.size(); i += 997) mostlyPainted[i] = 0;
    std::vector<std::uint8_t> wrongColours(1024, 255);
    wrongColours[3] = 35;
    wrongColours[700] = 0;

    // The last mask, 65,536 ones, is one more than a single run holds, so its split is checked on
    // decoding too.
    const std::vector<std::vector<std::uint8_t>> masks = {{},
                                                          {1},
                                                          {0, 1},
                                                          {1, 2, 3, 4, 5},
                                                          noise,
                                                          mostlyPainted,
                                                          wrongColours,
                                                          std::vector<std::uint8_t>(maxMaskCells, 0),
                                                          std::vector<std::uint8_t>(65'536, 1)};
    for (const auto& bytes : masks) {
        const Mask mask(bytes);
        const std::string text = encodeMask(mask);
        EXPECT_EQ(decodeMask(text), mask)
            << "mask of " << bytes.size() << " cells encoded as " << text.substr(0, 40);
    }
}

TEST(MaskCodec, RejectsBrokenTexts) {
    std::vector<std::uint8_t> overLimit;
    // Sixteen full runs cover 16 × 65,535 = 1,048,560 cells; a final run then brings the total to
    // exactly maxMaskCells or to one over it.
    for (int i = 0; i < 16; ++i) {
        const auto full = run(0, 65'535);
        overLimit.insert(overLimit.end(), full.begin(), full.end());
    }
    const auto exact = run(1, maxMaskCells - 16 * 65'535);
    std::vector<std::uint8_t> atLimit = overLimit;
    atLimit.insert(atLimit.end(), exact.begin(), exact.end());
    const auto oneMore = run(1, maxMaskCells - 16 * 65'535 + 1);
    overLimit.insert(overLimit.end(), oneMore.begin(), oneMore.end());
    // A zero-length run after a valid one must be refused even though the cell total stays in
    // range.
    std::vector<std::uint8_t> zeroRun = run(1, 10);
    const auto empty = run(0, 0);
    zeroRun.insert(zeroRun.end(), empty.begin(), empty.end());

    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    // "AAE" is not a multiple of four characters long, and the run text with its prefix is five
    // characters over the length limit.
    const std::vector<Case> cases = {
        {"run list not a multiple of three", runText({1, 0, 4, 0}), "Invalid mask runs"},
        {"run of length zero", runText(zeroRun), "Invalid empty mask run"},
        {"runs one cell over the limit", runText(overLimit), "Mask allocation exceeds limit"},
        {"text over the length limit", std::string(maxMaskTextLength + 1, 'A'), "Encoded mask exceeds limit"},
        {"run text over the length limit", "rle1:" + std::string(maxMaskTextLength, 'A'),
         "Encoded mask exceeds limit"},
        {"plain text that is not base64", "AA*A", "Invalid mask encoding"},
        {"plain text with a bad length", "AAE", "Invalid mask encoding"},
        {"runs that are not base64", "rle1:%%%%", "Invalid mask encoding"},
    };
    for (const Case& c : cases) {
        // messageOf gives the message of the FormatError thrown, so each case checks which check
        // fails, not just that one does.
        EXPECT_EQ(testing::messageOf<FormatError>([&] { decodeMask(c.text); }), c.message) << c.name;
    }
    // Exactly maxMaskCells still decodes, so the limit is inclusive.
    EXPECT_EQ(decodeMask(runText(atLimit)).size(), maxMaskCells);
}

TEST(Base64, DecodesOnlyCanonicalPaddedText) {
    EXPECT_EQ(base64Decode("AAEAAQ=="), (std::vector<std::uint8_t>{0, 1, 0, 1}));
    EXPECT_EQ(base64Decode("/+8="), (std::vector<std::uint8_t>{0xFF, 0xEF}));
    EXPECT_EQ(base64Decode(""), std::vector<std::uint8_t>{});
    // Refused: missing padding, padding before data, excess padding, data after padding, non-zero
    // leftover bits in the last character ("AB==", "AAF="), the URL-safe alphabet and a space.
    for (const char* bad : {"AAEAAQ", "AA=A", "A===", "====", "AAE=AAAA", "AB==", "AAF=", "-_8=", "AA A"})
        EXPECT_FALSE(base64Decode(bad).has_value()) << bad;
}

TEST(Base64, RoundTripsEveryRemainder) {
    std::vector<std::uint8_t> bytes;
    // Lengths 0 to 9 cover every remainder modulo 3 more than once, so each padding form is
    // checked; the byte values wrap modulo 256.
    for (int length = 0; length < 10; ++length) {
        EXPECT_EQ(base64Decode(base64Encode(bytes)), bytes) << length;
        bytes.push_back(static_cast<std::uint8_t>(length * 37 + 200));
    }
}

}  // namespace
}  // namespace tinterra
