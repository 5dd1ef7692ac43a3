/*
 * Reduces one colour per cell to a small palette chosen in CIELAB. quantize first counts each
 * distinct colour, with alpha forced to opaque, into a Sample. When there are more distinct
 * colours than allowed, splitSeeds cuts the weighted colour cloud into groups, and the groups'
 * means seed kMeans. The centres are then turned back to sRGB. Each distinct colour is mapped to
 * its nearest palette entry, entries no colour maps to are dropped, and the rest are renumbered,
 * so cell indices refer to the compacted palette. Sample counts weight every mean and spread, so a
 * colour covering many cells pulls the centres harder.
 */
#include "photo/palette_quantizer.h"

#include <algorithm>
#include <limits>
#include <map>
#include <numeric>

#include "photo/colour_space.h"

namespace tinterra::photo {
namespace {

// The most assignment-and-update passes kMeans makes; it stops earlier once no sample changes
// centre.
constexpr int kMaxRounds = 24;

// A distinct colour of the photo and how many cells have it.
struct Sample {
    QRgb rgb;
    Lab lab;
    // The number of cells with this colour, kept as a double because it is only used as a weight
    // in sums.
    double count;
};

// Count-weighted mean of the members' Lab values. For example, L 50 with count 3 and L 90 with
// count 1 give (150 + 90) / 4 = 60.
Lab meanOf(const std::vector<Sample>& samples, const std::vector<int>& members) {
    double l = 0, a = 0, b = 0, total = 0;
    for (const int i : members) {
        const Sample& s = samples[i];
        l += s.count * s.lab.l;
        a += s.count * s.lab.a;
        b += s.count * s.lab.b;
        total += s.count;
    }
    return {static_cast<float>(l / total), static_cast<float>(a / total), static_cast<float>(b / total)};
}

// Count-weighted sum of distance2 from each member to the group mean; splitSeeds uses it to choose
// which group to split next.
double spreadOf(const std::vector<Sample>& samples, const std::vector<int>& members) {
    const Lab mean = meanOf(samples, members);
    double spread = 0;
    for (const int i : members) spread += samples[i].count * distance2(samples[i].lab, mean);
    return spread;
}

// Lab component by index (0 L, 1 a, 2 b), so the axis loops can run over 0..2.
float channel(const Lab& lab, int axis) {
    return axis == 0 ? lab.l : axis == 1 ? lab.a : lab.b;
}

// Splits the group with the largest spread at its mean along its most varied axis until there are
// `wanted` groups; their means seed k-means.
std::vector<Lab> splitSeeds(const std::vector<Sample>& samples, int wanted) {
    // Starts with one group that holds every sample index.
    std::vector<std::vector<int>> groups(1, std::vector<int>(samples.size()));
    std::iota(groups[0].begin(), groups[0].end(), 0);
    while (static_cast<int>(groups.size()) < wanted) {
        std::size_t widest = 0;
        double widestSpread = -1;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            // A group of one sample cannot be split, so it is never chosen.
            if (groups[g].size() < 2) continue;
            const double spread = spreadOf(samples, groups[g]);
            if (spread > widestSpread) widest = g, widestSpread = spread;
        }
        // No splittable group has any spread left, so the loop ends with fewer seeds than wanted.
        if (widestSpread <= 0) break;
        // Moved out; the emptied slot is refilled with the low half below, and the high half is
        // appended.
        const std::vector<int> group = std::move(groups[widest]);
        const Lab mean = meanOf(samples, group);
        int axis = 0;
        double axisSpread = -1;
        // The split axis is the one with the largest weighted squared deviation from the group
        // mean.
        for (int a = 0; a < 3; ++a) {
            double spread = 0;
            for (const int i : group) {
                const double d = channel(samples[i].lab, a) - channel(mean, a);
                spread += samples[i].count * d * d;
            }
            if (spread > axisSpread) axis = a, axisSpread = spread;
        }
        std::vector<int> low, high;
        for (const int i : group) {
            (channel(samples[i].lab, axis) <= channel(mean, axis) ? low : high).push_back(i);
        }
        // Keeps both halves non-empty by moving one sample across, so each pass adds exactly one
        // group.
        if (high.empty()) high.push_back(low.back()), low.pop_back();
        if (low.empty()) low.push_back(high.back()), high.pop_back();
        groups[widest] = std::move(low);
        groups.push_back(std::move(high));
    }
    // One seed per group, at its weighted mean.
    std::vector<Lab> seeds;
    for (const auto& group : groups) seeds.push_back(meanOf(samples, group));
    return seeds;
}

// Squared-distance search; on a tie the lower index wins, which keeps results deterministic.
int nearest(const Lab& lab, const std::vector<Lab>& centres) {
    int best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (std::size_t c = 0; c < centres.size(); ++c) {
        const float d = distance2(lab, centres[c]);
        if (d < bestDistance) best = static_cast<int>(c), bestDistance = d;
    }
    return best;
}

std::vector<Lab> kMeans(const std::vector<Sample>& samples, std::vector<Lab> centres) {
    // Starts at -1 so the first round always counts as moved.
    std::vector<int> assigned(samples.size(), -1);
    for (int round = 0; round < kMaxRounds; ++round) {
        bool moved = false;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const int c = nearest(samples[i].lab, centres);
            moved = moved || c != assigned[i];
            assigned[i] = c;
        }
        // No sample changed centre, so the centres already equal their members' means.
        if (!moved) break;
        std::vector<std::vector<int>> members(centres.size());
        for (std::size_t i = 0; i < samples.size(); ++i) members[assigned[i]].push_back(static_cast<int>(i));
        for (std::size_t c = 0; c < centres.size(); ++c) {
            // A centre left without members keeps its position, so the number of centres stays as
            // seeded.
            if (!members[c].empty()) centres[c] = meanOf(samples, members[c]);
        }
    }
    return centres;
}

}  // namespace

Quantized quantize(const std::vector<QRgb>& colours, int maxColours) {
    std::map<QRgb, double> counts;
    // Keys are forced opaque, so colours that differ only in alpha count as one. The std::map
    // iterates in colour order, which fixes the sample order.
    for (const QRgb rgb : colours) counts[rgb | 0xFF000000u] += 1;
    std::vector<Sample> samples;
    for (const auto& [rgb, count] : counts) samples.push_back({rgb, labFromRgb(rgb), count});

    // The palette: the photo's own colours when few enough, else the k-means centres as sRGB
    // (two centres may round to one colour: kept once).
    std::vector<QRgb> palette;
    // There are few enough distinct colours, so they become the palette as they are, without
    // clustering.
    if (static_cast<int>(samples.size()) <= maxColours) {
        for (const Sample& s : samples) palette.push_back(s.rgb);
    } else {
        for (const Lab& centre : kMeans(samples, splitSeeds(samples, maxColours))) {
            const QRgb rgb = rgbFromLab(centre);
            if (std::find(palette.begin(), palette.end(), rgb) == palette.end()) palette.push_back(rgb);
        }
    }
    std::vector<Lab> paletteLab;
    for (const QRgb rgb : palette) paletteLab.push_back(labFromRgb(rgb));

    std::map<QRgb, std::uint8_t> indexOf;
    // Each distinct colour gets the palette entry nearest to it in Lab, measured after the centres
    // were rounded to sRGB.
    for (const Sample& s : samples) indexOf[s.rgb] = static_cast<std::uint8_t>(nearest(s.lab, paletteLab));
    // Only the colours some cell ends up with stay.
    std::vector<int> newIndex(palette.size(), -1);
    Quantized result;
    for (const auto& [rgb, index] : indexOf) {
        // Marks entries that at least one colour maps to; the 0 is only a marker until the loop
        // below assigns the real index.
        if (newIndex[index] < 0) newIndex[index] = 0;
    }
    for (std::size_t i = 0; i < palette.size(); ++i) {
        if (newIndex[i] < 0) continue;
        // Kept entries are renumbered in their palette order, e.g. used entries 0, 2 and 3 become
        // 0, 1 and 2.
        newIndex[i] = static_cast<int>(result.palette.size());
        result.palette.push_back(palette[i]);
    }
    result.cells.reserve(colours.size());
    for (const QRgb rgb : colours) {
        // The same opaque mask as when counting, so the lookup finds the key.
        result.cells.push_back(static_cast<std::uint8_t>(newIndex[indexOf[rgb | 0xFF000000u]]));
    }
    return result;
}

}  // namespace tinterra::photo
